#include "office/excel/automation/dispatch.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "office/excel/automation/automation_failure.h"
#include "office/excel/automation/busy_wait.h"

namespace verdaxo::automation {
namespace {

// Ids by kind of object and member name, for the thread's calls. A thread talks to
// one server at a time (a new connection comes with a new thread), so the ids
// found are that server's.
thread_local std::map<std::pair<std::string, std::wstring>, DISPID> knownIds;

// Runs `attempt` until it stops answering "busy" or the busy window from now ends.
template <typename Attempt>
HRESULT whileBusy(Attempt&& attempt) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const HRESULT result = attempt();
        if (!meansServerBusy(result) || std::chrono::steady_clock::now() - start >= busyWindow()) {
            return result;
        }
        waitDispatchingMessages(kBusyRetryInterval);
    }
}

}  // namespace

Dispatch Dispatch::from(Variant&& value, const char* kind) {
    if (value.type() != VT_DISPATCH || value.value().pdispVal == nullptr) {
        throwCallFailure(DISP_E_TYPEMISMATCH);
    }
    IDispatch* object = value.value().pdispVal;
    object->AddRef();
    return Dispatch(object, kind);
}

DISPID Dispatch::idOf(const wchar_t* name) {
    const auto key = std::make_pair(std::string(kind_), std::wstring(name));
    const auto known = knownIds.find(key);
    if (known != knownIds.end()) return known->second;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
    const HRESULT result =
        whileBusy([&] { return object_->GetIDsOfNames(IID_NULL, names, 1, kCallLocale, &id); });
    if (FAILED(result)) throwCallFailure(result);
    knownIds.emplace(key, id);
    return id;
}

Variant Dispatch::invoke(Member member, WORD flags, Variant* arguments, std::size_t count,
                         bool put) {
    if (object_ == nullptr) throwCallFailure(E_POINTER);
    const DISPID id = member.id != DISPID_UNKNOWN ? member.id : idOf(member.name);
    // The call takes its arguments last first; they stay owned by `arguments`.
    std::vector<VARIANT> reversed(count);
    for (std::size_t i = 0; i < count; ++i) reversed[count - 1 - i] = arguments[i].value();
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.rgvarg = reversed.data();
    parameters.cArgs = static_cast<UINT>(count);
    if (put) {
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }
    Variant result;
    EXCEPINFO info{};
    const HRESULT outcome = whileBusy([&] {
        if (info.bstrSource || info.bstrDescription || info.bstrHelpFile) {
            ::SysFreeString(info.bstrSource);
            ::SysFreeString(info.bstrDescription);
            ::SysFreeString(info.bstrHelpFile);
        }
        info = EXCEPINFO{};
        UINT wrongArgument = 0;
        return object_->Invoke(id, IID_NULL, kCallLocale, flags, &parameters,
                               put ? nullptr : result.reset(), &info, &wrongArgument);
    });
    if (FAILED(outcome)) throwCallFailure(outcome, info);
    return result;
}

}  // namespace verdaxo::automation
