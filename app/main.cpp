// Verdaxo: the window program. It starts in its working folder and ends when the
// window closes (letting LibreOffice go with the summary open in it); --help and
// --version print and end before any window (app/window_options.h).

#include <QApplication>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/application_setup.h"
#include "app/form1.h"
#include "app/widget_dialogs.h"
#include "app/window_options.h"
#include "platform/locale.h"
#include "run/interrupt_cleanup.h"

int main(int argc, char* argv[]) {
    verdaxo::useUserLocaleExceptNumbers();
    if (const std::optional<std::string> text =
            verdaxo::informationAsked(std::vector<std::string>(argv + 1, argv + argc))) {
        std::cout << verdaxo::utf8ToLocale(*text);
        return 0;
    }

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
