#include "app/widget_dialogs.h"

#include "app/desktop_opener.h"
#include "app/title_prompt.h"

namespace verdaxo {

std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString& text,
                                            QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(icon, QString::fromUtf8(kApplicationTitle), text,
                                             QMessageBox::Ok, parent);
    // A message may quote a file's text: it is never markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

QString WidgetDialogs::askTitle(QWidget* parent) { return askRunTitle(parent); }

void WidgetDialogs::showError(QWidget* parent, const QString& text) {
    makeMessageBox(QMessageBox::Critical, text, parent)->exec();
}

void WidgetDialogs::showInfo(QWidget* parent, const QString& text) {
    makeMessageBox(QMessageBox::Information, text, parent)->exec();
}

QString WidgetDialogs::openUrl(const QUrl& url) { return openWithDesktop(url.toLocalFile()); }

QString WidgetDialogs::openWorkbook(const QString& path) { return openWithDesktop(path); }

}  // namespace verdaxo
