// Moves a program on the Wine desktop on to the state a picture of the documentation
// shows, as a user would: one step per call, each waiting (with a bound) for the
// window it acts on. Built and run by scripts/screenshot-windows-pages.sh.
//   screen_driver press TITLE ID          clicks the enabled button ID of window TITLE
//   screen_driver command TITLE ID        the window's menu or accelerator command ID
//   screen_driver text TITLE ID TEXT      puts TEXT into the edit ID of window TITLE
//   screen_driver wait TITLE              waits until a window TITLE is shown
//   screen_driver waitfor TITLE ID        waits until its control ID is shown and enabled
// TITLE is the start of a top-level window's caption; with "#dialog:" before it, a
// dialog box's (class #32770). Exit status 1 when the window or control never came.

#include <windows.h>

#include <string>

namespace {

constexpr DWORD kPatienceMs = 30000;
constexpr DWORD kStepMs = 100;

struct Search {
    std::wstring title;
    bool dialog = false;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t caption[512] = {};
    GetWindowTextW(window, caption, 512);
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    // The caption as given, or with more after it (an installer's page adds a blank).
    if (std::wstring(caption).rfind(search.title, 0) == 0 &&
        (!search.dialog || std::wstring(kind) == L"#32770")) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitForWindow(std::wstring title) {
    Search search;
    const std::wstring dialogMark = L"#dialog:";
    if (title.rfind(dialogMark, 0) == 0) {
        search.dialog = true;
        title.erase(0, dialogMark.size());
    }
    search.title = title;
    for (DWORD waited = 0; waited < kPatienceMs; waited += kStepMs) {
        search.found = nullptr;
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        Sleep(kStepMs);
    }
    return nullptr;
}

// The control of that id anywhere below the window (NSIS keeps its pages' controls
// in an inner dialog).
HWND waitForControl(HWND window, int id) {
    for (DWORD waited = 0; waited < kPatienceMs; waited += kStepMs) {
        HWND control = GetDlgItem(window, id);
        if (control == nullptr) {
            for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && control == nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                control = GetDlgItem(child, id);
            }
        }
        if (control != nullptr && IsWindowEnabled(control) && IsWindowVisible(control)) {
            return control;
        }
        Sleep(kStepMs);
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring step = argv[1];
    const HWND window = waitForWindow(argv[2]);
    if (window == nullptr) return 1;
    if (step == L"wait") return 0;
    if (argc < 4) return 2;
    const int id = _wtoi(argv[3]);
    if (step == L"command") {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return 0;
    }
    const HWND control = waitForControl(window, id);
    if (control == nullptr) return 1;
    if (step == L"waitfor") return 0;
    if (step == L"press") {
        PostMessageW(control, BM_CLICK, 0, 0);
        return 0;
    }
    if (step == L"text" && argc >= 5) {
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
        return 0;
    }
    return 2;
}
