/*
 * Calls members of automation objects by name or id through IDispatch. invoke() finds the id,
 * asking the server only for names the thread has not met, lays out the arguments as COM wants
 * them and repeats the call while the server is busy. Each try is entered in the thread's call
 * log, if one is bound, with the kinds of the arguments. Failures leave as AutomationFailure,
 * carrying the server's own error where it raised one.
 */
#include "office/excel/automation/dispatch.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "office/excel/automation/automation_failure.h"
#include "office/excel/automation/bstr.h"
#include "office/excel/automation/busy_wait.h"
#include "office/excel/automation/call_log.h"

namespace verdaxo::automation {
namespace {

// Ids by kind of object and member name, for the thread's calls. A thread talks to
// one server at a time (a new connection comes with a new thread), so the ids
// found are that server's.
thread_local std::map<std::pair<std::string, std::wstring>, DISPID> knownIds;

// What a call is given, by kind only: a value may be a pupil's.
std::string kindsOf(const VARIANT* arguments, std::size_t count) {
    std::string kinds;
    // Walking backwards restores the caller's order: a call given a number and then a text is held
    // as BSTR, I4 and reads "I4, BSTR".
    for (std::size_t i = count; i-- > 0;) {  // they are held last first
        const VARIANT& argument = arguments[i];
        if (!kinds.empty()) kinds += ", ";
        // Tested before the switch, because an array's type also carries its element type and
        // would match none of the cases.
        if ((argument.vt & VT_ARRAY) != 0 && argument.parray != nullptr) {
            kinds += "ARRAY";
            for (UINT d = 0; d < argument.parray->cDims; ++d) {
                // The bounds are held last dimension first.
                const SAFEARRAYBOUND& bound =
                    argument.parray->rgsabound[argument.parray->cDims - 1 - d];
                kinds += (d == 0 ? " " : "x") + std::to_string(bound.cElements);
            }
            continue;
        }
        switch (argument.vt) {
            case VT_EMPTY:
                kinds += "EMPTY";
                break;
            case VT_I4:
                kinds += "I4";
                break;
            case VT_R8:
                kinds += "R8";
                break;
            case VT_BOOL:
                kinds += "BOOL";
                break;
            case VT_BSTR:
                kinds += "BSTR";
                break;
            case VT_DISPATCH:
                kinds += "DISPATCH";
                break;
            case VT_ERROR:
                // DISP_E_PARAMNOTFOUND is how a caller marks an optional argument it leaves out.
                kinds += argument.scode == DISP_E_PARAMNOTFOUND ? "missing" : "ERROR";
                break;
            default:
                kinds += "VT " + std::to_string(argument.vt);
        }
    }
    return kinds;
}

std::string callText(const char* kind, Member member, WORD flags, const std::string& kinds) {
    const std::wstring wide(member.name);
    // Narrowed unit by unit, so only ASCII names come through unchanged.
    std::string text = std::string(kind) + "." + std::string(wide.begin(), wide.end());
    if (member.id != DISPID_UNKNOWN) text += "#" + std::to_string(member.id);
    // Put is tested first, then get: a call flagged as both method and get reads " get".
    text += (flags & DISPATCH_PROPERTYPUT)   ? " put"
            : (flags & DISPATCH_PROPERTYGET) ? " get"
                                             : " call";
    return text + " (" + kinds + ")";
}

void freeStrings(EXCEPINFO& info) {
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrHelpFile);
    // Nulls the pointers, so that freeing the same struct again does nothing.
    info = EXCEPINFO{};
}

}  // namespace

Dispatch Dispatch::from(Variant&& value, const char* kind) {
    if (value.type() != VT_DISPATCH || value.value().pdispVal == nullptr) {
        throwCallFailure(DISP_E_TYPEMISMATCH);
    }
    IDispatch* object = value.value().pdispVal;
    // `value` is not emptied and still holds its own reference, so the new Dispatch needs a
    // further one.
    object->AddRef();
    return Dispatch(object, kind);
}

DISPID Dispatch::idOf(const wchar_t* name) {
    // Objects with the same kind share their ids, so one kind must not stand for interfaces that
    // number their members differently.
    const auto key = std::make_pair(std::string(kind_), std::wstring(name));
    const auto known = knownIds.find(key);
    if (known != knownIds.end()) return known->second;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
    const std::wstring wide(name);
    const std::string traced =
        std::string(kind_) + "." + std::string(wide.begin(), wide.end()) + " id";
    const HRESULT result = retryWhileBusy([&] {
        CallLog* log = boundCallLog();
        if (log != nullptr) log->begin(traced);
        const HRESULT status = object_->GetIDsOfNames(IID_NULL, names, 1, kCallLocale, &id);
        if (log != nullptr) log->end(status);
        return status;
    });
    // Thrown before the id is stored, so a failed lookup is not remembered and the next call asks
    // again.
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
    // Arguments (a, b, c) are laid out as c, b, a.
    for (std::size_t i = 0; i < count; ++i) reversed[count - 1 - i] = arguments[i].value();
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.rgvarg = reversed.data();
    parameters.cArgs = static_cast<UINT>(count);
    // COM expects the value of a property put as an argument named DISPID_PROPERTYPUT, and named
    // arguments come first in the array. The value must therefore be the last of `arguments`,
    // which the reversal moves to slot 0.
    if (put) {
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }
    Variant result;
    EXCEPINFO info{};
    const std::string traced = boundCallLog() != nullptr
                                   ? callText(kind_, member, flags, kindsOf(reversed.data(), count))
                                   : std::string();
    // Kept apart from `outcome`, which may hold the raised code in place of DISP_E_EXCEPTION.
    HRESULT status = S_OK;
    const HRESULT outcome = retryWhileBusy([&] {
        // Drops the error strings of the try before, which the next Invoke would otherwise
        // overwrite.
        freeStrings(info);
        CallLog* log = boundCallLog();
        if (log != nullptr) log->begin(traced);
        UINT wrongArgument = 0;
        status = object_->Invoke(id, IID_NULL, kCallLocale, flags, &parameters,
                                 put ? nullptr : result.reset(), &info, &wrongArgument);
        HRESULT raised = 0;
        if (status == DISP_E_EXCEPTION) {
            // Filled in before the code and the description are read, as a deferring server has
            // set neither yet.
            if (info.pfnDeferredFillIn != nullptr) {
                info.pfnDeferredFillIn(&info);
                info.pfnDeferredFillIn = nullptr;
            }
            raised = raisedCode(info);
        }
        if (log != nullptr) {
            const Text description = textOf(info.bstrDescription);
            log->end(status, raised, std::wstring(description.begin(), description.end()));
        }
        // While the user is in a cell, Excel raises an error of its own instead of
        // rejecting the call: it is as busy.
        return status == DISP_E_EXCEPTION && meansServerBusy(raised) ? raised : status;
    });
    // Passes the raw status: when that is DISP_E_EXCEPTION, throwCallFailure takes the code and
    // text from `info`. A call still ignored when the busy window ends is thus reported as
    // kCallIgnored, with the server's description if it gave one.
    if (FAILED(outcome)) throwCallFailure(status, info);
    return result;
}

}  // namespace verdaxo::automation
