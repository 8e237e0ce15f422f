#include "office/excel/automation/automation_failure.h"

#include <oleauto.h>

#include <cstdio>

#include "office/excel/automation/bstr.h"

namespace verdaxo::automation {

std::string oleErrorText(HRESULT code) {
    char text[32];
    std::snprintf(text, sizeof text, "OLE error %.8lx", static_cast<unsigned long>(code));
    return text;
}

HRESULT raisedCode(const EXCEPINFO& info) {
    if (info.scode != 0) return info.scode;
    if (info.wCode != 0) return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_DISPATCH, info.wCode);
    return 0;
}

void throwCallFailure(HRESULT code, EXCEPINFO& info) {
    if (info.pfnDeferredFillIn != nullptr) {
        info.pfnDeferredFillIn(&info);
        info.pfnDeferredFillIn = nullptr;
    }
    Text description = textOf(info.bstrDescription);
    // The server's own code says more than DISP_E_EXCEPTION, which only says that it
    // raised one.
    HRESULT reported = code;
    if (code == DISP_E_EXCEPTION && raisedCode(info) != 0) reported = raisedCode(info);
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrHelpFile);
    info = EXCEPINFO{};
    while (!description.empty() && (description.back() == u' ' || description.back() == u'\n' ||
                                    description.back() == u'\r')) {
        description.pop_back();
    }
    throw AutomationFailure(reported,
                            description.empty() ? oleErrorText(reported) : toUtf8(description));
}

void throwCallFailure(HRESULT code) {
    EXCEPINFO none{};
    throwCallFailure(code, none);
}

bool meansServerGone(HRESULT code) {
    switch (code) {
        case RPC_E_DISCONNECTED:
        case RPC_E_SERVER_DIED:
        case RPC_E_SERVER_DIED_DNE:
        case CO_E_OBJNOTCONNECTED:
        case HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE):
        case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED):
        case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE):
            return true;
        default:
            return false;
    }
}

bool meansServerBusy(HRESULT code) {
    return code == RPC_E_CALL_REJECTED || code == RPC_E_SERVERCALL_RETRYLATER ||
           code == kCallIgnored;
}

}  // namespace verdaxo::automation
