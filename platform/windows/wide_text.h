#pragma once
// Our text is UTF-8, the system's UTF-16: the conversions every Windows body makes on
// the way in and out. A path's "/" goes to the system as "\" (either separates folders
// on Windows, but not every call takes "/"); a malformed UTF-8 sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace verdaxo::windows {

std::wstring wide(std::string_view utf8);
std::wstring widePath(std::string_view utf8Path);
std::string utf8(std::wstring_view wide);

// The absolute form of a path, as the system resolves it (some calls want one).
std::wstring fullPath(const std::wstring& path);

}  // namespace verdaxo::windows
