#include "win32/help_location.h"

#include <windows.h>

namespace verdaxo::win32 {

std::wstring helpLocation(const std::wstring& programPath) {
    std::wstring path = programPath;
    if (path.rfind(LR"(\\?\UNC\)", 0) == 0) {
        path.erase(2, 6);
    } else if (path.rfind(LR"(\\?\)", 0) == 0) {
        path.erase(0, 4);
    }
    path.erase(path.rfind(L'\\') + 1);  // the folder with its trailing backslash
    return path + LR"(Help\index.htm)";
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
