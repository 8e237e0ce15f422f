#pragma once
// Late-bound calls through IDispatch, by member name or by a fixed dispatch id: no
// type library and no header of the server is needed. Names are looked up once per
// kind of object (a name's id is the same for every object of a class) and thread.
//
// Every call is made with the English locale (1033), in which every server takes
// its members' names and invariant texts (formulas, number formats) whatever the
// language of its user interface. A call the server rejects as busy is tried again
// for the busy window (busy_wait.h); every other failure is an AutomationFailure.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <oaidl.h>

#include <array>
#include <utility>

#include "office/excel/automation/variant.h"

namespace verdaxo::automation {

// A member by name, or by its fixed dispatch id (then the name only documents it).
struct Member {
    const wchar_t* name;
    DISPID id = DISPID_UNKNOWN;
};

class Dispatch {
  public:
    Dispatch() = default;
    // Takes over the reference. `kind` names the object's class for the id cache.
    Dispatch(IDispatch* adopted, const char* kind) : object_(adopted), kind_(kind) {}
    // The object a call returned; AutomationFailure (type mismatch) when it holds none.
    static Dispatch from(Variant&& value, const char* kind);
    ~Dispatch() {
        if (object_ != nullptr) object_->Release();
    }
    Dispatch(Dispatch&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)), kind_(other.kind_) {}
    Dispatch& operator=(Dispatch&& other) noexcept {
        std::swap(object_, other.object_);
        std::swap(kind_, other.kind_);
        return *this;
    }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    IDispatch* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Property get (also a parameterised one such as Item(row, column)).
    template <typename... Arguments>
    Variant get(Member member, Arguments&&... arguments) {
        std::array<Variant, sizeof...(Arguments)> list{
            Variant(std::forward<Arguments>(arguments))...};
        return invoke(member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, list.data(), list.size(),
                      false);
    }
    // The object a property get returns.
    template <typename... Arguments>
    Dispatch object(Member member, const char* kind, Arguments&&... arguments) {
        return from(get(member, std::forward<Arguments>(arguments)...), kind);
    }
    // Property put: the arguments, then the value.
    template <typename... Arguments>
    void put(Member member, Arguments&&... argumentsThenValue) {
        std::array<Variant, sizeof...(Arguments)> list{
            Variant(std::forward<Arguments>(argumentsThenValue))...};
        invoke(member, DISPATCH_PROPERTYPUT, list.data(), list.size(), true);
    }
    // Method call.
    template <typename... Arguments>
    Variant call(Member member, Arguments&&... arguments) {
        std::array<Variant, sizeof...(Arguments)> list{
            Variant(std::forward<Arguments>(arguments))...};
        return invoke(member, DISPATCH_METHOD, list.data(), list.size(), false);
    }

  private:
    Variant invoke(Member member, WORD flags, Variant* arguments, std::size_t count, bool put);
    DISPID idOf(const wchar_t* name);

    IDispatch* object_ = nullptr;
    const char* kind_ = "";
};

// The English locale every call is made in.
inline constexpr LCID kCallLocale = 1033;

}  // namespace verdaxo::automation
