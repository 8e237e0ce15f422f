// Verdaxo: the window program. It starts in its working folder and ends when the
// window closes.

#include <QApplication>
#include <QIcon>

#include "app/form1.h"
#include "app/qt_translations.h"
#include "app/widget_dialogs.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    verdaxo::installQtTranslations(application);
    QApplication::setApplicationName(QString::fromUtf8(verdaxo::kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("verdaxo"));
    QIcon icon;
    for (const char* size : {"16", "32", "48"}) {
        icon.addFile(QStringLiteral(":/verdaxo/verdaxo-%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);

    verdaxo::WidgetDialogs dialogs;
    verdaxo::Form1 window(dialogs);
    window.show();
    return application.exec();
}
