#include "win32/help_location.h"

#include <windows.h>

#include <cwchar>

#include "platform/windows/wide_text.h"
#include "win32/folder_path.h"

namespace verdaxo::win32 {
namespace {

// Unreserved characters, sub-delimiters, ":", "@" and the path's "/" stand as they are.
bool standsAsIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::wcschr(L"-._~!$&'()*+,;=:@/", c) != nullptr && c != 0;
}

std::wstring escaped(const std::wstring& path) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring location;
    for (const char byte : windows::utf8(path)) {
        const auto c = static_cast<unsigned char>(byte);
        if (standsAsIs(c)) {
            location += static_cast<wchar_t>(c);
        } else {
            location += {L'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return location;
}

}  // namespace

std::wstring helpLocation(const std::wstring& programPath) {
    std::wstring path = programPath;
    if (path.rfind(LR"(\\?\UNC\)", 0) == 0) {
        path.erase(2, 6);
    } else if (path.rfind(LR"(\\?\)", 0) == 0) {
        path.erase(0, 4);
    }
    path.erase(path.rfind(L'\\') + 1);  // the folder with its trailing backslash
    path += LR"(Help\index.htm)";
    for (wchar_t& c : path) {
        if (c == L'\\') c = L'/';
    }
    // "//server/share/..." is a host and its path; "C:/..." a path without a host.
    if (path.rfind(L"//", 0) == 0) return L"file:" + escaped(path);
    return L"file:///" + escaped(path);
}

std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace verdaxo::win32
