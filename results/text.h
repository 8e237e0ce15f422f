#pragma once
// The system's text: UTF-16, decoded from Windows-1251 on reading, so that every
// position and length counts characters (the code page maps into the BMP only).

#include <string>
#include <string_view>

namespace verdaxo {

using Text = std::u16string;
using TextView = std::u16string_view;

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

}  // namespace verdaxo
