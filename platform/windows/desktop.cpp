#include "desktop.h"

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include "platform/locale.h"
#include "platform/system_error.h"
#include "wide_text.h"

namespace verdaxo::windows {

namespace {

std::string knownFolder(REFKNOWNFOLDERID which) {
    wchar_t* folder = nullptr;
    const HRESULT found = ::SHGetKnownFolderPath(which, KF_FLAG_CREATE, nullptr, &folder);
    std::string path;
    if (SUCCEEDED(found) && folder != nullptr) path = utf8(folder);
    ::CoTaskMemFree(folder);
    return path;
}

}  // namespace

std::string documentsFolder() { return knownFolder(FOLDERID_Documents); }

std::string localAppDataFolder() { return knownFolder(FOLDERID_LocalAppData); }

std::string openWithItsProgram(const std::string& path, ShownAs shown) {
    const std::wstring file = fullPath(widePath(path));
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    // No error box of the shell's own: the verdict is ours to show.
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS;
    request.lpVerb = L"open";
    request.lpFile = file.c_str();
    request.nShow = shown == ShownAs::Maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (::ShellExecuteExW(&request)) {
        if (request.hProcess != nullptr) ::CloseHandle(request.hProcess);
        return {};
    }
    const DWORD code = ::GetLastError();
    switch (code) {
        case ERROR_NO_ASSOCIATION:
        // A document that the shell tried to start as a program, for want of one for
        // its type (Wine answers so where Windows says ERROR_NO_ASSOCIATION).
        case ERROR_BAD_EXE_FORMAT:
            return "на компьютере не назначена программа для файлов этого типа";
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "файл не найден";
        case ERROR_CANCELLED:
            return "открытие файла отменено";
        default:
            return "не удалось открыть файл (" +
                   localeToUtf8(systemText(SystemError(static_cast<int>(code)))) + ")";
    }
}

}  // namespace verdaxo::windows
