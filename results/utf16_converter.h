#pragma once
// UTF-16 bytes of either byte order into UTF-8, piece by piece as a file is read: a unit
// or a surrogate pair split between two pieces is carried over to the next. A file that
// is not whole UTF-16 throws BrokenEncodingError with the message the user sees: a
// surrogate without its other half (with its line), or, at the end, a byte left over.

#include <cstddef>
#include <string>
#include <string_view>

namespace verdaxo {

class Utf16Converter {
  public:
    explicit Utf16Converter(bool bigEndian) : bigEndian_(bigEndian) {}

    // Appends the UTF-8 of `bytes` to `utf8`.
    void append(std::string_view bytes, std::string& utf8);
    // The end of the file: throws when a byte or a high surrogate is left over.
    void finish() const;

  private:
    void take(char16_t unit, std::string& utf8);
    [[noreturn]] void unpaired() const;

    bool bigEndian_;
    bool byteHeld_ = false;  // the first byte of a unit split between pieces
    unsigned char heldByte_ = 0;
    char16_t heldHigh_ = 0;  // a high surrogate waiting for its low one; 0 for none
    std::size_t line_ = 1;   // for the message: line feeds so far, plus one
};

}  // namespace verdaxo
