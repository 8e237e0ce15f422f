#pragma once
// The stand-in's objects as automation servers: IDispatch by a table of members,
// strict as the real server is about names, calling kinds, argument counts and
// types. Named arguments are refused (nothing of ours uses them), but for the value
// of a property put.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <oaidl.h>

#include <string>
#include <utility>
#include <vector>

#include "core/text.h"

namespace verdaxo::standin {

// Asked of an object passed back to the stand-in, to find our own behind it.
// {5E1D7A4B-93C2-4F1E-8D55-3A0C9B7E2F61}
inline constexpr GUID kStandInObjectId = {
    0x5e1d7a4b, 0x93c2, 0x4f1e, {0x8d, 0x55, 0x3a, 0x0c, 0x9b, 0x7e, 0x2f, 0x61}};

// A failed call: the status and, for DISP_E_EXCEPTION, what EXCEPINFO says.
struct CallError {
    explicit CallError(HRESULT code, HRESULT scode = 0, std::wstring description = {})
        : code(code), scode(scode), description(std::move(description)) {}
    HRESULT code;
    HRESULT scode;  // with DISP_E_EXCEPTION
    std::wstring description;
};
// The error a real server raises for a bad cell, range or argument value.
CallError applicationError();

enum class Kind { Get, Put, GetPut, Method };

// The arguments of a call in their natural order (the call holds them last first).
class Arguments {
  public:
    explicit Arguments(const DISPPARAMS& parameters, bool put);
    int count() const { return count_; }
    // Throws CallError DISP_E_BADPARAMCOUNT unless min <= count <= max.
    void expect(int min, int max) const;
    const VARIANT& at(int index) const;
    // Left out: not given, or given as the missing value.
    bool missing(int index) const;
    long integer(int index) const;  // coerced as the server coerces; CallError otherwise
    double number(int index) const;
    bool boolean(int index) const;
    Text text(int index) const;
    // The put's value (after the arguments).
    const VARIANT& value() const;

  private:
    const DISPPARAMS& parameters_;
    int count_;
    bool put_;
};

class AutomationObject : public IDispatch {
  public:
    struct Member {
        const wchar_t* name;
        DISPID id;
        Kind kind;
    };

    AutomationObject() = default;
    virtual ~AutomationObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* info,
                                     UINT* wrongArgument) override;

  protected:
    virtual const std::vector<Member>& members() const = 0;
    // Members that answer even while the stand-in is busy (the tests' own).
    virtual bool answersWhileBusy(DISPID) const { return false; }
    // The member's work; `result` is null for a put. Throws CallError.
    virtual void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) = 0;

  private:
    LONG references_ = 1;
};

// Our own object behind a pointer passed back to us, or nullptr.
AutomationObject* ownObject(IUnknown* object);
// Hands a new object to a VARIANT result (it takes over our reference).
void returnObject(VARIANT* result, AutomationObject* object);
void returnText(VARIANT* result, TextView text);
void returnNumber(VARIANT* result, double value);
void returnInteger(VARIANT* result, long value);
void returnBoolean(VARIANT* result, bool value);

// Every call first passes here: a fault injected by the test may strike.
void beforeEachCall();

}  // namespace verdaxo::standin
