#pragma once
// The window's text is UTF-16, as the system's; the run takes UTF-8. Both ways here.

#include <string>
#include <string_view>

namespace verdaxo::win32 {

// A malformed sequence or an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view text);
std::wstring fromUtf8(std::string_view utf8);

// Letters to lower case as the user's locale has them.
std::wstring lowerCase(std::wstring_view text);

}  // namespace verdaxo::win32
