// A program with a window that crashes inside its window procedure, as a fault in a
// control's drawing or typing would, for win32.crash_in_a_window_ends_at_once: on the
// test desktop it must end with an error status, never leave a dialog waiting.
#include <windows.h>

#include <cstdint>

namespace {

LRESULT CALLBACK crashingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        // An address the compiler cannot see through, in the page no program may touch.
        volatile std::uintptr_t nowhere = 8;
        *reinterpret_cast<volatile int*>(nowhere) = static_cast<int>(wParam);
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = crashingProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"VerdaxoCrashingWindow";
    if (RegisterClassW(&windowClass) == 0) return 2;
    HWND window =
        CreateWindowW(windowClass.lpszClassName, L"Падает", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 2;
    PostMessageW(window, WM_CHAR, L'ж', 0);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
