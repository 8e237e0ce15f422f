#include "reserved_names.h"

#include <cwctype>
#include <string>

namespace verdaxo::windows {

bool isReservedName(std::wstring_view name) {
    // Windows drops trailing blanks and dots, and what follows the first dot is the
    // extension, which a device name takes as well.
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.')) name.remove_suffix(1);
    const auto dot = name.find(L'.');
    std::wstring stem(name.substr(0, dot));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL" || stem == L"CONIN$" ||
        stem == L"CONOUT$") {
        return true;
    }
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0)) {
        // COM1..COM9, and the superscript digits ¹ ² ³ that Windows counts as well.
        const wchar_t digit = stem[3];
        return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
               digit == L'\u00B3';
    }
    return false;
}

bool endsInReservedName(std::wstring_view path) {
    const auto separator = path.find_last_of(L"\\/:");
    return isReservedName(separator == std::wstring_view::npos ? path : path.substr(separator + 1));
}

}  // namespace verdaxo::windows
