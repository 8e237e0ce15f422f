#pragma once
// "Просмотр результатов" as a window front runs it, written once for every window: the
// run with the window as its view, into the target chosen at the first press and kept
// (run/run_target.h); a workbook named after the heading and the time of the run in
// the documents folder, never replacing a file; then what the outcome shows, in this
// order: the run's error (with where the partial workbook went), the save's error, the
// saved workbook opened (or, when that failed, where it is). Only a run that reached
// its end with its summary in front of the user (open in the live office, or saved and
// opened) closes the window; otherwise it stays, so that the run can be repeated or the
// file found. The run stays on the caller's thread, and takes no second command.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/text.h"
#include "run/analysis_run.h"
#include "run/run_target.h"

namespace verdaxo {

// What the window does for the command. Texts are UTF-8, in dialog form.
class RunFront {
  public:
    // Held from the prompt's answer to the end of the run, on every way out.
    class BusySign {
      public:
        virtual ~BusySign() = default;
    };

    virtual ~RunFront() = default;
    // The prompt has been answered: the front shows that it works until the sign goes
    // (the prompt gone from the screen, a busy cursor).
    virtual std::unique_ptr<BusySign> showBusy() = 0;
    // Now and then while the run goes: the front redraws what needs it.
    virtual void keepShowing() = 0;
    virtual void showError(const std::string& text) = 0;
    virtual void showInfo(const std::string& text) = 0;
    // Opens a saved workbook (file-system bytes); empty when it was opened, else why not
    // (Russian, without a full stop).
    virtual std::string openWorkbook(const std::string& path) = 0;
    // A failed live run: the office's window came forward with the document.
    virtual void comeForward() = 0;
    virtual void closeWindow() = 0;
};

struct RunCommandSetup {
    // Where the workbooks go (file-system bytes), asked at each run that saves one.
    std::function<std::string()> workbookFolder;
    // Which office; without a workbookPath of its own the command names each workbook
    // in workbookFolder and never replaces a file (WorkbookSaving::NewFile).
    TargetRequest target;
    // Makes the target in place of chooseRunTarget (tests).
    std::function<std::unique_ptr<RunTarget>(TargetRequest)> makeTarget;
    // keepShowing() at most this often.
    std::chrono::milliseconds redrawInterval{100};
};

class RunCommand {
  public:
    explicit RunCommand(RunCommandSetup setup);
    ~RunCommand();
    RunCommand(const RunCommand&) = delete;
    RunCommand& operator=(const RunCommand&) = delete;

    // One press of the button, `selection` being the window's view of the files.
    void run(RunSelection& selection, RunFront& front);

  private:
    class WatchedRun;
    std::string newWorkbookPath() const;
    void keepShowing();

    RunCommandSetup setup_;
    std::unique_ptr<RunTarget> target_;  // made at the first press, kept
    WatchedRun* current_ = nullptr;      // the run going on, if any
};

}  // namespace verdaxo
