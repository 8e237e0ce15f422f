#include "run/run_command.h"

#include <ctime>
#include <optional>
#include <utility>

#include "run/partial_summary_note.h"
#include "run/workbook_name.h"

namespace verdaxo {

// The window's selection as the run sees it, watched on the way: the heading (for the
// workbook's name), the busy sign from the prompt's answer on, the front redrawn now and
// then, and whether the run reached its end.
class RunCommand::WatchedRun : public RunSelection {
  public:
    WatchedRun(RunSelection& selection, RunFront& front, std::chrono::milliseconds interval)
        : selection_(selection), front_(front), interval_(interval) {}

    Text promptTitle() override {
        title_ = selection_.promptTitle();
        busy_ = front_.showBusy();
        lastShown_ = Clock::now();
        return title_;
    }
    std::string folderText() const override { return selection_.folderText(); }
    int itemCount() const override { return selection_.itemCount(); }
    std::string itemText(int index) const override { return selection_.itemText(index); }
    bool itemSelected(int index) const override { return selection_.itemSelected(index); }
    std::string itemPath(const std::string& folderText, int index) const override {
        return selection_.itemPath(folderText, index);
    }
    void runFinished() override {
        finished_ = true;
        selection_.runFinished();
    }
    void fileProcessed(int processed, int selectedInAll) override {
        openPath_.reset();
        selection_.fileProcessed(processed, selectedInAll);
        keepShowing();
    }
    void fileStarted(const std::string& path) override {
        openPath_ = path;
        selection_.fileStarted(path);
    }

    void keepShowing() {
        if (!busy_) return;
        const Clock::time_point now = Clock::now();
        if (now - lastShown_ < interval_) return;
        lastShown_ = now;
        front_.keepShowing();
    }
    // Before anything about the outcome is shown.
    void endBusy() { busy_.reset(); }

    const Text& title() const { return title_; }
    bool finished() const { return finished_; }
    // The file the run had open when it ended, if any: the one its failure is about.
    const std::optional<std::string>& openPath() const { return openPath_; }

  private:
    using Clock = std::chrono::steady_clock;
    RunSelection& selection_;
    RunFront& front_;
    std::chrono::milliseconds interval_;
    Text title_;
    std::unique_ptr<RunFront::BusySign> busy_;
    Clock::time_point lastShown_{};
    bool finished_ = false;
    std::optional<std::string> openPath_;
};

RunCommand::RunCommand(RunCommandSetup setup) : setup_(std::move(setup)) {
    // A live office that has to be started takes seconds: the window keeps drawing.
    if (!setup_.target.live.options.whileWaiting) {
        setup_.target.live.options.whileWaiting = [this] { keepShowing(); };
    }
    if (!setup_.target.workbookPath) {
        setup_.target.workbookPath = [this] { return newWorkbookPath(); };
        setup_.target.saving = WorkbookSaving::NewFile;
    }
}

RunCommand::~RunCommand() = default;

std::string RunCommand::newWorkbookPath() const {
    const std::string folder = setup_.workbookFolder ? setup_.workbookFolder() : std::string(".");
    const Text heading = current_ != nullptr ? current_->title() : Text();
    return verdaxo::newWorkbookPath(folder, heading, workbookStamp(std::time(nullptr)));
}

void RunCommand::keepShowing() {
    if (current_ != nullptr) current_->keepShowing();
}

void RunCommand::run(RunSelection& selection, RunFront& front) {
    if (!target_) {
        target_ = setup_.makeTarget ? setup_.makeTarget(setup_.target)
                                    : chooseRunTarget(setup_.target).target;
    }
    WatchedRun watched(selection, front, setup_.redrawInterval);
    current_ = &watched;
    struct Forget {
        WatchedRun*& current;
        ~Forget() { current = nullptr; }
    } forget{current_};

    const RunOutcome outcome = target_->run(watched);
    watched.endBusy();
    const bool inFront = outcome.succeeded && watched.finished();
    // Which pupil's file to look at: the window shows the folder, not the file.
    const std::string errorText =
        outcome.errorText.empty() || !watched.openPath()
            ? outcome.errorText
            : outcome.errorText + "\n" + failedFileNote(*watched.openPath());

    if (target_->isLive()) {
        if (!outcome.succeeded) front.comeForward();
        if (!errorText.empty()) {
            std::string text = errorText;
            if (outcome.partialLeftOpen) text += "\n\n" + std::string(kPartialLeftOpenNote);
            front.showError(text);
        }
        if (!outcome.saveErrorText.empty()) front.showError(outcome.saveErrorText);
        if (inFront) front.closeWindow();
        return;
    }

    // The messages come first, on top: the workbook opens only once they are read.
    if (!errorText.empty()) {
        std::string text = errorText;
        if (outcome.savedPath) text += "\n\n" + partialSummaryNote(*outcome.savedPath);
        front.showError(text);
    }
    if (!outcome.saveErrorText.empty()) front.showError(outcome.saveErrorText);
    bool opened = false;
    if (outcome.savedPath) {
        const std::string whyNot = front.openWorkbook(*outcome.savedPath);
        opened = whyNot.empty();
        if (!opened) {
            front.showInfo(
                "Сводка сохранена в файле:\n" + toUtf8(fromUtf8(*outcome.savedPath)) +
                "\n\nОткрыть её в программе для работы с таблицами не удалось: " + whyNot + ".");
        }
    }
    if (inFront && opened) front.closeWindow();
}

}  // namespace verdaxo
