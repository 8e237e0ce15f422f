#include "wide_text.h"

#include <windows.h>

#include "core/text.h"

namespace verdaxo::windows {

std::wstring wide(std::string_view utf8Text) {
    const Text text = fromUtf8(utf8Text);
    return std::wstring(text.begin(), text.end());
}

std::wstring widePath(std::string_view utf8Path) {
    std::wstring path = wide(utf8Path);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::string utf8(std::wstring_view wideText) {
    return toUtf8(TextView(reinterpret_cast<const char16_t*>(wideText.data()), wideText.size()));
}

std::wstring fullPath(const std::wstring& path) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    size = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size()) return path;
    full.resize(size);
    return full;
}

}  // namespace verdaxo::windows
