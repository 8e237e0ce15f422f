#pragma once
// A call into an automation server that failed, with its status code, so that the
// caller can tell a server that went away or is busy from one that refused the call.
// The message is what the server describes (its EXCEPINFO text), else
// "OLE error %.8x" with the status code.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <oaidl.h>

#include <string>

#include "core/failure.h"

namespace verdaxo::automation {

class AutomationFailure : public Failure {
  public:
    AutomationFailure(HRESULT code, const std::string& utf8Message)
        : Failure(utf8Message), code_(code) {}
    HRESULT code() const { return code_; }

  private:
    HRESULT code_;
};

// "OLE error 800a03ec" for the code.
std::string oleErrorText(HRESULT code);

// Throws the failure of a call, with the description `info` carries (filled in
// first when the server defers it); frees what `info` holds.
[[noreturn]] void throwCallFailure(HRESULT code, EXCEPINFO& info);
[[noreturn]] void throwCallFailure(HRESULT code);

// The code of the error a server raised (DISP_E_EXCEPTION): EXCEPINFO's scode, else
// its wCode as a dispatch facility code, else 0. Fill in a deferred EXCEPINFO first.
HRESULT raisedCode(const EXCEPINFO& info);

// The error an Office server raises for a call it ignores because the user is in a
// cell or has just clicked into one (VBA_E_IGNORE): busy, in other words.
inline constexpr HRESULT kCallIgnored = static_cast<HRESULT>(0x800AC472);

// The server's process is gone, or its objects are: every later call fails alike.
bool meansServerGone(HRESULT code);
// The server cannot take calls now (a cell being edited, a dialog open): it rejected
// the call, or raised kCallIgnored.
bool meansServerBusy(HRESULT code);

}  // namespace verdaxo::automation
