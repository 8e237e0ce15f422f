#pragma once
// The window's seam as the program answers it: the prompt box, message boxes captioned
// "Verdaxo", the shell for the help and for opening a workbook, the real popup menu.

#include "win32/window_seam.h"

namespace verdaxo::win32 {

class ShellSeam : public WindowSeam {
  public:
    std::wstring askTitle(HWND owner) override;
    // Stop icon, one OK button, in front of every other window.
    void showError(HWND owner, const std::wstring& text) override;
    void showInfo(HWND owner, const std::wstring& text) override;
    // The platform's opener, maximised, with the shell's verdict.
    std::wstring openLocation(HWND owner, const std::wstring& location) override;
    // The platform's opener, with the shell's verdict.
    std::wstring openWorkbook(HWND owner, const std::wstring& path) override;
    UINT trackPopupMenu(HWND owner, HMENU menu, POINT at) override;
};

}  // namespace verdaxo::win32
