#pragma once
// A VARIANT owned by its holder: cleared when it goes, copied with its contents.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <oleauto.h>

#include "core/text.h"

namespace verdaxo::automation {

class Variant {
  public:
    Variant() { ::VariantInit(&value_); }
    ~Variant() { ::VariantClear(&value_); }
    Variant(const Variant& other);  // throws std::bad_alloc
    Variant& operator=(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;

    static Variant ofBool(bool value);
    static Variant ofInt(long value);
    static Variant ofDouble(double value);
    static Variant ofText(TextView value);
    // Shares the object: adds a reference of its own.
    static Variant ofDispatch(IDispatch* value);
    // The value an optional argument that is left out has.
    static Variant missing();
    // Takes over a SAFEARRAY of VARIANTs.
    static Variant ofArray(SAFEARRAY* adopted);

    const VARIANT& value() const { return value_; }
    VARIANT* get() { return &value_; }
    // Cleared, for a call to fill in.
    VARIANT* reset();
    VARTYPE type() const { return value_.vt; }
    // The value as a number, as the server would convert it; a type mismatch otherwise.
    double asDouble() const;
    // Hands the contents to a new owner (an element of a grid); this one is empty.
    VARIANT detach();

  private:
    VARIANT value_;
};

}  // namespace verdaxo::automation
