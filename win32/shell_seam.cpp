#include "win32/shell_seam.h"

#include "platform/windows/desktop.h"
#include "platform/windows/wide_text.h"
#include "win32/title_prompt.h"

namespace verdaxo::win32 {
namespace {

constexpr wchar_t kApplicationTitle[] = L"Verdaxo";

}  // namespace

std::wstring ShellSeam::askTitle(HWND owner) { return askRunTitle(owner); }

void ShellSeam::showError(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kApplicationTitle, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

void ShellSeam::showInfo(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kApplicationTitle,
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

std::wstring ShellSeam::openLocation(HWND, const std::wstring& location) {
    return windows::wide(
        windows::openWithItsProgram(windows::utf8(location), windows::ShownAs::Maximised));
}

std::wstring ShellSeam::openWorkbook(HWND, const std::wstring& path) {
    return windows::wide(windows::openWithItsProgram(windows::utf8(path)));
}

UINT ShellSeam::trackPopupMenu(HWND owner, HMENU menu, POINT at) {
    return static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                              at.x, at.y, owner, nullptr));
}

}  // namespace verdaxo::win32
