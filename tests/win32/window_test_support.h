#pragma once
// What the window tests share: a seam that answers in place of the user and the
// shell and records what it was asked, a run target that records what it saw, a
// scratch folder on the Wine file system, and the message pump of the program.

#include <windows.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run/run_and_save.h"
#include "run/run_command.h"
#include "win32/form1.h"
#include "win32/window_seam.h"

namespace verdaxo::win32::test {

struct PopupCall {
    POINT at;
    std::vector<std::pair<UINT, std::wstring>> items;  // command and caption
};

class ScriptedSeam : public WindowSeam {
  public:
    std::deque<std::wstring> titles;  // answers of the prompt, in turn; then ""
    int titlesAsked = 0;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> infos;
    std::vector<std::wstring> locations;
    std::wstring locationFailure;  // what openLocation answers
    std::vector<std::wstring> workbooksOpened;
    std::wstring openFailure;  // what openWorkbook answers
    std::vector<PopupCall> popups;
    UINT popupChoice = 0;           // what the popup menu answers
    std::vector<std::wstring> log;  // every call, in order

    std::wstring askTitle(HWND owner) override;
    void showError(HWND owner, const std::wstring& text) override;
    void showInfo(HWND owner, const std::wstring& text) override;
    std::wstring openLocation(HWND owner, const std::wstring& location) override;
    std::wstring openWorkbook(HWND owner, const std::wstring& path) override;
    UINT trackPopupMenu(HWND owner, HMENU menu, POINT at) override;
};

// The window's selection as a run read it.
struct SeenSelection {
    std::wstring folder;
    std::vector<std::wstring> items;
    std::vector<std::wstring> selected;
};

// The run target of the window's run command: it records the selection as a run
// reads it, then does `then` with it (the selection as the command watches it) and
// gives its outcome; without `then` the run ends with nothing to show.
class RecordingRun {
  public:
    std::vector<SeenSelection> runs;
    std::function<RunOutcome(RunSelection&)> then;
    bool live = false;  // a live office's run: a run that reached its end closes the window

    // The window's run command on this target, redrawing at every chance.
    RunCommandSetup command();
    RunOutcome run(RunSelection& selection);
};

// A folder of its own under the system's temporary folder, removed with everything
// in it at the end.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // The folder text of the folder (or of a path below it).
    std::wstring path(const std::wstring& below = {}) const;
    void makeFolder(const std::wstring& below, DWORD attributes = 0) const;
    void makeFile(const std::wstring& below, DWORD attributes = 0) const;

  private:
    std::filesystem::path root_;
};

// Delivers every message waiting for this thread, as the program's loop does.
void pumpMessages(Form1& form);

// The client rectangle of a control, in the window's client coordinates.
RECT placeInWindow(HWND control);

// Mouse and keyboard input as the system delivers it to a control's queue.
void clickEntry(Form1& form, HWND list, int index, UINT keys = 0);
void doubleClickEntry(Form1& form, HWND list, int index);
void rightClickEntry(Form1& form, HWND list, int index);
void pressKey(Form1& form, HWND control, UINT key, bool system = false);

std::vector<std::wstring> entries(HWND list);
std::vector<int> selectedEntries(HWND list);

}  // namespace verdaxo::win32::test
