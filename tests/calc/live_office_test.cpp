// The live office against a real headless LibreOffice: what a run leaves in the
// document, read back through UNO and compared cell for cell with the .xlsx target;
// the settings; and each way a run can fail.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "core/failure.h"
#include "run/run_and_save.h"
#include "summary/print_layout.h"
#include "summary/summary_sheet.h"
#include "tests/calc/office_fixture.h"
#include "tests/summary/sample_workbooks.h"

namespace verdaxo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kExamples = kSourceDir + "/examples";

// Turns a load without an office into an exception that carries the loader's reason, so a test
// fails with that text instead of going on with a null pointer. The loader tests call
// loadLiveOffice themselves because they inspect the load itself.
std::unique_ptr<LiveOffice> liveOffice(const LiveOfficeOptions& options) {
    LiveOfficeSetup setup;
    setup.pluginPath = kPlugin;
    setup.options = options;
    LiveOfficeLoad load = loadLiveOffice(setup);
    if (!load.office) throw std::runtime_error("no live office: " + load.whyNot);
    // The office is a member of a local, which a return statement does not move by itself, and a
    // unique_ptr cannot be copied.
    return std::move(load.office);
}

// The live office with the run's sheet kept, for calls the summary does not make.
class KeptSheet : public OfficeApplication {
  public:
    explicit KeptSheet(OfficeApplication& office) : office_(office) {}
    void show() override { office_.show(); }
    // Only the sheet that comes with the workbook is kept. Sheets added through addSheet pass by
    // unrecorded, so the pointer still means the first sheet however many are added.
    OfficeSheet& addWorkbook() override { return *(sheet = &office_.addWorkbook()); }
    OfficeSheet& addSheet(const Text& name) override { return office_.addSheet(name); }
    // Not owned, and null until addWorkbook has been called; the tests use it only after
    // writeSample.
    OfficeSheet* sheet = nullptr;

  private:
    OfficeApplication& office_;
};

// A window over a folder, every entry selected; `onFile` runs as each file starts.
class TestWindow : public RunSelection {
  public:
    TestWindow(std::string folder, Text title)
        : folder_(std::move(folder)), title_(std::move(title)) {
        // The list is taken once, here. A file removed later keeps its place in it, which is how a
        // test makes a file fail in the middle of a run.
        for (const auto& entry : fs::directory_iterator(folder_))
            entries_.push_back(entry.path().filename());
        // Directory iteration has no defined order. Sorting makes index 25 the file 00025.txt in a
        // folder made by resultFolder.
        std::sort(entries_.begin(), entries_.end());
    }
    Text promptTitle() override { return title_; }
    std::string folderText() const override { return folder_; }
    int itemCount() const override { return static_cast<int>(entries_.size()); }
    std::string itemText(int index) const override { return entries_.at(index); }
    bool itemSelected(int) const override { return true; }
    void runFinished() override { closed = true; }
    void fileStarted(const std::string&) override {
        // The index counts starts, beginning at 0, and matches entries_ as long as files start in
        // list order. It is not reset, so a second run gets a TestWindow of its own. The check
        // matters because calling an empty std::function throws.
        if (onFile) onFile(started_);
        ++started_;
    }

    std::function<void(int)> onFile;
    bool closed = false;
    std::vector<std::string> entries_;

  private:
    std::string folder_;
    Text title_;
    int started_ = 0;
};

// `count` result files made from the examples, in a folder of their own.
std::string resultFolder(const ScratchFolder& scratch, int count) {
    std::vector<fs::path> examples;
    for (const auto& entry : fs::directory_iterator(kExamples)) examples.push_back(entry.path());
    std::sort(examples.begin(), examples.end());
    const std::string folder = scratch / "results";
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char name[16];
        // Zero padding makes the sorted names follow the numbers: 00009.txt comes before
        // 00010.txt, whereas 9.txt would come after 10.txt. Ten bytes are needed with the final
        // null, so 16 leave room.
        std::snprintf(name, sizeof name, "%05d.txt", i);
        // The modulo starts over when the examples run out: with 20 of them, file 25 would be a
        // copy of example 5.
        fs::copy_file(examples[static_cast<std::size_t>(i) % examples.size()], folder + "/" + name);
    }
    return folder;
}

// Splits each line at its first equals sign, so a=b=c gives the key a with the value b=c. Lines
// without one are ignored, and a repeated key keeps its last value.
std::map<std::string, std::string> keyValues(const std::string& lines) {
    std::map<std::string, std::string> values;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

const std::string kDied =
    "Связь с LibreOffice потеряна: программа закрыта или завершилась аварийно.";
const std::string kClosed = "Документ сводки закрыт в LibreOffice; построение сводки остановлено.";
const std::string kFrozen =
    "LibreOffice не отвечает; связь с ним прервана, построение сводки остановлено.";

// The run's failure as the dialog shows it, whether it came from a cell or the last send.
std::string failureOf(const RunOutcome& outcome) {
    // errorText wins if both are filled; with both empty the result is empty and matches none of
    // the expected messages.
    return outcome.errorText.empty() ? outcome.saveErrorText : outcome.errorText;
}

// One office for the tests that leave it running.
// Without an office every test fails, saying why.
class LiveCalc : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        try {
            // One office serves the whole suite, so each test gives its documents titles of their
            // own, by which calcDocument is told which one to read.
            office_ = new HeadlessOffice;
        } catch (const std::exception& failure) {
            startFailure_ = failure.what();
        }
    }
    static void TearDownTestSuite() {
        delete office_;
        office_ = nullptr;
    }
    void SetUp() override {
        // GoogleTest skips the test body after a fatal failure in SetUp, so no test goes on to use
        // the null office_.
        if (office_ == nullptr) GTEST_FAIL() << startFailure_;
    }
    static HeadlessOffice* office_;
    static std::string startFailure_;
};
HeadlessOffice* LiveCalc::office_ = nullptr;
std::string LiveCalc::startFailure_;

// Each sample goes into a document of its own in the same office; a separate process then reads
// the named ones and compares them with the .xlsx files in the samples folder.
TEST_F(LiveCalc, SamplesAgreeCellForCellWithTheXlsxTarget) {
    const auto office = liveOffice(office_->options());
    for (const samples::Sample& sample : samples::kSamples) {
        KeptSheet kept(*office);
        SummarySheet sheet(kept);
        samples::writeSample(sheet, sample.title, sample.files, sample.hostile, sample.wholeClass);
        // Titles the document after the sample's name, because the layout step below asks for it
        // that way: the sample ten is found as sample-ten.
        kept.sheet->setDocumentProperties({u"sample-" + fromUtf8(sample.name), {}, {}});
        // Comes after the last property and before calcDocument, which reads the document from
        // another process.
        office->finishWorkbook();
    }
    const Finished compared = calcDocument({"compare", office_->pipe(), VERDAXO_SAMPLES_FOLDER,
                                            "none", "one", "ten", "hostile", "class"});
    EXPECT_EQ(compared.exitCode, 0) << compared.out;
    // The statistics as the office computes them: the oracle's, and the file's cached ones.
    const Finished statistics = calcDocument({"statistics", office_->pipe(), VERDAXO_SAMPLES_FOLDER,
                                              "none", "one", "ten", "hostile", "class"});
    EXPECT_EQ(statistics.exitCode, 0) << statistics.out;
    // Laid out by the office with its fonts, live and from the file: every value on a
    // line of its column but the recommended fields wider than they may grow, which
    // break between words.
    for (const char* name : {"ten", "class"}) {
        const Finished live =
            calcDocument({"layout", office_->pipe(), std::string("sample-") + name});
        EXPECT_EQ(live.exitCode, 0) << live.out;
        const Finished file =
            calcDocument({"file-layout", office_->pipe(),
                          std::string(VERDAXO_SAMPLES_FOLDER) + "/" + name + ".xlsx"});
        EXPECT_EQ(file.exitCode, 0) << file.out;
    }
}

// The example class as a reader meets it: a line a pupil, every pupil in a window of
// 1280 x 720 without scrolling, in the live document and in the file alike.
TEST_F(LiveCalc, TheExampleClassShowsEveryPupilOnALineOfItsOwn) {
    const ScratchFolder scratch;
    const Text title = u"Класс " + fromUtf8(office_->pipe());
    const auto office = liveOffice(office_->options());
    TestWindow liveWindow(kExamples, title);
    ASSERT_TRUE(runLive(liveWindow, *office).succeeded);
    const Finished live = calcDocument({"layout", office_->pipe(), toUtf8(title)});
    EXPECT_EQ(live.exitCode, 0) << live.out;
    const std::map<std::string, std::string> read = keyValues(live.out);
    const auto shown = read.find("pupils shown");
    // The iterator must be checked before it is dereferenced: without a "pupils shown" line it is
    // end().
    ASSERT_NE(shown, read.end()) << live.out;
    EXPECT_GE(std::stoi(shown->second), static_cast<int>(liveWindow.entries_.size())) << live.out;

    TestWindow fileWindow(kExamples, title);
    // The path is asked for through a callback that refers to scratch, so scratch is declared
    // first and outlives the file office.
    XlsxFileOffice file([&] { return scratch / "class.xlsx"; });
    ASSERT_TRUE(runAndSave(fileWindow, file).succeeded);
    const Finished laidOut = calcDocument({"file-layout", office_->pipe(), scratch / "class.xlsx"});
    EXPECT_EQ(laidOut.exitCode, 0) << laidOut.out;
}

TEST_F(LiveCalc, ARunAgreesWithTheXlsxTargetAndStaysOpenUnsaved) {
    const ScratchFolder scratch;
    const Text title = u"Прогон " + fromUtf8(office_->pipe());
    const auto office = liveOffice(office_->options());
    TestWindow liveWindow(kExamples, title);
    const RunOutcome live = runLive(liveWindow, *office);
    EXPECT_TRUE(live.succeeded) << live.errorText << live.saveErrorText;
    EXPECT_TRUE(liveWindow.closed);
    EXPECT_FALSE(live.savedPath);

    TestWindow fileWindow(kExamples, title);
    XlsxFileOffice file([&] { return scratch / "run.xlsx"; });
    ASSERT_TRUE(runAndSave(fileWindow, file).succeeded);

    const Finished compared =
        calcDocument({"compare-run", office_->pipe(), toUtf8(title), scratch / "run.xlsx"});
    EXPECT_EQ(compared.exitCode, 0) << compared.out;
    const Finished statistics =
        calcDocument({"statistics-run", office_->pipe(), toUtf8(title), scratch / "run.xlsx"});
    EXPECT_EQ(statistics.exitCode, 0) << statistics.out;
}

TEST_F(LiveCalc, SettingsReachTheDocument) {
    const auto office = liveOffice(office_->options());
    KeptSheet kept(*office);
    SummarySheet sheet(kept);
    samples::writeSample(sheet, u"Настройки", 10, false);
    OfficeSheet& target = *kept.sheet;
    target.setCellNumberFormat(17, 8, u"0.0");
    target.setColumnWrap(13, 15);
    target.setSheetName(u"Сводка");
    // From here on the document goes by this title, which is why the script is asked for it and
    // not for the title given to writeSample.
    target.setDocumentProperties({u"Итоги параллели", u"Профориентация", u"Психолог"});
    target.freezeTopRows(4);
    // The order is first row, first column, last row, last column: {4, 1, 14, 13} is read back as
    // rows 4:14 and columns 1:13. Ten pupils from row 5 end in row 14.
    target.setAutoFilter({4, 1, 14, 13});
    // Print area, repeated row, page breaks and page settings, in that order: row 4 comes back as
    // titlerows 4:4, and the breaks at 12 and 20 as 12 20.
    target.setPrintLayout({{1, 1, 34, 13}, 4, {12, 20}, summaryPage()});
    office->finishWorkbook();

    const Finished read = calcDocument({"settings", office_->pipe(), "Итоги параллели"});
    ASSERT_EQ(read.exitCode, 0) << read.out;
    const std::map<std::string, std::string> expected = {
        {"sheet", "Сводка"},
        {"title", "Итоги параллели"},
        {"subject", "Профориентация"},
        {"author", "Психолог"},
        {"generator", "Verdaxo"},
        {"created", "True"},
        {"window", "Итоги параллели - LibreOffice Calc"},
        {"frozen", "True 4"},
        {"autofilter", "True 4:14 1:13"},
        {"format", "0.0"},
        {"wrap", "True False"},
        {"sized", "True"},
        {"resizing", "True"},
        {"landscape", "True"},
        {"size", "297.0x210.0"},
        {"pages", "1 0"},
        {"centred", "True"},
        {"margins", "15.0 15.0 20.0 20.0 8.0"},
        {"header", "False"},
        {"footer", "Страница |Page| из |Pages"},  // the number and count fields
        {"printarea", "1:34 1:13"},
        {"titlerows", "True 4:4"},
        {"breaks", "12 20"},
    };
    const auto got = keyValues(read.out);
    for (const auto& [key, value] : expected) {
        // at() would throw for an absent key, so the placeholder is compared instead and the loop
        // goes on to the remaining keys. Keys the script prints beyond the expected ones are not
        // checked.
        EXPECT_EQ(got.count(key) ? got.at(key) : "(missing)", value) << key;
    }
}

// A Russian office shows the workbook's own number formats (the averages, the
// shares, the axis of the averages' chart, which takes their format) with its decimal
// comma, as it shows every other number of the document.
TEST(LiveCalcLocale, ARussianOfficeShowsTheWorkbooksFormatsWithADecimalComma) {
    // The locale is read from the profile as the office starts, so this test needs an office of
    // its own and cannot use the suite's.
    HeadlessOffice russian(kRussianOfficeSettings);
    const auto office = liveOffice(russian.options());
    KeptSheet kept(*office);
    SummarySheet sheet(kept);
    samples::writeSample(sheet, u"Русский офис", 10, false);
    office->finishWorkbook();

    const Finished read = calcDocument({"formatted", russian.pipe(), "Русский офис"});
    ASSERT_EQ(read.exitCode, 0) << read.out;
    // A label, a tab, digits, a comma and exactly one decimal, with an optional percent sign: 80,0
    // and 12,5% pass, 80.0 and 80,00 do not.
    const std::regex decimalComma(R"([^\t]+\t[0-9]+,[0-9]%?)");
    int averages = 0;
    int shares = 0;
    std::istringstream lines(read.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, decimalComma)) << line;
        // The sign at the end tells the two kinds apart. The counts matter because empty output
        // would pass the loop without a single check.
        ++(line.ends_with('%') ? shares : averages);
    }
    EXPECT_GT(averages, 4) << read.out;  // the summary's four, and the classes'
    EXPECT_GT(shares, 0) << read.out;
    EXPECT_NE(read.out.find("Средние значения по классам axis\t80,0\n"), std::string::npos)
        << read.out;
}

TEST_F(LiveCalc, AFailedFileLeavesEverythingWrittenBeforeItInTheDocument) {
    const ScratchFolder scratch;
    const std::string folder = resultFolder(scratch, 30);
    const Text title = u"Сбой " + fromUtf8(office_->pipe());
    const auto office = liveOffice(office_->options());
    TestWindow window(folder, title);
    // The 26th file goes away after the list was read: the run stops there.
    window.onFile = [&](int index) {
        if (index == 25) fs::remove(folder + "/" + window.entries_.at(25));
    };
    const RunOutcome outcome = runLive(window, *office);
    EXPECT_EQ(outcome.errorText, "File not found.");
    EXPECT_EQ(outcome.saveErrorText, "");
    EXPECT_TRUE(outcome.partialLeftOpen);
    const Finished rows = calcDocument({"rows", office_->pipe(), toUtf8(title)});
    EXPECT_EQ(rows.out, "29\n");  // rows 5 to 29: the 25 files before it, nothing after
    // Under the heading, the sheet says it is incomplete and names the file.
    const Finished note = calcDocument({"dump", office_->pipe(), toUtf8(title), "Сводка"});
    EXPECT_NE(note.out.find("R3C4\t\tСводка неполная: построение остановлено на файле «" +
                            window.entries_.at(25) + "»: File not found."),
              std::string::npos)
        << note.out;
    // Laid out as a finished summary: the columns at their lower bounds, no title
    // broken or under a filter button, every row a line.
    const Finished layout = calcDocument({"partial-layout", office_->pipe(), toUtf8(title)});
    EXPECT_EQ(layout.exitCode, 0) << layout.out;
    // No statistics of a run that did not reach its end.
    const Finished sheets = calcDocument({"sheets", office_->pipe(), toUtf8(title)});
    EXPECT_EQ(sheets.out, "Сводка\nСводка\n");
}

// The lines of a sheet's dump (calc_document.py dump) for cells of `row`.
std::vector<std::string> dumpedRow(const std::string& dump, int row) {
    const std::string prefix = "R" + std::to_string(row) + "C";
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) lines.push_back(line);
    }
    return lines;
}

TEST_F(LiveCalc, AFileThatFailsMidRowLeavesExactlyTheCellsBeforeTheFailure) {
    const ScratchFolder scratch;
    const std::string folder = scratch / "results";
    fs::create_directories(folder);
    const std::string fixtures = kSourceDir + "/tests/cli/fixtures/";
    // The third file's sixth value is no integer: its row stops after five cells.
    fs::copy_file(fixtures + "pupil-1.txt", folder + "/1.txt");
    fs::copy_file(fixtures + "pupil-2.txt", folder + "/2.txt");
    fs::copy_file(fixtures + "score-with-trailing-space.txt", folder + "/3.txt");
    fs::copy_file(fixtures + "pupil-3.txt", folder + "/4.txt");
    const Text title = u"Сбой в строке " + fromUtf8(office_->pipe());
    LiveOfficeOptions options = office_->options();
    // Every cell held to the end: only the last send can bring the row's first cells.
    options.sendInterval = std::chrono::milliseconds::max();
    const auto office = liveOffice(options);
    TestWindow window(folder, title);
    const RunOutcome outcome = runLive(window, *office);
    EXPECT_EQ(outcome.errorText, "' 15 ' is not a valid integer value.");
    EXPECT_EQ(outcome.saveErrorText, "");

    const std::string dump = calcDocument({"dump", office_->pipe(), toUtf8(title), "Сводка"}).out;
    EXPECT_EQ(dumpedRow(dump, 5).size(), 13u) << dump;
    EXPECT_EQ(dumpedRow(dump, 6).size(), 13u) << dump;
    EXPECT_EQ(dumpedRow(dump, 7),
              (std::vector<std::string>{"R7C1\t\t9Б", "R7C2\t\tКузнецова", "R7C3\t\tОльга",
                                        "R7C4\t\tИгоревна", "R7C5\t\tправо"}))
        << dump;
    EXPECT_TRUE(dumpedRow(dump, 8).empty()) << dump;
}

TEST_F(LiveCalc, TheSheetGrowsWhileTheRunGoes) {
    const ScratchFolder scratch;
    const std::string folder = resultFolder(scratch, 300);
    const Text title = u"Рост " + fromUtf8(office_->pipe());
    const auto office = liveOffice(office_->options());
    TestWindow window(folder, title);
    std::string rowsSeen;
    window.onFile = [&](int index) {
        // A pause longer than the send interval: the next cell sends all held rows.
        if (index == 150) std::this_thread::sleep_for(150ms);
        // The pause alone sends nothing; the first cell of file 150 does. The look therefore comes
        // one file later, while this callback holds up the run and the rows stand still.
        if (index == 151) rowsSeen = calcDocument({"rows", office_->pipe(), toUtf8(title)}).out;
    };
    ASSERT_TRUE(runLive(window, *office).succeeded);
    EXPECT_EQ(rowsSeen, "155\n");  // files 0 to 149 in rows 5 to 154, and row 155 begun
}

TEST_F(LiveCalc, ClosingTheDocumentMidFillEndsTheRunAndTheNextRunWorks) {
    const ScratchFolder scratch;
    const std::string folder = resultFolder(scratch, 300);
    const Text title = u"Закрытие " + fromUtf8(office_->pipe());
    LiveOfficeOptions options = office_->options();
    options.maxHeldRows = 2;  // a row at a time: the first cell after the close meets it
    const auto office = liveOffice(options);
    TestWindow window(folder, title);
    window.onFile = [&](int index) {
        if (index != 100) return;
        const Finished closed = calcDocument({"close", office_->pipe(), toUtf8(title)});
        ASSERT_EQ(closed.exitCode, 0) << closed.out;
    };
    const RunOutcome outcome = runLive(window, *office);
    EXPECT_EQ(failureOf(outcome), kClosed);
    EXPECT_FALSE(window.closed);

    TestWindow again(kExamples, title + u" 2");
    const RunOutcome next = runLive(again, *office);
    EXPECT_TRUE(next.succeeded) << next.errorText << next.saveErrorText;
}

// The user opens another spreadsheet mid-run, which becomes the office's active one: the
// run's cells still go to the run's own sheet, every one of them, and none to the other.
TEST_F(LiveCalc, AnotherDocumentActivatedMidRunLeavesTheRunFillingItsOwnSheet) {
    const ScratchFolder scratch;
    const std::string folder = resultFolder(scratch, 60);
    const Text title = u"Другой документ " + fromUtf8(office_->pipe());
    const std::string other = "Посторонний " + office_->pipe();
    LiveOfficeOptions options = office_->options();
    options.maxHeldRows = 2;  // rows go a row at a time, so the other one comes between them
    const auto office = liveOffice(options);
    TestWindow window(folder, title);
    window.onFile = [&](int index) {
        if (index != 30) return;
        const Finished opened = calcDocument({"open-other", office_->pipe(), other});
        ASSERT_EQ(opened.exitCode, 0) << opened.out;
    };
    const RunOutcome outcome = runLive(window, *office);
    ASSERT_TRUE(outcome.succeeded) << outcome.errorText << outcome.saveErrorText;
    // Rows 5 to 64 and the footer below them: the legend ends at row 64 + 1 + 19.
    EXPECT_EQ(calcDocument({"rows", office_->pipe(), toUtf8(title)}).out, "84\n");
    EXPECT_EQ(calcDocument({"content-cells", office_->pipe(), other}).out, "0\n");
    const Finished sheets = calcDocument({"sheets", office_->pipe(), toUtf8(title)});
    EXPECT_EQ(sheets.out, "Сводка\nСводка\nСтатистика\n");
}

TEST(LiveCalcFailures, AFrozenOfficeIsCutOffAfterTheBoundAndTheNextRunReconnects) {
    HeadlessOffice frozen;
    const ScratchFolder scratch;
    const std::string folder = resultFolder(scratch, 300);
    LiveOfficeOptions options = frozen.options();
    options.callBound = 2s;
    options.maxHeldRows = 2;  // a row at a time: the first cell after the stop meets it
    const auto office = liveOffice(options);
    TestWindow window(folder, u"Зависание");
    window.onFile = [&](int index) {
        if (index == 50) frozen.signal(SIGSTOP);
    };
    const auto started = std::chrono::steady_clock::now();
    const RunOutcome outcome = runLive(window, *office);
    EXPECT_EQ(failureOf(outcome), kFrozen);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);

    frozen.signal(SIGCONT);
    // The office answers again before the next run, so that on a loaded machine its
    // first calls are not held to the short bound while it catches up.
    const Finished answering = calcDocument({"wait", frozen.pipe()});
    ASSERT_EQ(answering.exitCode, 0) << answering.out;
    TestWindow again(kExamples, u"После зависания");
    const RunOutcome next = runLive(again, *office);
    EXPECT_TRUE(next.succeeded) << next.errorText << next.saveErrorText;
}

// Attach or start: the live office starts its own office on a pipe of its own.
class StartedOffice : public ::testing::Test {
  protected:
    // Runs before scratch_ is destroyed, so the profile folder still exists while the office using
    // it is killed. The folder's path on the command line identifies the processes.
    ~StartedOffice() override { killOfficesNaming(scratch_.path(), SIGKILL); }
    LiveOfficeOptions options() const {
        LiveOfficeOptions options;
        options.privatePipe = uniquePipe();
        options.launcher = kLauncher;
        options.launcherArguments = privateOfficeArguments(scratch_.path());
        return options;
    }
    ScratchFolder scratch_;
};

TEST_F(StartedOffice, TheOfficeKilledMidFillEndsTheRunAndTheNextRunStartsItAgain) {
    LiveOfficeOptions killed = options();
    killed.maxHeldRows = 2;  // a row at a time: the first cell after the kill meets it
    const auto office = liveOffice(killed);
    const ScratchFolder results;
    const std::string folder = resultFolder(results, 300);
    TestWindow window(folder, u"Падение");
    window.onFile = [&](int index) {
        if (index != 50) return;
        EXPECT_GT(killOfficesNaming(scratch_.path(), SIGKILL), 0);
    };
    const RunOutcome outcome = runLive(window, *office);
    EXPECT_EQ(failureOf(outcome), kDied);

    TestWindow again(kExamples, u"После падения");
    const RunOutcome next = runLive(again, *office);
    EXPECT_TRUE(next.succeeded) << next.errorText << next.saveErrorText;
}

TEST_F(StartedOffice, ALauncherThatEndsWithAnErrorIsReportedAtOnce) {
    LiveOfficeOptions failing = options();
    // The program exists, so the office loads and the failure shows only when the run starts it.
    // It exits with status 1, the code quoted in the message.
    failing.launcher = "/bin/false";
    const auto office = liveOffice(failing);
    const auto started = std::chrono::steady_clock::now();
    TestWindow window(kExamples, u"Запуск");
    const RunOutcome outcome = runLive(window, *office);
    EXPECT_EQ(outcome.errorText,
              "Не удалось запустить LibreOffice: программа запуска завершилась (код 1)");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(StartedOffice, AnOfficeThatNeverAnswersIsGivenUpAfterTheBound) {
    LiveOfficeOptions silent = options();
    silent.launcher = kSourceDir + "/tests/calc/silent_office.sh";
    // Appears in the expected message as 1 с, so the two change together.
    silent.startBound = 1s;
    const auto office = liveOffice(silent);
    TestWindow window(kExamples, u"Молчание");
    const RunOutcome outcome = runLive(window, *office);
    EXPECT_EQ(outcome.errorText, "LibreOffice не ответил за 1 с после запуска.");
}

TEST(LiveOfficeLoader, WithoutThePluginThereIsNoLiveOffice) {
    LiveOfficeSetup setup;
    setup.pluginPath = "/nonexistent/verdaxo-calc.so";
    const LiveOfficeLoad load = loadLiveOffice(setup);
    EXPECT_FALSE(load.office);
    EXPECT_EQ(load.whyNot, "Не найден модуль связи с LibreOffice: /nonexistent/verdaxo-calc.so");
}

// The office's connection wrote to the socket of an office that had gone away
// before the connection noticed: the program ended by SIGPIPE, with no message.
TEST(LiveOfficeLoader, AWriteToABrokenConnectionFailsInsteadOfEndingTheProgram) {
    LiveOfficeSetup setup;
    setup.pluginPath = kPlugin;
    // The loaded office is a temporary and is gone after this line, so the protection against
    // SIGPIPE has to outlast it.
    ASSERT_TRUE(loadLiveOffice(setup).office);
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::close(ends[1]);
    // With the other end closed, the write raises SIGPIPE; under the default action the test
    // program would end here and nothing below would be reached.
    EXPECT_EQ(::write(ends[0], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[0]);
}

TEST(LiveOfficeLoader, WithoutTheOfficeThereIsNoLiveOffice) {
    LiveOfficeSetup setup;
    setup.pluginPath = kPlugin;
    // The launcher is looked for while loading, so a missing program shows here and not in the
    // first run.
    setup.options.launcher = "/nonexistent/program/soffice";
    const LiveOfficeLoad load = loadLiveOffice(setup);
    EXPECT_FALSE(load.office);
    EXPECT_EQ(load.whyNot, "LibreOffice не установлен: нет программы /nonexistent/program/soffice");
}

TEST_F(LiveCalc, TheCommandLineLeavesTheDocumentInTheOfficeItConnectsTo) {
    const ScratchFolder scratch;
    // Both command lines get the same title: the script finds the live document by it, and the
    // file is meant to match.
    const std::string title = "Командная строка " + office_->pipe();
    const Finished live = runInSession({VERDAXO_CLI_PATH, "--title", title, "--calc", "--connect",
                                        office_->connection(), "--folder", kExamples});
    EXPECT_EQ(live.exitCode, 0) << live.out;
    EXPECT_EQ(live.out, "");
    const Finished file = runInSession({VERDAXO_CLI_PATH, "--title", title, "--output",
                                        scratch / "cli.xlsx", "--folder", kExamples});
    ASSERT_EQ(file.exitCode, 0) << file.out;
    const Finished compared =
        calcDocument({"compare-run", office_->pipe(), title, scratch / "cli.xlsx"});
    EXPECT_EQ(compared.exitCode, 0) << compared.out;
}

// A file that stops the run: the message, the file, and that the document stays open.
TEST_F(LiveCalc, TheCommandLineSaysThatAPartialDocumentStaysOpen) {
    const std::string title = "Неполная " + office_->pipe();
    const std::string missing = kExamples + "/нет такого.txt";
    const Finished run =
        runInSession({VERDAXO_CLI_PATH, "--title", title, "--calc", "--connect",
                      office_->connection(), kExamples + "/Алексеева_Ксения.txt", missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("verdaxo-cli: File not found.\nverdaxo-cli: Файл с ошибкой: " + missing +
                           "\nverdaxo-cli: Неполная сводка осталась открытой в программе для "
                           "работы с таблицами; она не сохранена.\n"),
              std::string::npos)
        << run.out;
    const Finished note = calcDocument({"dump", office_->pipe(), title, "Сводка"});
    EXPECT_NE(note.out.find("R3C4\t\tСводка неполная: построение остановлено на файле «" + missing +
                            "»: File not found."),
              std::string::npos)
        << note.out;
}

TEST(LiveCalcCommandLine, AConnectionNobodyAnswersFailsWithExitStatusOne) {
    const Finished run = runInSession({VERDAXO_CLI_PATH, "--calc", "--connect",
                                       "pipe,name=" + uniquePipe(), "--folder", kExamples});
    EXPECT_EQ(run.exitCode, 1);
    // Only the end of the message is compared, since the pipe's name differs from run to run.
    EXPECT_NE(run.out.find("на этом соединении никто не отвечает."), std::string::npos) << run.out;
}

}  // namespace
}  // namespace verdaxo::test
