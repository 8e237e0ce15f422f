#pragma once
// The locale the program runs under, and text in the charset of the user's locale.
// Our own text is UTF-8; what comes from outside in the locale's charset (a
// command-line argument, a system error text) is decoded on the way in, and what a
// terminal shows is encoded on the way out. UTF-8 locales, and the plain "C" locale
// (where UTF-8 bytes pass, as a terminal of today expects), need no conversion; text
// in a charset the system cannot convert passes unchanged, so nothing here throws and
// a message always goes out. File names are never converted: they are the file
// system's bytes in any locale.

#include <string>
#include <string_view>

namespace verdaxo {

// Takes the user's locale from the environment, then puts numbers back to the "C"
// convention: every number in a file we write is formatted so, whatever the user's
// locale (the .xlsx library formats doubles with printf, which under a Russian locale
// would write "15,7" into the workbook's XML and corrupt it). A locale the system does
// not have leaves "C" in place. Call it once at start, after any library that sets
// the locale itself (a Qt application object does).
void useUserLocaleExceptNumbers();

// The locale's charset as the system names it ("UTF-8", "CP1251", "KOI8-R", …).
std::string localeCharset();

// Bytes in the locale's charset to UTF-8; a byte that is no character there becomes
// U+FFFD. In a UTF-8 or "C" locale the bytes come back as they are.
std::string localeToUtf8(std::string_view bytes);

// UTF-8 to the locale's charset; a character the charset lacks is transliterated where
// the system knows how («» to <<>>), else "?", and so is a malformed sequence.
std::string utf8ToLocale(std::string_view utf8);

}  // namespace verdaxo
