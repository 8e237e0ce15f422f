// Drives the installed window program from inside it, for scripts/package-check.sh:
// preloaded into the program (LD_PRELOAD), it waits for the main window, selects every
// file of its list, presses "Просмотр результатов" and answers the "Название" prompt
// with VERDAXO_DRIVER_TITLE (UTF-8). The program itself stays as installed: its own
// main(), its own search for the live office plugin, its own office connection.
// An error box ends the program at once with status 3 and the box's text on standard
// error, so that a failed run never waits for a click nobody makes.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFailedStatus = 3;

enum class Stage { SelectAndPress, AnswerPrompt, WaitForTheEnd };

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "window driver: %s\n", why.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(kFailedStatus);
}

QWidget* visibleWindow(const char* className, const QString& title = {}) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits(className) &&
            (title.isEmpty() || widget->windowTitle() == title))
            return widget;
    }
    return nullptr;
}

QAbstractButton* buttonNamed(QWidget* window, const QString& text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

void step(Stage& stage) {
    if (auto* box = qobject_cast<QMessageBox*>(visibleWindow("QMessageBox")))
        fail("the window shows a message: " + box->text());
    switch (stage) {
        case Stage::SelectAndPress: {
            QWidget* window = visibleWindow("verdaxo::Form1");
            if (window == nullptr) return;
            QListWidget* files = nullptr;
            for (QListWidget* list : window->findChildren<QListWidget*>())
                if (list->inherits("verdaxo::FileListBox")) files = list;
            if (files == nullptr || files->count() == 0) return;
            // As a user selects them: "Выделить все" of the file list's popup menu.
            QAction* selectAll = nullptr;
            for (QAction* action : window->findChildren<QAction*>())
                if (action->text() == QStringLiteral("Выделить все")) selectAll = action;
            if (selectAll == nullptr) fail("no command \"Выделить все\"");
            selectAll->trigger();
            if (files->selectedItems().size() != files->count())
                fail("the file list did not select every file");
            QAbstractButton* start = buttonNamed(window, QStringLiteral("Просмотр результатов"));
            if (start == nullptr) fail("no button \"Просмотр результатов\"");
            // Queued: the run then goes in the event loop, which keeps this timer going.
            QMetaObject::invokeMethod(start, &QAbstractButton::click, Qt::QueuedConnection);
            stage = Stage::AnswerPrompt;
            return;
        }
        case Stage::AnswerPrompt: {
            auto* prompt = qobject_cast<QDialog*>(visibleWindow("QDialog", "Название"));
            if (prompt == nullptr) return;
            auto* edit = prompt->findChild<QLineEdit*>();
            if (edit == nullptr) fail("the prompt has no text field");
            edit->setText(QString::fromUtf8(qgetenv("VERDAXO_DRIVER_TITLE")));
            QMetaObject::invokeMethod(prompt, &QDialog::accept, Qt::QueuedConnection);
            stage = Stage::WaitForTheEnd;
            return;
        }
        case Stage::WaitForTheEnd:
            return;  // a good run closes the window, which ends the program
    }
}

// Runs while the application is being made: the timer is started from its event loop.
void startDriving() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            auto* timer = new QTimer(QCoreApplication::instance());
            timer->callOnTimeout([stage = Stage::SelectAndPress]() mutable { step(stage); });
            timer->start(100);
        },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriving)
