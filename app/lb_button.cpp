#include "app/lb_button.h"

#include <QKeyEvent>

#include "app/window_metrics.h"

namespace verdaxo {
namespace {

// The caption's font is named here: a style sheet does not take the parent's font.
constexpr char kLook[] =
    "QPushButton { background-color: #C0C0C0; color: black; border: 1px solid #808080;"
    " padding: 0px; font-family: \"%1\"; font-size: %2pt; }"
    "QPushButton:focus { border: 1px solid black; }"
    "QPushButton:pressed { background-color: #A8A8A8; }";

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

LbButton::LbButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
    const QFont face = windowFont();
    setFont(face);
    setStyleSheet(QString::fromLatin1(kLook).arg(face.family()).arg(face.pointSize()));
}

void LbButton::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        if (!event->isAutoRepeat()) {
            enterHeld_ = true;
            setDown(true);
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void LbButton::keyReleaseEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        event->accept();
        if (!event->isAutoRepeat() && enterHeld_) {
            enterHeld_ = false;
            setDown(false);
            click();
        }
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

}  // namespace verdaxo
