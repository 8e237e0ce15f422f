#pragma once
// UTF-16 bytes of either byte order into UTF-8, piece by piece as a file is read: a unit
// or a surrogate pair split between two pieces is carried over to the next. A file that
// is not whole UTF-16 has a fault: a surrogate without its other half, or, at the end, a
// byte left over. The conversion stops before the first fault and keeps it, so that the
// text before it can still be read; throwFault() throws it as BrokenEncodingError with
// the message the user sees (a surrogate's names its line).

#include <cstddef>
#include <string>
#include <string_view>

namespace verdaxo {

class Utf16Converter {
  public:
    explicit Utf16Converter(bool bigEndian) : bigEndian_(bigEndian) {}

    // Appends the UTF-8 of `bytes` to `utf8`, up to the first fault.
    void append(std::string_view bytes, std::string& utf8);
    // The end of the file: a byte or a high surrogate left over is a fault.
    void finish();

    bool broken() const { return !fault_.empty(); }
    [[noreturn]] void throwFault() const;

  private:
    void take(char16_t unit, std::string& utf8);
    void unpaired();

    bool bigEndian_;
    bool byteHeld_ = false;  // the first byte of a unit split between pieces
    unsigned char heldByte_ = 0;
    char16_t heldHigh_ = 0;  // a high surrogate waiting for its low one; 0 for none
    std::size_t line_ = 1;   // for the message: line feeds so far, plus one
    std::string fault_;      // the message of the first fault
};

}  // namespace verdaxo
