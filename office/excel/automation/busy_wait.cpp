#include "office/excel/automation/busy_wait.h"

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on

namespace verdaxo::automation {
namespace {

thread_local std::chrono::milliseconds window{kDefaultBusyWindow};

}  // namespace

std::chrono::milliseconds busyWindow() { return window; }
void setBusyWindow(std::chrono::milliseconds value) { window = value; }

void waitDispatchingMessages(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(
            0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke != WAIT_OBJECT_0) continue;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

}  // namespace verdaxo::automation
