#pragma once
// How long a call waits while its server is busy, and the wait itself. A server
// that cannot take calls (a cell being edited, a dialog open, still starting)
// answers "retry later", or raises an error that says so; the call is tried again
// every 100 ms for the busy window, through the message filter where COM asks it and
// through the caller's retry where the rejection reaches the caller. Both count from
// the start of the same call. COM's own guidance is to retry silently for about 30 s
// before a user is told.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on

#include <chrono>

#include "office/excel/automation/automation_failure.h"
#include "office/excel/automation/call_log.h"

namespace verdaxo::automation {

inline constexpr std::chrono::milliseconds kBusyRetryInterval{100};
inline constexpr std::chrono::milliseconds kDefaultBusyWindow{std::chrono::seconds(30)};

// The window of the calling thread (every thread starts with kDefaultBusyWindow).
std::chrono::milliseconds busyWindow();
void setBusyWindow(std::chrono::milliseconds window);

// Waits `duration` while the thread's messages are dispatched, as a thread of a
// single-threaded apartment must.
void waitDispatchingMessages(std::chrono::milliseconds duration);

// Runs `attempt` (one try of a call, returning its status) until its status no longer
// means "busy" or the busy window from now has passed; returns the last status. Every
// answer tells the thread's call log that the server answered.
template <typename Attempt>
HRESULT retryWhileBusy(Attempt&& attempt) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const HRESULT result = attempt();
        noteAnswered();
        if (!meansServerBusy(result) || std::chrono::steady_clock::now() - start >= busyWindow()) {
            return result;
        }
        waitDispatchingMessages(kBusyRetryInterval);
    }
}

}  // namespace verdaxo::automation
