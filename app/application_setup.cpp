#include "app/application_setup.h"

#include <QApplication>
#include <QIcon>

#include "app/qt_translations.h"
#include "app/widget_dialogs.h"
#include "platform/locale.h"

namespace verdaxo {

bool setUpApplication() {
    // The application object has just set the C library's locale from the
    // environment; numbers go back to "C" (as Qt's own documentation advises).
    useUserLocaleExceptNumbers();
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("verdaxo"));
    QIcon icon;
    for (const char* size : {"16", "32", "48"}) {
        icon.addFile(QStringLiteral(":/verdaxo/verdaxo-%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);
    return installQtTranslations(*QCoreApplication::instance());
}

}  // namespace verdaxo
