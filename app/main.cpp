// Verdaxo: the window program. It starts in its working folder and ends when the
// window closes.

#include <QApplication>

#include "app/application_setup.h"
#include "app/form1.h"
#include "app/widget_dialogs.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    verdaxo::setUpApplication();

    verdaxo::WidgetDialogs dialogs;
    verdaxo::Form1 window(dialogs);
    window.show();
    return application.exec();
}
