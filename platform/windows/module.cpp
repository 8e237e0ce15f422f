// The Windows body of platform/module.h: DLLs, loaded with their own folder searched
// first for what they import.
#include "platform/module.h"

#include <windows.h>

#include "platform/system_error.h"
#include "wide_text.h"

namespace verdaxo {

std::string moduleFileName(const std::string& stem) { return stem + ".dll"; }

bool isReadable(const std::string& path) {
    const HANDLE file = ::CreateFileW(windows::widePath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

void* loadModule(const std::string& path, std::string& whyNot) {
    const HMODULE module =
        ::LoadLibraryExW(windows::widePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) whyNot = systemText(lastSystemError());
    return reinterpret_cast<void*>(module);
}

void* moduleSymbol(void* module, const char* symbol) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), symbol));
}

std::string programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return ".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return ".";
    // A drive's root keeps its separator: "C:\".
    const bool root = separator == 2 && path[1] == L':';
    return windows::utf8(path.substr(0, root ? separator + 1 : separator));
}

}  // namespace verdaxo
