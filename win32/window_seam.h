#pragma once
// Everything the window asks of the user or of the shell, behind one interface, so
// that tests answer in place of a person. The program's own answers are in
// shell_seam.h.

#include <windows.h>

#include <string>

namespace verdaxo::win32 {

class WindowSeam {
  public:
    virtual ~WindowSeam() = default;
    // The run's heading prompt ("Название"); the empty text when it is cancelled.
    virtual std::wstring askTitle(HWND owner) = 0;
    // The error dialog, with a text already in dialog form.
    virtual void showError(HWND owner, const std::wstring& text) = 0;
    virtual void showInfo(HWND owner, const std::wstring& text) = 0;
    // Has the shell open a file (the help's page) with its program, maximised: empty
    // when it was opened, otherwise why not (Russian, no full stop).
    virtual std::wstring openLocation(HWND owner, const std::wstring& location) = 0;
    // Opens a saved workbook (a full path) in its program: empty when it was opened,
    // otherwise why not (Russian, no full stop).
    virtual std::wstring openWorkbook(HWND owner, const std::wstring& path) = 0;
    // Shows a popup menu at a point of the screen and waits: the chosen item's
    // command, or 0 when the menu was left.
    virtual UINT trackPopupMenu(HWND owner, HMENU menu, POINT at) = 0;
};

}  // namespace verdaxo::win32
