// Verdaxo: the window program. It starts in its working folder and ends when the
// window closes (letting LibreOffice go with the summary open in it).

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
    verdaxo::WindowSetup setup;
    // The summary goes live into LibreOffice Calc where it can; else into an .xlsx file.
    setup.run.target.office = verdaxo::OfficeChoice::LiveElseFile;
    verdaxo::Form1 window(dialogs, std::move(setup));
    window.show();
    return application.exec();
}
