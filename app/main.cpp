// Verdaxo: the window program. It starts in its working folder and ends when the
// window closes.

#include <QApplication>

#include "app/application_setup.h"
#include "app/form1.h"
#include "app/widget_dialogs.h"
#include "run/interrupt_cleanup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    verdaxo::setUpApplication();
    // Interrupted, the window leaves no half-written workbook behind either.
    verdaxo::cleanUpOnInterrupt(verdaxo::InterruptEnd::EndBySignal);

    verdaxo::WidgetDialogs dialogs;
    verdaxo::Form1 window(dialogs);
    window.show();
    return application.exec();
}
