#pragma once
// The message filter of a thread that calls a server which may be busy: a call the
// server answers "retry later" is tried again every 100 ms for the thread's busy
// window (busy_wait.h), then given up, so that the caller gets RPC_E_CALL_REJECTED.
// Incoming calls are taken as they come; messages that arrive meanwhile are
// dispatched as usual.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <objidl.h>

namespace verdaxo::automation {

// Installs the filter for the calling thread's apartment (single-threaded) while it
// lives, and puts back the one before.
class RetryingFilterRegistration {
  public:
    RetryingFilterRegistration();
    ~RetryingFilterRegistration();
    RetryingFilterRegistration(const RetryingFilterRegistration&) = delete;
    RetryingFilterRegistration& operator=(const RetryingFilterRegistration&) = delete;

  private:
    IMessageFilter* previous_ = nullptr;
    bool installed_ = false;
};

}  // namespace verdaxo::automation
