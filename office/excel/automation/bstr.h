#pragma once
// A BSTR owned by its holder, and the system's text from one. Windows only: wchar_t
// is UTF-16 there, as our text is.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <oleauto.h>

#include <utility>

#include "core/text.h"

namespace verdaxo::automation {

class Bstr {
  public:
    Bstr() = default;
    // Throws std::bad_alloc when the system has no memory for it.
    explicit Bstr(TextView text);
    ~Bstr() { ::SysFreeString(value_); }
    Bstr(Bstr&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return value_; }
    // Hands the string to a new owner (a VARIANT, a caller's out parameter).
    BSTR release() { return std::exchange(value_, nullptr); }

  private:
    BSTR value_ = nullptr;
};

// The text of a BSTR; a null one is the empty text.
Text textOf(BSTR value);

inline const wchar_t* wide(const Text& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace verdaxo::automation
