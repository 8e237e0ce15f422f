#pragma once
// What the run command sees of the window: the selection as it stands at the press,
// the dialogs, and the close that ends the program. The run command itself (which
// office, the workbook's name, what its outcome shows) lies behind RunCommand, so
// that the window names no office; the program's is run/'s (win32/window_run.h).

#include <memory>
#include <string>

namespace verdaxo::win32 {

class RunFront {
  public:
    virtual ~RunFront() = default;
    // The heading typed by the user; empty when the prompt is cancelled.
    virtual std::wstring askTitle() = 0;
    // "C:\" at a drive root, otherwise without a trailing backslash; UNC for a share.
    virtual std::wstring folderText() const = 0;
    virtual int itemCount() const = 0;
    virtual std::wstring itemText(int index) const = 0;
    virtual bool itemSelected(int index) const = 0;

    // Held from the prompt's answer to the run's end, on every way out.
    class BusySign {
      public:
        virtual ~BusySign() = default;
    };
    // The prompt has been answered: the window draws the prompt's place again and
    // shows the wait cursor until the sign goes.
    virtual std::unique_ptr<BusySign> showBusy() = 0;
    // Now and then while the run goes: the window paints what needs it (and so is not
    // taken for hung), taking no input.
    virtual void keepShowing() = 0;
    // The error dialog, above any window the run brought up, with a text in dialog form.
    virtual void showError(const std::wstring& text) = 0;
    virtual void showInfo(const std::wstring& text) = 0;
    // Opens a saved workbook in its program: empty when opened, else why not.
    virtual std::wstring openWorkbook(const std::wstring& path) = 0;
    // A failed run in a live office, whose window came forward: the window comes back
    // above it.
    virtual void comeForward() = 0;
    // The same close as "Выход": the window goes, and the program ends.
    virtual void closeWindow() = 0;
};

class RunCommand {
  public:
    virtual ~RunCommand() = default;
    // The whole command behind "Просмотр результатов", to its end; nothing escapes.
    virtual void run(RunFront& front) = 0;
};

}  // namespace verdaxo::win32
