#pragma once
// How long a call waits while its server is busy, and the wait itself. A server
// that cannot take calls (a cell being edited, a dialog open) answers "retry later";
// the call is tried again every 100 ms for a few seconds, through the message filter
// where COM asks it and through Dispatch where the rejection reaches the caller.
// Both count from the start of the same call.

#include <chrono>

namespace verdaxo::automation {

inline constexpr std::chrono::milliseconds kBusyRetryInterval{100};

// The window of the calling thread (every thread starts with 5 s).
std::chrono::milliseconds busyWindow();
void setBusyWindow(std::chrono::milliseconds window);

// Waits `duration` while the thread's messages are dispatched, as a thread of a
// single-threaded apartment must.
void waitDispatchingMessages(std::chrono::milliseconds duration);

}  // namespace verdaxo::automation
