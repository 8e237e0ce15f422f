#include "office/excel/automation/retrying_filter.h"

#include <objbase.h>
#include <objidl.h>

#include "office/excel/automation/busy_wait.h"
#include "office/excel/automation/call_log.h"

namespace verdaxo::automation {
namespace {

class RetryingFilter final : public IMessageFilter {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IMessageFilter) {
            *object = static_cast<IMessageFilter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One filter for the life of the process: nothing to count.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override {
        return SERVERCALL_ISHANDLED;
    }
    // `elapsed` counts from the start of the call, in milliseconds.
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD elapsed, DWORD rejection) override {
        // A rejection is an answer: the watchdog waits on while the server says it is busy.
        noteAnswered();
        if (rejection == SERVERCALL_RETRYLATER &&
            elapsed < static_cast<DWORD>(busyWindow().count())) {
            return static_cast<DWORD>(kBusyRetryInterval.count());
        }
        return static_cast<DWORD>(-1);  // give the call up
    }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override {
        return PENDINGMSG_WAITDEFPROCESS;
    }
};

RetryingFilter theFilter;

}  // namespace

RetryingFilterRegistration::RetryingFilterRegistration() {
    installed_ = SUCCEEDED(::CoRegisterMessageFilter(&theFilter, &previous_));
}

RetryingFilterRegistration::~RetryingFilterRegistration() {
    if (!installed_) return;
    IMessageFilter* ours = nullptr;
    ::CoRegisterMessageFilter(previous_, &ours);
    if (previous_ != nullptr) previous_->Release();
}

}  // namespace verdaxo::automation
