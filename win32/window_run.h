#pragma once
// The command behind "Просмотр результатов" as the Windows window runs it: run/'s run
// command, which every window shares (which office, the workbook's name, what the
// outcome shows and in which order, whether the window closes), with the window as its
// front. The workbooks go to the user's Documents folder, named by the shared rule.
// Which office serves is the caller's request: the .xlsx workbook unless told
// otherwise (a live office target plugs in through it).

#include <memory>
#include <string>

#include "run/run_command.h"
#include "run/run_target.h"
#include "win32/run_front.h"

namespace verdaxo::win32 {

class WindowRun : public RunCommand {
  public:
    // `documentsFolder` empty: the user's Documents folder.
    explicit WindowRun(TargetRequest target = {}, std::wstring documentsFolder = {});
    ~WindowRun() override;

    void run(RunFront& front) override;

  private:
    std::string newWorkbookPath() const;

    std::wstring documentsFolder_;
    std::wstring runTitle_;  // the heading of the run going on
    std::unique_ptr<verdaxo::RunCommand> command_;
};

// The user's Documents folder, made when missing; the profile folder when there is none.
std::wstring documentsFolder();

}  // namespace verdaxo::win32
