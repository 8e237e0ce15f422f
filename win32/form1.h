#pragma once
// The program's only window, Form1: a fixed dialog where the user picks a drive, a
// folder and any set of result files, edits that choice with the file list's popup
// menu, and starts the run, opens the help or quits. It is laid out in pixels at
// 96 dpi and scaled with its font's line height on other screens (per-monitor, so a
// move to another screen scales it again). The keyboard goes through
// IsDialogMessage (see pretranslate()); there is no default button and Esc does
// nothing. Closing the window ends the program when the setup says so.
//
// "Просмотр результатов" is run/'s run command, which every window shares, with the
// window as its selection and its front: the window's UTF-16 becomes the run's UTF-8
// at this edge. The workbooks go to the user's Documents folder unless the command's
// setup names a folder.

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "run/analysis_run.h"
#include "run/run_command.h"
#include "win32/directory_list.h"
#include "win32/drives.h"
#include "win32/window_font.h"

namespace verdaxo::win32 {

class WindowSeam;

// The controls' identifiers and the popup menu's commands (IDOK and IDCANCEL, which
// the dialog keys send, belong to none of them).
enum ControlId : int {
    kGroupBox1 = 100,
    kDriveComboBox1,
    kDirectoryListBox1,
    kFileListBox1,
    kGroupBox2,
    kLbButton3,
    kLbButton2,
    kLbButton1,
};
enum MenuCommand : UINT { kN1 = 201, kN2, kN3 };

struct WindowSetup {
    std::wstring startFolder;  // empty: the working folder
    std::wstring programPath;  // where the help is looked for; empty: the program's file
    bool endsProgram = false;  // closing posts the message loop's end
    // The drive selector's drives; nothing: those the system reports.
    std::optional<std::vector<Drive>> drives = std::nullopt;
};

class Form1 : public RunSelection, private RunFront {
  public:
    Form1(WindowSeam& seam, RunCommandSetup run, WindowSetup setup = {});
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    bool isBusy() const { return busy_ > 0; }
    // The window and its components, under the names of the design; null once closed.
    HWND handle() const { return window_; }
    HWND GroupBox1 = nullptr;
    HWND DriveComboBox1 = nullptr;
    HWND DirectoryListBox1 = nullptr;
    HWND FileListBox1 = nullptr;
    HWND GroupBox2 = nullptr;
    HWND LbButton3 = nullptr;
    HWND LbButton2 = nullptr;
    HWND LbButton1 = nullptr;
    HMENU PopupMenu1 = nullptr;

    void show(int showCommand);
    // The dialog keys (Tab, arrows, Space, Enter on a button); true when taken.
    bool pretranslate(MSG& message);

    // Makes `folder` current, refilling both lists; false (and nothing changed) when it
    // cannot be read.
    bool enterFolder(const std::wstring& folder);
    const std::wstring& currentFolder() const { return currentFolder_; }
    const std::vector<Drive>& drives() const { return drives_; }
    const std::vector<FolderEntry>& folderEntries() const { return folderEntries_; }
    double layoutScale() const { return scale_; }
    UINT dpi() const { return dpi_; }

    void LbButton3Click();  // "Просмотр результатов"
    void LbButton2Click();  // "Выход"
    void LbButton1Click();  // "Справка"
    void N1Click();         // "Очистить"
    void N2Click();         // "Выделить все"
    void N3Click();         // "Инверсия"

    // The run's view of the window.
    Text promptTitle() override;
    std::string folderText() const override;
    int itemCount() const override;
    std::string itemText(int index) const override;
    bool itemSelected(int index) const override;
    void runFinished() override {}

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void createControls();
    void applyDpi(UINT dpi, const RECT* suggested);
    void centreOnScreen();
    void command(int id, int code);
    void chooseDrive();
    void enterHighlightedFolder();
    void openPopupMenu(LPARAM at);
    void fillFileList(const std::vector<std::wstring>& names);
    std::wstring entryText(int index) const;

    // The window as the run command's front.
    void showError(const std::string& text) override;
    void showInfo(const std::string& text) override;
    std::string openWorkbook(const std::string& path) override;
    std::unique_ptr<BusySign> showBusy() override;
    void keepShowing() override;
    void comeForward() override;
    void closeWindow() override { LbButton2Click(); }

    WindowSeam& seam_;
    std::unique_ptr<RunCommand> run_;
    WindowSetup setup_;
    HWND window_ = nullptr;
    UINT dpi_ = kDesignDpi;
    double scale_ = 1.0;
    std::unique_ptr<WindowFont> font_;
    std::unique_ptr<WindowFont> boldFont_;
    HICON icon_ = nullptr;
    HWND focusBeforeDeactivation_ = nullptr;
    int busy_ = 0;  // busy signs held
    FolderIcons folderIcons_;
    std::vector<FolderEntry> folderEntries_;
    std::vector<Drive> drives_;
    std::map<wchar_t, std::wstring> lastFolderOn_;  // drive letter -> folder
    std::wstring currentFolder_;
};

}  // namespace verdaxo::win32
