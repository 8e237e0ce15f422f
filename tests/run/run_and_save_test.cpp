// The run handed over to an .xlsx target: the workbook is saved after every run, and
// every failure comes back as a dialog text instead of an exception.

#include "run/run_and_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "core/failure.h"
#include "run_fakes.h"
#include "test_files.h"

namespace verdaxo::test {
namespace {

// True only for a regular file with content, so an empty file left at the path does not pass for a
// saved workbook.
bool fileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

TEST(RunAndSave, SavesTheWorkbookOfASuccessfulRun) {
    ScratchFolder folder;
    folder.write("a.txt", resultFileBytes());
    const std::string target = folder / "summary.xlsx";
    CallLog log;
    FakeSelection window(log, folder.path(), {{"a.txt"}, {"a.txt"}}, u"Итоги");
    // The office gets a function that returns the path, not the path itself. The lambda refers to
    // the local target, which therefore has to outlive the office.
    XlsxFileOffice office([&] { return target; });

    const RunOutcome outcome = runAndSave(window, office);

    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.savedPath, target);
    EXPECT_EQ(outcome.errorText, "");
    EXPECT_EQ(outcome.saveErrorText, "");
    EXPECT_TRUE(fileExists(target));
    EXPECT_EQ(log.back(), "runFinished");
}

// A failed run and a successful save are reported side by side: the error text is set, the save
// error is empty, and the saved path names the workbook with the rows written so far.
TEST(RunAndSave, SavesWhatAFailedRunWrote) {
    ScratchFolder folder;
    folder.write("a.txt", resultFileBytes());
    folder.write("bad.txt", resultFileBytes({.firstScore = "пять"}));
    const std::string target = folder / "summary.xlsx";
    CallLog log;
    FakeSelection window(log, folder.path(), {{"a.txt"}, {"bad.txt"}});
    XlsxFileOffice office([&] { return target; });

    const RunOutcome outcome = runAndSave(window, office);

    EXPECT_FALSE(outcome.succeeded);
    // The dialog text is the exception's message with a full stop added.
    EXPECT_EQ(outcome.errorText, "' пять' is not a valid integer value.");
    EXPECT_EQ(outcome.saveErrorText, "");
    EXPECT_EQ(outcome.savedPath, target);
    EXPECT_TRUE(fileExists(target));
}

TEST(RunAndSave, AFailedRunNeverReplacesAnExistingFile) {
    ScratchFolder folder;
    folder.write("a.txt", resultFileBytes());
    folder.write("bad.txt", resultFileBytes({.firstScore = "пять"}));
    // The target already holds content that is not a workbook, so any write to it would show in
    // the comparison at the end.
    const std::string target = folder.write("summary.xlsx", "a good summary");
    CallLog log;
    FakeSelection window(log, folder.path(), {{"a.txt"}, {"bad.txt"}});
    XlsxFileOffice office([&] { return target; });

    const RunOutcome outcome = runAndSave(window, office);

    EXPECT_FALSE(outcome.succeeded);
    // The partial workbook goes next to the target, with the mark put before the extension.
    EXPECT_EQ(outcome.savedPath, folder / "summary (неполная).xlsx");
    EXPECT_TRUE(fileExists(*outcome.savedPath));
    std::ifstream kept(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a good summary");
}

TEST(RunAndSave, AMissingTargetFolderFailsTheRunAndSavesNothing) {
    ScratchFolder folder;
    const std::string target = folder.path() + "/gone/summary.xlsx";
    CallLog log;
    // No entries are selected, so no result file can be the cause of the failure; only the target
    // is left.
    FakeSelection window(log, folder.path(), {});
    XlsxFileOffice office([&] { return target; });

    const RunOutcome outcome = runAndSave(window, office);

    EXPECT_FALSE(outcome.succeeded);
    // The target may be refused when the workbook is added or when it is saved.
    const std::string reported = outcome.errorText + outcome.saveErrorText;
    // The two texts are joined so that the path is found whichever step refused it.
    EXPECT_NE(reported.find(target), std::string::npos) << reported;
    EXPECT_EQ(outcome.savedPath, std::nullopt);
}

// Takes the target's folder away at the run's last step, so that only the save fails.
class FolderRemovingWindow : public FakeSelection {
  public:
    FolderRemovingWindow(CallLog& log, std::string folderToRemove)
        : FakeSelection(log, ".", {}), folderToRemove_(std::move(folderToRemove)) {}
    // The base class notes the end of the run first; then the folder goes. The run itself has
    // succeeded by then, which is why the test expects an empty error text and a save error that
    // names the target.
    void runFinished() override {
        FakeSelection::runFinished();
        std::filesystem::remove_all(folderToRemove_);
    }

  private:
    std::string folderToRemove_;
};

TEST(RunAndSave, ReportsASaveThatFailsAfterASuccessfulRun) {
    ScratchFolder folder;
    const std::string targetFolder = folder.makeFolder("out");
    const std::string target = targetFolder + "/summary.xlsx";
    CallLog log;
    FolderRemovingWindow window(log, targetFolder);
    XlsxFileOffice office([&] { return target; });

    const RunOutcome outcome = runAndSave(window, office);

    // Success needs both steps: a run without an error still counts as failed when its workbook
    // could not be saved.
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.errorText, "");
    EXPECT_NE(outcome.saveErrorText.find(target), std::string::npos) << outcome.saveErrorText;
    EXPECT_EQ(outcome.savedPath, std::nullopt);
}

// A window whose prompt throws: the failure must come back as text, and no workbook
// was started, so none is saved.
class ThrowingWindow : public FakeSelection {
  public:
    ThrowingWindow(CallLog& log, std::function<void()> thrower)
        : FakeSelection(log, ".", {}), thrower_(std::move(thrower)) {}
    Text promptTitle() override {
        // The prompt is the first step of a run, before a workbook is added, so whatever is thrown
        // here leaves nothing to save. The return below is needed because the function may also
        // come back normally.
        thrower_();
        return u"";
    }

  private:
    std::function<void()> thrower_;
};

TEST(RunAndSave, TurnsEveryKindOfFailureIntoADialogText) {
    struct Case {
        std::function<void()> thrower;
        const char* text;
    };
    // Four kinds of failure: a Failure shows its own message, running out of memory has a fixed
    // text, another standard exception has its message put after the words for an internal error,
    // and a thrown value that is no exception object leaves those words alone.
    const Case cases[] = {
        {[] { throw Failure("Сбой"); }, "Сбой."},
        {[] { throw std::bad_alloc(); }, "Недостаточно памяти для построения сводки."},
        {[] { throw std::out_of_range("column 14"); }, "Внутренняя ошибка программы: column 14."},
        {[] { throw 42; }, "Внутренняя ошибка программы."},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so a file left by one could not affect the next.
        ScratchFolder folder;
        CallLog log;
        ThrowingWindow window(log, c.thrower);
        XlsxFileOffice office([&] { return folder.path() + "/summary.xlsx"; });

        const RunOutcome outcome = runAndSave(window, office);

        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.errorText, c.text);
        EXPECT_EQ(outcome.savedPath, std::nullopt);
        EXPECT_EQ(outcome.saveErrorText, "");
    }
}

}  // namespace
}  // namespace verdaxo::test
