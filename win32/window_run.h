#pragma once
// The command behind "Просмотр результатов" as the Windows window runs it: the run of
// run/ into the live office where there is one (the summary stays open there), and
// otherwise into an .xlsx workbook saved in the documents folder under the other
// window's name rule (the heading, the date and time, never replacing a file) and
// opened with its program through the shell. The messages come first, on top; a
// failed run's partial workbook opens only once they are read. The window closes only
// when the run reached its end and its summary is in front of the user.

#include <functional>
#include <memory>
#include <string>

#include "office/live/live_office.h"
#include "office/xlsx/xlsx_file_office.h"
#include "win32/run_front.h"

namespace verdaxo::win32 {

// The live office, or nothing when it cannot be had (then the .xlsx file serves).
using LiveOfficeFactory = std::function<std::unique_ptr<LiveOffice>()>;

class WindowRun : public RunCommand {
  public:
    // `documentsFolder` empty: the user's Documents folder. `makeLiveOffice` is asked
    // once, at the first run; empty: the .xlsx workbook only.
    explicit WindowRun(std::wstring documentsFolder = {}, LiveOfficeFactory makeLiveOffice = {});
    ~WindowRun() override;

    void run(RunFront& front) override;

  private:
    bool runInLiveOffice(RunFront& front);
    std::string newWorkbookPath();

    std::wstring documentsFolder_;
    LiveOfficeFactory makeLiveOffice_;
    std::unique_ptr<LiveOffice> liveOffice_;  // the connection lives as long as the window
    bool liveOfficeAsked_ = false;
    std::unique_ptr<XlsxFileOffice> office_;
    std::wstring runTitle_;
};

// The user's Documents folder, made when missing; the profile folder when there is none.
std::wstring documentsFolder();

// The heading as a file name may carry it on Windows: the characters Windows refuses
// in a name (\ : * ? " < > |) become "_" (":" would make an alternate stream), before
// the shared rule takes it.
std::wstring headingForFileName(std::wstring heading);

}  // namespace verdaxo::win32
