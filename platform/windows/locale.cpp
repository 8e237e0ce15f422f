// SPDX-License-Identifier: MIT
// The Windows body of platform/locale.h: the "locale's charset" is the process's ANSI
// code page (GetACP). Our programs' manifest makes that UTF-8 (65001), so text passes
// unchanged; a program without it, or a Windows older than 10 1903, has the system's
// code page (1251 on a Russian system) and converts through UTF-16.

#include "platform/locale.h"

#include <windows.h>

#include <clocale>
#include <string>
#include <string_view>

namespace verdaxo {
namespace {

std::wstring toWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::string fromWide(UINT codePage, const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // A character the code page lacks becomes its nearest form where Windows knows one,
    // else "?"; CP_UTF8 takes no default character.
    const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
    const int length =
        ::WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, fallback, nullptr);
    if (length <= 0) return {};
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), length, fallback, nullptr);
    return bytes;
}

}  // namespace

void useUserLocaleExceptNumbers() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

std::string localeCharset() {
    const UINT codePage = ::GetACP();
    return codePage == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(codePage);
}

std::string localeToUtf8(std::string_view bytes) {
    const UINT codePage = ::GetACP();
    if (codePage == CP_UTF8) return std::string(bytes);
    return fromWide(CP_UTF8, toWide(codePage, bytes));
}

std::string utf8ToLocale(std::string_view utf8) {
    const UINT codePage = ::GetACP();
    if (codePage == CP_UTF8) return std::string(utf8);
    // A malformed sequence comes out of the UTF-8 decoder as U+FFFD, and so as "?".
    return fromWide(codePage, toWide(CP_UTF8, utf8));
}

}  // namespace verdaxo
