#include "win32/shell_seam.h"

#include <shellapi.h>

#include "win32/title_prompt.h"

namespace verdaxo::win32 {
namespace {

constexpr wchar_t kApplicationTitle[] = L"Verdaxo";

// Why the shell could not open a file, as the user can act on it.
std::wstring openFailure(DWORD error) {
    switch (error) {
        case ERROR_NO_ASSOCIATION:
        case SE_ERR_NOASSOC:
            return L"для файлов .xlsx не задана программа";
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return L"файл не найден";
        case ERROR_ACCESS_DENIED:
            return L"доступ запрещён";
        case ERROR_CANCELLED:
            return L"открытие отменено";
        default:
            return L"ошибка системы " + std::to_wstring(error);
    }
}

}  // namespace

std::wstring ShellSeam::askTitle(HWND owner) { return askRunTitle(owner); }

void ShellSeam::showError(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kApplicationTitle, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

void ShellSeam::showInfo(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kApplicationTitle,
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void ShellSeam::openLocation(HWND owner, const std::wstring& location) {
    ShellExecuteW(owner, L"open", location.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

std::wstring ShellSeam::openWorkbook(HWND owner, const std::wstring& path) {
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    // The shell's own messages stay quiet: the window tells the user where the file is.
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.hwnd = owner;
    request.lpVerb = L"open";
    request.lpFile = path.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&request)) return {};
    return openFailure(GetLastError());
}

UINT ShellSeam::trackPopupMenu(HWND owner, HMENU menu, POINT at) {
    return static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                              at.x, at.y, owner, nullptr));
}

}  // namespace verdaxo::win32
