#include "run/run_target.h"

#include <utility>

#include "office/xlsx/xlsx_file_office.h"
#include "run/excel_choice.h"

namespace verdaxo {
namespace {

SavePolicy savePolicy(WorkbookSaving saving) {
    switch (saving) {
        case WorkbookSaving::NewFile:
            return SavePolicy::NewFile;
        case WorkbookSaving::StandardOutput:
            return SavePolicy::StandardOutput;
        case WorkbookSaving::ReplaceWhenComplete:
            break;
    }
    return SavePolicy::ReplaceWhenComplete;
}

class FileTarget : public RunTarget {
  public:
    FileTarget(std::function<std::string()> workbookPath, WorkbookSaving saving)
        : office_(std::move(workbookPath), savePolicy(saving)) {}
    RunOutcome run(RunSelection& selection) override { return runAndSave(selection, office_); }
    bool isLive() const override { return false; }

  private:
    XlsxFileOffice office_;
};

class LiveTarget : public RunTarget {
  public:
    explicit LiveTarget(std::unique_ptr<LiveOffice> office) : office_(std::move(office)) {}
    RunOutcome run(RunSelection& selection) override { return runLive(selection, *office_); }
    bool isLive() const override { return true; }

  private:
    std::unique_ptr<LiveOffice> office_;  // the connection lives as long as the target
};

}  // namespace

TargetChoice chooseRunTarget(TargetRequest request) {
    TargetChoice choice;
    if (request.office != OfficeChoice::FileOnly) {
        LiveOfficeLoad load;
        switch (request.liveProgram) {
            case LiveProgram::OfTheSystem:
                load = loadSystemLiveOffice(request.live);
                break;
            case LiveProgram::LibreOffice:
                load = loadLiveOffice(request.live);
                break;
            case LiveProgram::Excel:
                load = loadExcelOffice(request.live);
                break;
        }
        if (load.office) {
            choice.target = std::make_unique<LiveTarget>(std::move(load.office));
            return choice;
        }
        if (request.office == OfficeChoice::LiveOnly) {
            choice.whyNot = std::move(load.whyNot);
            return choice;
        }
    }
    choice.target = std::make_unique<FileTarget>(std::move(request.workbookPath), request.saving);
    return choice;
}

}  // namespace verdaxo
