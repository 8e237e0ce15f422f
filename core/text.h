#pragma once
// The system's text: UTF-16, decoded on reading from the result file's encoding
// (Windows-1251 or UTF-8; results/encoding.h), so that every position and length counts
// characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace verdaxo {

using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-16 surrogates: a high one followed by a low one is one character; either alone
// stands for none.
constexpr bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// Whether text[i] and text[i + 1] are one character.
constexpr bool isSurrogatePairAt(TextView text, std::size_t i) {
    return i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]);
}

// One character per byte; the undefined byte 0x98 becomes U+FFFD.
char16_t decodeWindows1251(unsigned char byte);
Text decodeWindows1251(std::string_view bytes);
// Appends the decoded bytes to `out` (the reader's hot path: no temporary).
void appendWindows1251(std::string_view bytes, Text& out);

// The reverse mapping, for markers and for writing result files; a character outside
// the code page (U+FFFD included) becomes "?".
char encodeWindows1251(char16_t character);
std::string encodeWindows1251(TextView text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(TextView text);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
Text fromUtf8(std::string_view utf8);
// Appends the decoded bytes to `out`, as fromUtf8 decodes them.
void appendFromUtf8(std::string_view utf8, Text& out);
// Appends one character (at most U+10FFFF, no surrogate) in UTF-8.
void appendUtf8(char32_t character, std::string& out);

// The UTF-8 sequence that starts at `at` (< bytes.size()): its character and the bytes it
// spans. A malformed one has no character and spans its first byte and the continuation
// bytes after it, as far as they go.
struct Utf8Sequence {
    char32_t character;
    std::size_t length;
    bool wellFormed;
};
Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t at);

}  // namespace verdaxo
