// The run command as every window front has it: what each outcome shows, in which
// order, and whether the window closes; the workbook named in the documents folder;
// the target made once; the busy sign held from the prompt's answer to the run's end.

#include "run/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/run/run_fakes.h"
#include "tests/support/scratch_folder.h"

namespace verdaxo::test {
namespace {

// The window's side, noting what the user meets in one log.
class RecordingFront : public RunFront {
  public:
    explicit RecordingFront(CallLog& log) : log_(log) {}
    std::string openFailure;  // what openWorkbook() answers

    class Sign : public BusySign {
      public:
        explicit Sign(CallLog& log) : log_(log) { log_.push_back("busy"); }
        ~Sign() override { log_.push_back("idle"); }

      private:
        CallLog& log_;
    };
    std::unique_ptr<BusySign> showBusy() override { return std::make_unique<Sign>(log_); }
    void keepShowing() override { log_.push_back("redraw"); }
    void showError(const std::string& text) override { log_.push_back("error: " + text); }
    void showInfo(const std::string& text) override { log_.push_back("info: " + text); }
    std::string openWorkbook(const std::string& path) override {
        log_.push_back("open: " + path);
        return openFailure;
    }
    void comeForward() override { log_.push_back("forward"); }
    void closeWindow() override { log_.push_back("close"); }

  private:
    CallLog& log_;
};

// A target that prompts, asks for the workbook's path, may wait for a starting office,
// and ends with the outcome it is given.
class ScriptedTarget : public RunTarget {
  public:
    ScriptedTarget(TargetRequest request, bool live, RunOutcome outcome, CallLog& log,
                   std::vector<std::string> filesRead = {}, std::string fileOpenAtTheEnd = {})
        : request_(std::move(request)),
          live_(live),
          outcome_(std::move(outcome)),
          log_(log),
          filesRead_(std::move(filesRead)),
          fileOpenAtTheEnd_(std::move(fileOpenAtTheEnd)) {}
    RunOutcome run(RunSelection& selection) override {
        selection.promptTitle();
        if (!live_) log_.push_back("path: " + request_.workbookPath());
        if (live_) request_.live.options.whileWaiting();
        int processed = 0;
        for (const std::string& path : filesRead_) {
            selection.fileStarted(path);
            selection.fileProcessed(++processed, static_cast<int>(filesRead_.size()));
        }
        if (!fileOpenAtTheEnd_.empty()) selection.fileStarted(fileOpenAtTheEnd_);
        if (outcome_.errorText.empty()) selection.runFinished();
        return outcome_;
    }
    bool isLive() const override { return live_; }

  private:
    TargetRequest request_;
    bool live_;
    RunOutcome outcome_;
    CallLog& log_;
    std::vector<std::string> filesRead_;
    std::string fileOpenAtTheEnd_;
};

struct CommandCase {
    const char* name;
    bool live;
    std::string errorText;
    std::string saveErrorText;
    std::optional<std::string> savedPath;
    std::string openFailure;
    std::vector<std::string> shown;           // the log after the target's own lines
    bool partialLeftOpen = false;             // a live run's document stays, stopped by a file
    std::vector<std::string> filesRead = {};  // read to their end before the outcome
    std::string fileOpenAtTheEnd = {};        // the file open when the run ended
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

const std::string kSaved = "/docs/9А.xlsx";
const std::string kPartial = "/docs/9А (неполная).xlsx";

const CommandCase kCases[] = {
    {"FileSavedAndOpened", false, "", "", kSaved, "", {"idle", "open: " + kSaved, "close"}},
    {"FileRunFailed",
     false,
     "File not found.",
     "",
     kPartial,
     "",
     {"idle", "error: File not found.\n\nНеполная сводка сохранена в файле «" + kPartial + "».",
      "open: " + kPartial}},
    {"FileRunFailedBeforeAWorkbook",
     false,
     "File not found.",
     "",
     std::nullopt,
     "",
     {"idle", "error: File not found."}},
    {"FileSaveFailed",
     false,
     "",
     "Не удалось сохранить сводку.",
     std::nullopt,
     "",
     {"idle", "error: Не удалось сохранить сводку."}},
    {"FileSavedNotOpened",
     false,
     "",
     "",
     kSaved,
     "файл не найден",
     {"idle", "open: " + kSaved,
      "info: Сводка сохранена в файле:\n" + kSaved +
          "\n\nОткрыть её в программе для работы с таблицами не удалось: файл не найден."}},
    {"LiveRunInTheOffice", true, "", "", std::nullopt, "", {"redraw", "idle", "close"}},
    {"LiveRunFailed",
     true,
     "File not found.",
     "",
     std::nullopt,
     "",
     {"redraw", "idle", "forward", "error: File not found."}},
    // Stopped by a file, the partial document stays open: the message says so.
    {"LiveRunStoppedByAFile",
     true,
     "File not found.",
     "",
     std::nullopt,
     "",
     {"redraw", "idle", "forward",
      "error: File not found.\n\nНеполная сводка осталась открытой в программе для работы с "
      "таблицами; она не сохранена."},
     true},
    {"LiveSendFailed",
     true,
     "",
     "LibreOffice не отвечает.",
     std::nullopt,
     "",
     {"redraw", "idle", "forward", "error: LibreOffice не отвечает."}},
    // The window shows the folder, not the file: its error names the failing file.
    {"FileRunFailedInAFile",
     false,
     "В файле результатов не найден раздел «Тесты3,4.».",
     "",
     kPartial,
     "",
     {"redraw", "idle",
      "error: В файле результатов не найден раздел «Тесты3,4.».\nФайл с ошибкой: "
      "«Кузнецов_Алексей.txt».\n\nНеполная сводка сохранена в файле «" +
          kPartial + "».",
      "open: " + kPartial},
     false,
     {"/pupils/Алексеева_Ксения.txt"},
     "/pupils/Кузнецов_Алексей.txt"},
    {"LiveRunFailedInAFile",
     true,
     "' 15 ' is not a valid integer value.",
     "",
     std::nullopt,
     "",
     {"redraw", "idle", "forward",
      "error: ' 15 ' is not a valid integer value.\nФайл с ошибкой: «Кузнецов_Алексей.txt»."},
     false,
     {},
     "/pupils/Кузнецов_Алексей.txt"},
    // Every file read to its end, the failure after them: no file to name.
    {"FileRunFailedAfterTheFiles",
     false,
     "Не удалось записать итоги.",
     "",
     kPartial,
     "",
     {"redraw", "redraw", "idle",
      "error: Не удалось записать итоги.\n\nНеполная сводка сохранена в файле «" + kPartial + "».",
      "open: " + kPartial},
     false,
     {"/pupils/Алексеева_Ксения.txt", "/pupils/Кузнецов_Алексей.txt"}},
};

class RunCommandOutcome : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RunCommandOutcome, ShowsWhatItShouldInOrder) {
    const CommandCase& c = GetParam();
    CallLog log;
    RunOutcome outcome;
    outcome.errorText = c.errorText;
    outcome.saveErrorText = c.saveErrorText;
    outcome.savedPath = c.savedPath;
    outcome.partialLeftOpen = c.partialLeftOpen;
    outcome.succeeded = c.errorText.empty() && c.saveErrorText.empty();
    RunCommandSetup setup;
    setup.workbookFolder = [] { return std::string("/nowhere"); };
    setup.redrawInterval = std::chrono::milliseconds(0);
    setup.makeTarget = [&](TargetRequest request) -> std::unique_ptr<RunTarget> {
        return std::make_unique<ScriptedTarget>(std::move(request), c.live, outcome, log,
                                                c.filesRead, c.fileOpenAtTheEnd);
    };
    RunCommand command(std::move(setup));
    FakeSelection selection(log, "/pupils", {}, u"9А");
    RecordingFront front(log);
    front.openFailure = c.openFailure;

    command.run(selection, front);

    // The prompt, the busy sign, the target's own steps, then what the outcome shows.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "prompt");
    EXPECT_EQ(log[1], "busy");
    std::vector<std::string> shown(log.begin() + 2, log.end());
    if (!c.live) {
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown.front().starts_with("path: /nowhere/9А ")) << shown.front();
        shown.erase(shown.begin());
    }
    std::erase(shown, std::string("runFinished"));
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunCommandOutcome, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The real choice of target: .xlsx files named in the documents folder, never replacing
// a file, one target for every press.
TEST(RunCommand, NamesNewWorkbooksInTheFolderAndKeepsItsTarget) {
    const ScratchFolder documents;
    CallLog log;
    RunCommandSetup setup;
    setup.workbookFolder = [&] { return documents.path(); };
    int targetsMade = 0;
    setup.makeTarget = [&](TargetRequest request) {
        ++targetsMade;
        EXPECT_EQ(request.office, OfficeChoice::FileOnly);
        EXPECT_EQ(request.saving, WorkbookSaving::NewFile);
        return chooseRunTarget(std::move(request)).target;
    };
    RunCommand command(std::move(setup));
    RecordingFront front(log);
    for (int press = 0; press < 2; ++press) {
        FakeSelection selection(log, documents.path(), {}, u"9{А");
        command.run(selection, front);
    }
    EXPECT_EQ(targetsMade, 1);
    std::vector<std::string> opened;
    for (const std::string& line : log) {
        if (line.starts_with("open: ")) opened.push_back(line.substr(6));
    }
    ASSERT_EQ(opened.size(), 2u);
    for (const std::string& path : opened) {
        EXPECT_TRUE(path.starts_with(documents.path() + "/Сводка ")) << path;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    }
    EXPECT_NE(opened[0], opened[1]);  // the second never replaces the first
    EXPECT_EQ(log.back(), "close");
}

}  // namespace
}  // namespace verdaxo::test
