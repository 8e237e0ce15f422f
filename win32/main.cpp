// Verdaxo on Windows: the window program. It starts in its working folder, shows
// Form1 and ends when the window closes.

#include <windows.h>
// (after windows.h, whose types they use)
#include <commctrl.h>
#include <objbase.h>

#include <exception>
#include <utility>

#include "run/run_command.h"
#include "win32/form1.h"
#include "win32/shell_seam.h"

namespace {

// The main thread is a single-threaded COM apartment for its whole life (the shell
// and a live office need one); a failure only means there is nothing to release.
class ComApartment {
  public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialised_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    const ComApartment apartment;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    verdaxo::win32::ShellSeam seam;
    // Excel where it is installed, else the .xlsx workbook without a word.
    verdaxo::RunCommandSetup run;
    run.target.office = verdaxo::OfficeChoice::LiveElseFile;
    try {
        verdaxo::win32::Form1 form(seam, std::move(run), {{}, {}, true});
        form.show(showCommand);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!form.pretranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    } catch (const std::exception&) {
        // Only a window the system would not make ends here.
        seam.showError(nullptr, L"Окно программы не удалось создать.");
        return 1;
    }
    return 0;
}
