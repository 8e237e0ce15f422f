// Verdaxo: the window program. It starts in its working folder and ends when the
// window closes (letting LibreOffice go with the summary open in it).

#include <QApplication>
#include <QIcon>

#include "app/form1.h"
#include "app/widget_dialogs.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(verdaxo::kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("verdaxo"));
    QIcon icon;
    for (const char* size : {"16", "32", "48"}) {
        icon.addFile(QStringLiteral(":/verdaxo/verdaxo-%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);

    verdaxo::WidgetDialogs dialogs;
    verdaxo::WindowSetup setup;
    // The summary goes live into LibreOffice Calc where it can; else into an .xlsx file.
    setup.makeLiveOffice = [] { return verdaxo::loadLiveOffice().office; };
    verdaxo::Form1 window(dialogs, std::move(setup));
    window.show();
    return application.exec();
}
