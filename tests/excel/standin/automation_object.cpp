#include "tests/excel/standin/automation_object.h"

#include <oleauto.h>

#include <cstdio>

#include "tests/excel/standin/faults.h"

namespace verdaxo::standin {
namespace {

// VERDAXO_STANDIN_TRACE names a file that gets a line for every call: the member,
// how it was called and the status it returned.
void trace(const wchar_t* member, WORD flags, HRESULT status) {
    static FILE* file = [] {
        wchar_t path[MAX_PATH];
        const DWORD length = ::GetEnvironmentVariableW(L"VERDAXO_STANDIN_TRACE", path, MAX_PATH);
        return length > 0 && length < MAX_PATH ? ::_wfopen(path, L"a") : nullptr;
    }();
    if (file == nullptr) return;
    const char* how = (flags & DISPATCH_PROPERTYPUT)   ? "put"
                      : (flags & DISPATCH_PROPERTYGET) ? "get"
                                                       : "call";
    std::fprintf(file, "%ls %s %08lx\n", member, how, static_cast<unsigned long>(status));
    std::fflush(file);
}

}  // namespace

CallError applicationError() {
    return CallError(DISP_E_EXCEPTION, static_cast<HRESULT>(0x800A03EC));
}

Arguments::Arguments(const DISPPARAMS& parameters, bool put)
    : parameters_(parameters),
      count_(static_cast<int>(parameters.cArgs) - (put ? 1 : 0)),
      put_(put) {}

void Arguments::expect(int min, int max) const {
    if (count_ < min || count_ > max) throw CallError(DISP_E_BADPARAMCOUNT);
}

const VARIANT& Arguments::at(int index) const {
    if (index < 0 || index >= count_) throw CallError(DISP_E_BADPARAMCOUNT);
    const VARIANT& argument = parameters_.rgvarg[parameters_.cArgs - 1 - index];
    if (argument.vt == (VT_BYREF | VT_VARIANT)) return *argument.pvarVal;
    return argument;
}

bool Arguments::missing(int index) const {
    if (index >= count_) return true;
    const VARIANT& argument = at(index);
    return argument.vt == VT_EMPTY ||
           (argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND);
}

namespace {

VARIANT coerced(const VARIANT& value, VARTYPE type) {
    VARIANT result;
    ::VariantInit(&result);
    if (value.vt == VT_EMPTY || value.vt == VT_ERROR || value.vt == VT_DISPATCH ||
        (value.vt & VT_ARRAY) != 0 ||
        FAILED(::VariantChangeTypeEx(&result, const_cast<VARIANT*>(&value), 1033, 0, type))) {
        throw CallError(DISP_E_TYPEMISMATCH);
    }
    return result;
}

}  // namespace

long Arguments::integer(int index) const {
    const VARIANT& argument = at(index);
    // A whole number only: 2.5 rows is no row.
    const VARIANT asDouble = coerced(argument, VT_R8);
    if (asDouble.dblVal != static_cast<double>(static_cast<long>(asDouble.dblVal))) {
        throw CallError(DISP_E_TYPEMISMATCH);
    }
    return static_cast<long>(asDouble.dblVal);
}

double Arguments::number(int index) const { return coerced(at(index), VT_R8).dblVal; }

bool Arguments::boolean(int index) const {
    return coerced(at(index), VT_BOOL).boolVal != VARIANT_FALSE;
}

Text Arguments::text(int index) const {
    VARIANT value = coerced(at(index), VT_BSTR);
    Text text(reinterpret_cast<const char16_t*>(value.bstrVal), ::SysStringLen(value.bstrVal));
    ::VariantClear(&value);
    return text;
}

const VARIANT& Arguments::value() const {
    if (!put_) throw CallError(DISP_E_BADPARAMCOUNT);
    const VARIANT& argument = parameters_.rgvarg[0];
    if (argument.vt == (VT_BYREF | VT_VARIANT)) return *argument.pvarVal;
    return argument;
}

HRESULT AutomationObject::QueryInterface(REFIID id, void** object) {
    if (id == IID_IUnknown || id == IID_IDispatch || id == kStandInObjectId) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AutomationObject::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&references_));
}

ULONG AutomationObject::Release() {
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT AutomationObject::GetTypeInfoCount(UINT* count) {
    *count = 0;
    // A busy server's message filter rejects every call, this one too.
    return refusingCalls() ? RPC_E_CALL_REJECTED : S_OK;
}

HRESULT AutomationObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return DISP_E_BADINDEX; }

HRESULT AutomationObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    for (const Member& member : members()) {
        // Names are found whatever their letter case, as the real server finds them.
        if (::_wcsicmp(member.name, names[0]) == 0) {
            ids[0] = member.id;
            break;
        }
    }
    if (ids[0] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    // Named arguments are never asked for by name here.
    if (count > 1) result = DISP_E_UNKNOWNNAME;
    return result;
}

HRESULT AutomationObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                 VARIANT* result, EXCEPINFO* info, UINT* wrongArgument) {
    if (wrongArgument != nullptr) *wrongArgument = 0;
    const wchar_t* name = L"?";
    for (const Member& member : members()) {
        if (member.id == id) name = member.name;
    }
    try {
        if (!answersWhileBusy(id)) beforeEachCall();
        const Member* found = nullptr;
        for (const Member& member : members()) {
            if (member.id == id) found = &member;
        }
        if (found == nullptr) throw CallError(DISP_E_MEMBERNOTFOUND);
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        const bool get = (flags & DISPATCH_PROPERTYGET) != 0;
        const bool method = (flags & DISPATCH_METHOD) != 0;
        switch (found->kind) {
            case Kind::Get:
                if (!get) throw CallError(DISP_E_MEMBERNOTFOUND);
                break;
            case Kind::Put:
                if (!put) throw CallError(DISP_E_MEMBERNOTFOUND);
                break;
            case Kind::GetPut:
                if (!put && !get) throw CallError(DISP_E_MEMBERNOTFOUND);
                break;
            case Kind::Method:
                if (!method || put) throw CallError(DISP_E_MEMBERNOTFOUND);
                break;
        }
        if (put) {
            if (parameters->cArgs < 1 || parameters->cNamedArgs != 1 ||
                parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
                throw CallError(DISP_E_PARAMNOTOPTIONAL);
            }
        } else if (parameters->cNamedArgs != 0) {
            throw CallError(DISP_E_NONAMEDARGS);
        }
        VARIANT ignored;
        ::VariantInit(&ignored);
        VARIANT* target = put ? nullptr : (result != nullptr ? result : &ignored);
        if (target != nullptr) ::VariantInit(target);
        invoke(id, put, Arguments(*parameters, put), target);
        ::VariantClear(&ignored);
        trace(name, flags, S_OK);
        return S_OK;
    } catch (const CallError& error) {
        trace(name, flags, error.code == DISP_E_EXCEPTION ? error.scode : error.code);
        if (error.code == DISP_E_EXCEPTION && info != nullptr) {
            *info = EXCEPINFO{};
            info->scode = error.scode;
            if (!error.description.empty()) {
                info->bstrDescription = ::SysAllocString(error.description.c_str());
            }
        }
        return error.code;
    }
}

AutomationObject* ownObject(IUnknown* object) {
    if (object == nullptr) return nullptr;
    void* ours = nullptr;
    if (FAILED(object->QueryInterface(kStandInObjectId, &ours))) return nullptr;
    auto* found = static_cast<AutomationObject*>(static_cast<IDispatch*>(ours));
    found->Release();  // the caller's reference keeps it
    return found;
}

void returnObject(VARIANT* result, AutomationObject* object) {
    if (result == nullptr) {
        object->Release();
        return;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
}

void returnText(VARIANT* result, TextView text) {
    if (result == nullptr) return;
    result->vt = VT_BSTR;
    result->bstrVal = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                          static_cast<UINT>(text.size()));
}

void returnNumber(VARIANT* result, double value) {
    if (result == nullptr) return;
    result->vt = VT_R8;
    result->dblVal = value;
}

void returnInteger(VARIANT* result, long value) {
    if (result == nullptr) return;
    result->vt = VT_I4;
    result->lVal = value;
}

void returnBoolean(VARIANT* result, bool value) {
    if (result == nullptr) return;
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace verdaxo::standin
