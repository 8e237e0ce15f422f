#pragma once
// The command behind "Просмотр результатов" as the Windows window runs it: run/'s run
// command, which every window shares (which office, the workbook's name, what the
// outcome shows and in which order, whether the window closes), with the window as its
// front. The workbooks go to the user's Documents folder, named by the shared rule
// from a heading in which the characters Windows refuses in a name stand as "_".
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

// The heading as a file name may carry it on Windows: the characters Windows refuses
// in a name (\ : * ? " < > |) become "_" (":" would make an alternate stream).
std::wstring headingForFileName(std::wstring heading);

}  // namespace verdaxo::win32
