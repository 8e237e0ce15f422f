// The Excel target against the stand-in Excel under Wine: the cells of a run, as the
// in-memory office has them (whose cells the .xlsx target's are), the connection
// (attaching, starting, renewing), the run's own sheet, each fault of a connection,
// and that nothing is saved, closed or quit.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/text.h"
#include "office/excel/excel_office.h"
#include "run/analysis_run.h"
#include "run/error_text.h"
#include "run/result_folder.h"
#include "run/run_and_save.h"
#include "run/run_target.h"
#include "summary/summary_sheet.h"
#include "tests/excel/standin_client.h"
#include "tests/support/memory_office.h"

namespace verdaxo::test {
namespace {

std::string examplesFolder() {
    const std::wstring folder = windowsPath(VERDAXO_SOURCE_DIR "/examples");
    return toUtf8(Text(folder.begin(), folder.end()));
}

// The command line's kind of selection: every entry selected, the heading given.
class FolderSelection : public RunSelection {
  public:
    FolderSelection(std::string folder, std::vector<std::string> entries, Text title)
        : folder_(std::move(folder)), entries_(std::move(entries)), title_(std::move(title)) {}
    Text promptTitle() override { return title_; }
    std::string folderText() const override { return folder_; }
    int itemCount() const override { return static_cast<int>(entries_.size()); }
    std::string itemText(int index) const override { return entries_.at(index); }
    bool itemSelected(int) const override { return true; }
    std::string itemPath(const std::string& folder, int index) const override {
        return folder + "\\" + entries_.at(index);
    }
    void runFinished() override { finished = true; }
    bool finished = false;

  private:
    std::string folder_;
    std::vector<std::string> entries_;
    Text title_;
};

FolderSelection examples(Text title = u"9А профориентация") {
    const std::string folder = examplesFolder();
    return FolderSelection(folder, listResultFiles(folder), std::move(title));
}

// The same run into the in-memory office.
std::unique_ptr<MemoryOffice> expectedRun(FolderSelection selection) {
    auto office = std::make_unique<MemoryOffice>();
    SummarySheet sheet(*office);
    runAnalysis(selection, sheet);
    return office;
}

std::string numberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// What Excel keeps of the summary's local averages: "=СРЗНАЧ(H5:H14)" is
// "=AVERAGE(H5:H14)" in any language.
std::string invariantAverage(const Text& local) {
    const Text prefix = u"=СРЗНАЧ(";
    if (local.rfind(prefix, 0) != 0) return "not an average: " + toUtf8(local);
    return "=AVERAGE(" + toUtf8(local.substr(prefix.size()));
}

// Every cell of `expected` in `actual`, typed alike and formatted alike, and no other.
void expectSameCells(const MemorySheet& expected, const DumpSheet& actual,
                     const std::string& which) {
    int compared = 0;
    for (const auto& [place, cell] : expected.cells()) {
        const auto [row, column] = place;
        SCOPED_TRACE(which + " row " + std::to_string(row) + " column " + std::to_string(column));
        const auto found = actual.cells.find(place);
        switch (cell.kind) {
            case MemoryCell::Kind::Empty:
                EXPECT_EQ(found, actual.cells.end());
                break;
            case MemoryCell::Kind::Number:
                ASSERT_NE(found, actual.cells.end());
                EXPECT_EQ(found->second.kind, "n");
                EXPECT_EQ(found->second.value, numberText(cell.number));
                break;
            case MemoryCell::Kind::Text:
                ASSERT_NE(found, actual.cells.end());
                // Kept as text, whether it needed the apostrophe or not.
                EXPECT_TRUE(found->second.kind == "t" || found->second.kind == "q")
                    << found->second.kind;
                // The examples' texts hold nothing a reader would show otherwise.
                EXPECT_EQ(found->second.value, toUtf8(cell.text));
                break;
            case MemoryCell::Kind::Formula:
                ASSERT_NE(found, actual.cells.end());
                EXPECT_EQ(found->second.kind, "f");
                EXPECT_EQ(found->second.value, invariantAverage(cell.text));
                break;
            case MemoryCell::Kind::InvariantFormula:
                ASSERT_NE(found, actual.cells.end());
                EXPECT_EQ(found->second.kind, "f");
                EXPECT_EQ(found->second.value, toUtf8(cell.text));
                break;
        }
        EXPECT_EQ(actual.formatAt(row, column, "bold").value_or("0"), cell.bold ? "1" : "0");
        EXPECT_EQ(actual.formatAt(row, column, "size"),
                  cell.fontSize ? std::optional<std::string>(std::to_string(*cell.fontSize))
                                : std::nullopt);
        EXPECT_EQ(actual.formatAt(row, column, "halign").value_or("1"),
                  cell.alignment.centred ? "-4108" : "1");
        EXPECT_EQ(actual.formatAt(row, column, "valign").value_or("-4107"),
                  cell.alignment.middle ? "-4108" : "-4107");
        if (cell.alignment.wrapWidth > 0) {
            EXPECT_EQ(actual.formatAt(row, column, "wrap").value_or("0"), "1");
        }
        EXPECT_EQ(actual.formatAt(row, column, "numberformat"),
                  cell.numberFormat.empty()
                      ? std::nullopt
                      : std::optional<std::string>(toUtf8(cell.numberFormat)));
        ++compared;
    }
    for (const auto& [place, cell] : actual.cells) {
        const MemoryCell* wanted = expected.cell(place.first, place.second);
        EXPECT_TRUE(wanted != nullptr && wanted->kind != MemoryCell::Kind::Empty)
            << which << ": a cell nobody wrote at row " << place.first << " column " << place.second
            << ": " << cell.kind << " " << cell.value;
    }
    EXPECT_GT(compared, 0);
}

// The folder of the tests' traces (the user's own is left alone).
std::wstring traceFolderWide() {
    wchar_t temporary[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temporary);
    return std::wstring(temporary) + L"verdaxo-trace";
}

std::string traceFolderPath() {
    const std::wstring path = traceFolderWide() + L"\\excel-trace.txt";
    return toUtf8(Text(path.begin(), path.end()));
}

// The folder, emptied of the last test's trace.
std::string traceFolder() {
    const std::wstring folder = traceFolderWide();
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::DeleteFileW((folder + L"\\excel-trace.txt").c_str());
    return toUtf8(Text(folder.begin(), folder.end()));
}

// A failure's message as the dialog shows it, naming the trace the run left.
std::string tracedMessage(const std::string& message) {
    return message + ".\n\nПоследние обращения программы к Excel записаны в файл " +
           traceFolderPath() +
           "; если ошибка повторится, пришлите этот файл вместе с описанием того, что "
           "происходило.";
}

std::string readTrace() {
    const Text path = fromUtf8(traceFolderPath());
    std::ifstream file(std::filesystem::path(std::wstring(path.begin(), path.end())),
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string rangeText(const CellRange& range) {
    return columnLetters(range.firstColumn) + std::to_string(range.firstRow) + ":" +
           columnLetters(range.lastColumn) + std::to_string(range.lastRow);
}

// `paperSize`: whether the paper size was taken (Excel without a printer refuses it).
void expectSameSheet(const MemorySheet& expected, const DumpSheet& actual, const DumpWorkbook& book,
                     int sheetNumber, const std::string& which, bool paperSize = true) {
    SCOPED_TRACE(which);
    expectSameCells(expected, actual, which);
    EXPECT_EQ(actual.name, toUtf8(expected.sheetName().value_or(u"")));
    for (int column = 1; column <= 30; ++column) {
        const std::optional<int> wanted = expected.columnWidth(column);
        if (!wanted) continue;
        const auto own = actual.widths.find(column);
        EXPECT_EQ(own != actual.widths.end() ? own->second : actual.standardWidth, *wanted)
            << "column " << column;
    }
    for (const int column : expected.wrappedColumns()) {
        EXPECT_EQ(actual.formatAt(1, column, "wrap").value_or("0"), "1") << "column " << column;
        EXPECT_EQ(actual.formatAt(1048576, column, "wrap").value_or("0"), "1")
            << "column " << column;
    }
    const std::string at = "@" + std::to_string(sheetNumber);
    if (expected.frozenTopRows() && *expected.frozenTopRows() > 0) {
        EXPECT_EQ(book.window.at("SplitRow" + at), std::to_string(*expected.frozenTopRows()));
        EXPECT_EQ(book.window.at("FreezePanes" + at), "1");
    }
    if (expected.autoFilter()) {
        EXPECT_EQ(actual.settings.at("AutoFilter"), rangeText(*expected.autoFilter()));
    } else {
        EXPECT_EQ(actual.settings.count("AutoFilter"), 0u);
    }
    if (expected.printLayout()) {
        const PrintLayout& layout = *expected.printLayout();
        const CellRange& area = layout.printArea;
        EXPECT_EQ(actual.settings.at("PageSetup.PrintArea"),
                  "$" + columnLetters(area.firstColumn) + "$" + std::to_string(area.firstRow) +
                      ":$" + columnLetters(area.lastColumn) + "$" + std::to_string(area.lastRow));
        EXPECT_EQ(actual.settings.at("PageSetup.Orientation"), layout.page.landscape ? "2" : "1");
        if (paperSize) {
            EXPECT_EQ(actual.settings.at("PageSetup.PaperSize"), "9");
        } else {
            EXPECT_EQ(actual.settings.count("PageSetup.PaperSize"), 0u);
        }
        EXPECT_EQ(actual.settings.at("PageSetup.FitToPagesWide"),
                  std::to_string(layout.page.pagesWide));
        EXPECT_EQ(actual.settings.at("PageSetup.FitToPagesTall"), "0");
        EXPECT_EQ(actual.settings.at("PageSetup.Zoom"), "0");
        EXPECT_EQ(actual.settings.at("PageSetup.CenterFooter"),
                  toUtf8(layout.page.footerBeforeNumber) + "&P" +
                      toUtf8(layout.page.footerBeforeCount) + "&N");
        if (layout.titleRow > 0) {
            const std::string row = std::to_string(layout.titleRow);
            EXPECT_EQ(actual.settings.at("PageSetup.PrintTitleRows"), "$" + row + ":$" + row);
        }
        for (const int row : layout.pageBreaks) {
            EXPECT_EQ(actual.settings.count("PageBreak." + std::to_string(row)), 1u) << row;
        }
    }
    // Each data bar: its range, its bounds numbers, one solid colour (Excel's colours
    // hold red in their low byte), the value shown or not.
    for (std::size_t i = 0; i < expected.dataBars().size(); ++i) {
        const auto& [range, bar] = expected.dataBars()[i];
        const std::string prefix = "Databar." + std::to_string(i + 1) + ".";
        EXPECT_EQ(actual.settings.at(prefix + "Range"), rangeText(range));
        EXPECT_EQ(actual.settings.at(prefix + "MinPoint.Type"), "0");
        EXPECT_EQ(actual.settings.at(prefix + "MinPoint.Value"), numberText(bar.lowest));
        EXPECT_EQ(actual.settings.at(prefix + "MaxPoint.Type"), "0");
        EXPECT_EQ(actual.settings.at(prefix + "MaxPoint.Value"), numberText(bar.highest));
        EXPECT_EQ(actual.settings.at(prefix + "BarFillType"), "0");
        const int bgr = ((bar.colour & 0xFF) << 16) | (bar.colour & 0xFF00) | (bar.colour >> 16);
        EXPECT_EQ(actual.settings.at(prefix + "BarColor.Color"), std::to_string(bgr));
        EXPECT_EQ(actual.settings.at(prefix + "ShowValue"), bar.valueShown ? "1" : "0");
    }
    EXPECT_EQ(actual.settings.count("Databar." + std::to_string(expected.dataBars().size() + 1) +
                                    ".Range"),
              0u);
    ASSERT_EQ(actual.charts.size(), expected.charts().size());
    for (std::size_t i = 0; i < expected.charts().size(); ++i) {
        const ChartSpec& chart = expected.charts()[i];
        const auto& settings = actual.charts[i];
        EXPECT_EQ(settings.at("ChartTitle.Text"), toUtf8(chart.title));
        EXPECT_EQ(settings.at("ChartType"), chart.kind == ChartSpec::Kind::Pie   ? "5"
                                            : chart.kind == ChartSpec::Kind::Bar ? "57"
                                                                                 : "51");
        if (chart.valueStep > 0) {
            EXPECT_EQ(settings.at("Axis2.MajorUnit"), std::to_string(chart.valueStep));
        } else {
            EXPECT_EQ(settings.count("Axis2.MajorUnit"), 0u);
        }
        const std::size_t shown = chart.kind == ChartSpec::Kind::Pie ? 1 : chart.series.size();
        ASSERT_EQ(i < actual.series.size() ? actual.series[i].size() : 0u, shown);
        const std::string sheet = "='" + toUtf8(chart.dataSheet) + "'!";
        for (std::size_t k = 0; k < shown; ++k) {
            const CellRange& values = chart.series[k].values;
            EXPECT_EQ(actual.series[i][k].at("Values"),
                      sheet + "$" + columnLetters(values.firstColumn) + "$" +
                          std::to_string(values.firstRow) + ":$" +
                          columnLetters(values.lastColumn) + "$" + std::to_string(values.lastRow));
        }
    }
}

class StandIn : public ::testing::Test {
  protected:
    void SetUp() override {
        endStandIn();
        registerStandIn();
    }
    void TearDown() override { endStandIn(); }

  public:
    // Small bounds, so that a fault shows within seconds; the trace in a folder of the
    // tests' own.
    static ExcelOptions quickOptions() {
        ExcelOptions options;
        options.callBound = std::chrono::seconds(4);
        options.busyWindow = std::chrono::seconds(2);
        options.startBound = std::chrono::seconds(30);
        options.traceFolder = traceFolder();
        return options;
    }
    // Rows go a few at a time, so that a fault struck at a row meets the run there.
    static ExcelOptions rowByRowOptions() {
        ExcelOptions options = quickOptions();
        options.maxHeldRows = 2;
        return options;
    }
};

// The examples run into a new Excel office, which lets Excel go; the stand-in's dump.
Dump dumpAfterExamples() {
    FolderSelection selection = examples();
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice(StandIn::quickOptions());
        const RunOutcome outcome = runLive(selection, *excel);
        EXPECT_TRUE(outcome.succeeded) << outcome.errorText;
    }
    return dumpStandIn();
}

TEST_F(StandIn, examples_fill_the_same_workbook_as_every_other_target) {
    const auto expected = expectedRun(examples());
    FolderSelection selection = examples();
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice();
        const RunOutcome outcome = runLive(selection, *excel);
        ASSERT_TRUE(outcome.succeeded) << outcome.errorText << outcome.saveErrorText;
    }
    const Dump dump = dumpStandIn();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const DumpWorkbook& book = dump.workbooks[0];
    const MemoryWorkbook& wanted = expected->lastWorkbook();
    ASSERT_EQ(static_cast<int>(book.sheets.size()), wanted.sheetCount());
    for (int i = 0; i < wanted.sheetCount(); ++i) {
        expectSameSheet(wanted.sheet(i), book.sheets[i], book, i + 1,
                        "sheet " + std::to_string(i + 1));
    }
    // The summary stays the sheet shown; the properties are the document's.
    EXPECT_EQ(book.activeSheet, 1);
    const DocumentProperties& properties = *wanted.firstSheet().documentProperties();
    EXPECT_EQ(book.properties.at("Title.Value"), toUtf8(properties.title));
    EXPECT_EQ(book.properties.at("Subject.Value"), toUtf8(properties.subject));
    EXPECT_EQ(book.properties.at("Author.Value"), toUtf8(properties.author));
}

// A file that stops the run: the workbook stays open laid out as a finished one (the
// columns at their lower bounds) and says under its heading that it is incomplete.
TEST_F(StandIn, a_file_that_stops_the_run_leaves_a_workbook_that_says_so) {
    const auto failing = [] {
        std::vector<std::string> entries = listResultFiles(examplesFolder());
        entries.resize(3);
        entries.push_back("нет такого.txt");
        return FolderSelection(examplesFolder(), entries, u"9А профориентация");
    };
    MemoryOffice expected;
    {
        SummarySheet sheet(expected);
        FolderSelection selection = failing();
        EXPECT_THROW(runAnalysis(selection, sheet), Failure);
    }
    FolderSelection selection = failing();
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice();
        const RunOutcome outcome = runLive(selection, *excel);
        // The system's wording first; Windows explains it on the lines below.
        EXPECT_EQ(outcome.errorText.substr(0, outcome.errorText.find('\n')), "File not found.");
        EXPECT_TRUE(outcome.partialLeftOpen);
    }
    const Dump dump = dumpStandIn();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const DumpWorkbook& book = dump.workbooks[0];
    ASSERT_EQ(book.sheets.size(), 1u) << "no statistics of a run cut short";
    expectSameSheet(expected.lastWorkbook().firstSheet(), book.sheets[0], book, 1, "summary");
    const DumpSheet& summary = book.sheets[0];
    ASSERT_EQ(summary.cells.count({3, 4}), 1u);
    EXPECT_EQ(summary.cells.at({3, 4}).value,
              "Сводка неполная: построение остановлено на файле «нет такого.txt»: File not "
              "found.");
    EXPECT_EQ(summary.formatAt(3, 4, "bold").value_or("0"), "1");
    for (const auto& [column, width] :
         std::vector<std::pair<int, double>>{{1, 15}, {5, 16}, {8, 19}, {10, 23}, {13, 60}}) {
        const auto own = summary.widths.find(column);
        EXPECT_EQ(own != summary.widths.end() ? own->second : summary.standardWidth, width)
            << "column " << column;
    }
}

// The statistics sheet's charts hold their own series, as the other targets' do, where
// Excel plots the selected cells into a new chart, and where it reads reference texts
// in R1C1 style (the series take their data as ranges).
struct ChartCase {
    const char* name;
    const wchar_t* variable;  // the stand-in's way, set
};

void PrintTo(const ChartCase& chart, std::ostream* out) { *out << chart.name; }

class Charts : public StandIn, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(Charts, hold_their_own_series) {
    const ScopedVariable way(GetParam().variable, L"1");
    const auto expected = expectedRun(examples());
    const Dump dump = dumpAfterExamples();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const MemoryWorkbook& wanted = expected->lastWorkbook();
    ASSERT_EQ(static_cast<int>(dump.workbooks[0].sheets.size()), wanted.sheetCount());
    expectSameSheet(wanted.sheet(1), dump.workbooks[0].sheets[1], dump.workbooks[0], 2,
                    "statistics");
}

INSTANTIATE_TEST_SUITE_P(
    ExcelCharts, Charts,
    ::testing::Values(ChartCase{"when_excel_plots_the_selection_into_a_new_one",
                                L"VERDAXO_STANDIN_PLOT_SELECTION"},
                      ChartCase{"when_excel_reads_references_in_r1c1", L"VERDAXO_STANDIN_R1C1"}),
    [](const ::testing::TestParamInfo<ChartCase>& info) { return std::string(info.param.name); });

// Without a printer Excel refuses the paper size and PrintCommunication: every other
// setting, of the page and of the sheet, is there.
TEST_F(StandIn, without_a_printer_the_summary_is_whole_and_only_the_paper_size_is_missing) {
    const ScopedVariable noPrinter(L"VERDAXO_STANDIN_NO_PRINTER", L"1");
    const auto expected = expectedRun(examples());
    FolderSelection selection = examples();
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice();
        const RunOutcome outcome = runLive(selection, *excel);
        ASSERT_TRUE(outcome.succeeded) << outcome.errorText;
    }
    const Dump dump = dumpStandIn();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const DumpWorkbook& book = dump.workbooks[0];
    const MemoryWorkbook& wanted = expected->lastWorkbook();
    ASSERT_EQ(static_cast<int>(book.sheets.size()), wanted.sheetCount());
    for (int i = 0; i < wanted.sheetCount(); ++i) {
        expectSameSheet(wanted.sheet(i), book.sheets[i], book, i + 1,
                        "sheet " + std::to_string(i + 1), false);
    }
    EXPECT_TRUE(dump.printCommunication) << "the user's Excel is left talking to printers";
}

TEST_F(StandIn, a_run_starts_excel_when_none_runs_and_leaves_it_open_visible_and_unsaved) {
    FolderSelection selection = examples();
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice();
        ASSERT_TRUE(runLive(selection, *excel).succeeded);
    }
    // The program has let Excel go: it runs on, with the workbook.
    const Dump dump = dumpStandIn();
    EXPECT_TRUE(dump.startedByCom);
    EXPECT_TRUE(dump.visible);
    EXPECT_TRUE(dump.userControl) << "a started Excel quits with the workbook when let go";
    EXPECT_TRUE(dump.calls.empty()) << dump.calls.front();  // no Save, SaveAs, Close or Quit
    ASSERT_EQ(dump.workbooks.size(), 1u);
    EXPECT_FALSE(dump.workbooks[0].sheets[0].cells.empty());
}

TEST_F(StandIn, a_run_attaches_to_the_running_excel_whose_other_workbooks_get_no_cell) {
    const HANDLE running = startStandIn();
    const DWORD process = ::GetProcessId(running);
    FolderSelection selection = examples();
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice();
        ASSERT_TRUE(runLive(selection, *excel).succeeded);
    }
    const Dump dump = dumpStandIn();
    ::CloseHandle(running);
    EXPECT_EQ(dump.process, process);
    EXPECT_FALSE(dump.startedByCom);
    ASSERT_EQ(dump.workbooks.size(), 2u);
    EXPECT_TRUE(dump.workbooks[0].sheets[0].cells.empty());
    EXPECT_FALSE(dump.workbooks[1].sheets[0].cells.empty());
}

TEST_F(StandIn, the_runs_sheet_gets_every_cell_when_the_user_activates_another_workbook) {
    const ScopedVariable activate(L"VERDAXO_STANDIN_ACTIVATE_ROW", L"8");
    const auto expected = expectedRun(examples());
    FolderSelection selection = examples();
    {
        ExcelOptions options;
        options.maxHeldRows = 2;  // rows go a few at a time, so the user comes between them
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice(options);
        ASSERT_TRUE(runLive(selection, *excel).succeeded);
    }
    const Dump dump = dumpStandIn();
    ASSERT_EQ(dump.workbooks.size(), 2u);
    EXPECT_TRUE(dump.workbooks[1].sheets[0].cells.empty());
    const MemoryWorkbook& wanted = expected->lastWorkbook();
    ASSERT_EQ(static_cast<int>(dump.workbooks[0].sheets.size()), wanted.sheetCount());
    expectSameCells(wanted.firstSheet(), dump.workbooks[0].sheets[0], "summary");
}

TEST_F(StandIn, the_next_run_connects_anew_after_excel_went_away) {
    const std::unique_ptr<LiveOffice> excel = makeExcelOffice(quickOptions());
    {
        FolderSelection selection = examples();
        ASSERT_TRUE(runLive(selection, *excel).succeeded);
    }
    endStandIn();
    FolderSelection selection = examples();
    const RunOutcome outcome = runLive(selection, *excel);
    EXPECT_TRUE(outcome.succeeded) << outcome.errorText;
    const Dump dump = dumpStandIn();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    EXPECT_FALSE(dump.workbooks[0].sheets[0].cells.empty());
}

TEST_F(StandIn, without_excel_installed_there_is_none_to_fill) {
    unregisterStandIn();
    EXPECT_FALSE(excelInstalled());
    FolderSelection selection = examples();
    const std::unique_ptr<LiveOffice> excel = makeExcelOffice(quickOptions());
    const RunOutcome outcome = runLive(selection, *excel);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.errorText, "Excel не установлен.");
    registerStandIn();
    EXPECT_TRUE(excelInstalled());
}

TEST_F(StandIn, a_file_that_fails_mid_row_leaves_exactly_the_cells_before_the_failure) {
    const std::wstring fixtures = windowsPath(VERDAXO_SOURCE_DIR "/tests/cli/fixtures");
    // The third file's sixth value is no integer: its row stops after five cells.
    FolderSelection selection(
        toUtf8(Text(fixtures.begin(), fixtures.end())),
        {"pupil-1.txt", "pupil-2.txt", "score-with-trailing-space.txt", "pupil-3.txt"},
        u"Сбой в строке");
    ExcelOptions options = quickOptions();
    // Every cell held to the end: only the last send can bring the row's first cells.
    options.sendInterval = std::chrono::milliseconds::max();
    options.maxHeldRows = 1000;
    const std::unique_ptr<LiveOffice> excel = makeExcelOffice(options);
    const RunOutcome outcome = runLive(selection, *excel);
    EXPECT_EQ(outcome.errorText, "' 15 ' is not a valid integer value.");
    EXPECT_EQ(outcome.saveErrorText, "");

    const Dump dump = dumpStandIn();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const DumpSheet& summary = dump.workbooks[0].sheets[0];
    std::map<int, std::vector<std::string>> rows;
    for (const auto& [place, cell] : summary.cells) {
        if (place.first >= 5) rows[place.first].push_back(cell.value);
    }
    EXPECT_EQ(rows[5].size(), 13u);
    EXPECT_EQ(rows[6].size(), 13u);
    EXPECT_EQ(rows[7], (std::vector<std::string>{"9Б", "Кузнецова", "Ольга", "Игоревна", "право"}));
    EXPECT_EQ(rows.count(8), 0u);
}

// A run that fails at its eighth file, which has gone: the in-memory office's cells of
// it (those of the .xlsx target's partial workbook) and the run's message.
struct FailedRun {
    std::unique_ptr<MemoryOffice> office;
    std::string message;
};

FolderSelection failingExamples(Text title) {
    const std::string folder = examplesFolder();
    std::vector<std::string> entries = listResultFiles(folder);
    entries.insert(entries.begin() + 7, "Нет_такого.txt");
    return FolderSelection(folder, std::move(entries), std::move(title));
}

FailedRun expectedFailedRun(FolderSelection selection) {
    FailedRun run{std::make_unique<MemoryOffice>(), ""};
    SummarySheet sheet(*run.office);
    try {
        runAnalysis(selection, sheet);
    } catch (const std::exception& failure) {
        run.message = failure.what();
    }
    return run;
}

// A failed run leaves in Excel exactly the cells the .xlsx target's partial workbook has;
// the next run on the same connection fills a new workbook whole, and the failed one
// keeps what it had.
TEST_F(StandIn, a_failed_run_leaves_the_cells_of_the_partial_file_and_the_next_run_goes_on) {
    const FailedRun expectedFailure = expectedFailedRun(failingExamples(u"Сбой"));
    ASSERT_EQ(expectedFailure.message.substr(0, expectedFailure.message.find('\n')),
              "File not found.");
    const auto expected = expectedRun(examples(u"После сбоя"));
    const std::unique_ptr<LiveOffice> excel = makeExcelOffice(quickOptions());

    FolderSelection failing = failingExamples(u"Сбой");
    const RunOutcome failed = runLive(failing, *excel);
    EXPECT_FALSE(failed.succeeded);
    EXPECT_EQ(failed.errorText, errorDialogText(expectedFailure.message));
    EXPECT_FALSE(failing.finished) << "the window stays after a failed run";
    const MemoryWorkbook& partial = expectedFailure.office->lastWorkbook();
    DWORD process = 0;
    {
        const Dump dump = dumpStandIn();
        process = dump.process;
        ASSERT_EQ(dump.workbooks.size(), 1u);
        ASSERT_EQ(static_cast<int>(dump.workbooks[0].sheets.size()), partial.sheetCount());
        expectSameCells(partial.firstSheet(), dump.workbooks[0].sheets[0], "failed run");
    }

    FolderSelection next = examples(u"После сбоя");
    const RunOutcome succeeded = runLive(next, *excel);
    ASSERT_TRUE(succeeded.succeeded) << succeeded.errorText << succeeded.saveErrorText;
    const Dump dump = dumpStandIn();
    EXPECT_EQ(dump.process, process) << "the same Excel";
    ASSERT_EQ(dump.workbooks.size(), 2u) << "a new workbook of the same Excel";
    expectSameCells(partial.firstSheet(), dump.workbooks[0].sheets[0], "failed run, afterwards");
    const MemoryWorkbook& wanted = expected->lastWorkbook();
    ASSERT_EQ(static_cast<int>(dump.workbooks[1].sheets.size()), wanted.sheetCount());
    for (int i = 0; i < wanted.sheetCount(); ++i) {
        expectSameSheet(wanted.sheet(i), dump.workbooks[1].sheets[i], dump.workbooks[1], i + 1,
                        "next run, sheet " + std::to_string(i + 1));
    }
}

// Excel fails in the legend (rows 23 to 38 below the examples' 14 rows): the column
// widths and the averages row, written before it, stay in the sheet with the data.
TEST_F(StandIn, a_fault_in_the_footer_keeps_the_footer_cells_written_before_it) {
    const ScopedVariable kind(L"VERDAXO_STANDIN_FAULT", L"exception");
    const ScopedVariable row(L"VERDAXO_STANDIN_FAULT_ROW", L"30");
    const auto expected = expectedRun(examples());
    const std::unique_ptr<LiveOffice> excel = makeExcelOffice(rowByRowOptions());
    FolderSelection selection = examples();
    const RunOutcome outcome = runLive(selection, *excel);
    EXPECT_EQ(outcome.errorText, tracedMessage("Лист защищён: изменять его ячейки нельзя"));
    const Dump dump = dumpStandIn();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const DumpSheet& summary = dump.workbooks[0].sheets[0];
    const MemorySheet& wanted = expected->lastWorkbook().firstSheet();
    for (const auto& [place, cell] : wanted.cells()) {
        const auto [r, c] = place;
        if (r >= 23 || cell.kind == MemoryCell::Kind::Empty) continue;
        SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
        ASSERT_EQ(summary.cells.count(place), 1u);
    }
    EXPECT_EQ(summary.cells.at({21, 1}).value, "Средние значения:");
    EXPECT_EQ(summary.cells.at({21, 8}).value, "=AVERAGE(H5:H18)");
    EXPECT_EQ(summary.widths.count(13), 1u) << "the widths came first";
    EXPECT_EQ(summary.cells.count({38, 3}), 0u) << "nothing after the fault";
}

// A fault of Excel's in the middle of a run, struck at the first write reaching a row.
struct FaultCase {
    const char* name;
    const wchar_t* fault;
    std::string message;  // the run's message, before the trace's; empty: it succeeds
    bool dumpedByFault;   // the stand-in is gone: its cells are in the dump it left
    std::string traced;   // what the trace's last call says
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

const char kBusy[] =
    "Excel занят: в нём редактируется ячейка или открыто окно диалога. Завершите ввод в Excel и "
    "попробуйте снова";

// The text of a cell the in-memory run wrote, when it is a text.
std::optional<std::string> wantedCellText(const MemoryOffice& office, int row, int column) {
    const MemoryCell* cell = office.lastWorkbook().firstSheet().cell(row, column);
    if (cell == nullptr || cell->kind != MemoryCell::Kind::Text) return std::nullopt;
    return toUtf8(cell->text);
}

class Faults : public StandIn, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, end_the_run_with_their_message_and_keep_the_cells_written) {
    const FaultCase& fault = GetParam();
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring dumpPath = std::wstring(folder) + L"verdaxo-standin-fault.txt";
    ::DeleteFileW(dumpPath.c_str());
    const ScopedVariable kind(L"VERDAXO_STANDIN_FAULT", fault.fault);
    const ScopedVariable row(L"VERDAXO_STANDIN_FAULT_ROW", L"9");
    const ScopedVariable dumped(L"VERDAXO_STANDIN_DUMP", dumpPath);
    const auto expected = expectedRun(examples());

    const std::unique_ptr<LiveOffice> excel = makeExcelOffice(rowByRowOptions());
    FolderSelection selection = examples();
    const RunOutcome outcome = runLive(selection, *excel);
    EXPECT_EQ(outcome.errorText, fault.message.empty() ? "" : tracedMessage(fault.message));
    EXPECT_EQ(outcome.saveErrorText, "");
    EXPECT_EQ(outcome.succeeded, fault.message.empty());
    const std::string trace = readTrace();
    if (fault.message.empty()) {
        EXPECT_EQ(trace, "") << "a run that succeeded leaves no trace";
    } else {
        // The failing call, by member and kinds; not one value of a pupil's.
        EXPECT_NE(trace.find(fault.traced), std::string::npos) << trace;
        for (int r = 5; wantedCellText(*expected, r, 2); ++r) {
            EXPECT_EQ(trace.find(*wantedCellText(*expected, r, 2)), std::string::npos) << r;
        }
    }

    Dump dump;
    if (fault.dumpedByFault) {
        dump = readDump(dumpPath);
        awaitStandIn(dump.process);
    } else {
        dump = dumpStandIn();
    }
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const DumpSheet& summary = dump.workbooks[0].sheets[0];
    const MemorySheet& wanted = expected->lastWorkbook().firstSheet();
    if (fault.message.empty()) {
        expectSameCells(wanted, summary, "summary");
        return;
    }
    // Rows 5 to 7 went whole before the fault (row 8 went as far as it was read).
    for (int r = 4; r <= 7; ++r) {
        for (int c = 1; c <= 13; ++c) {
            const MemoryCell* cell = wanted.cell(r, c);
            if (cell == nullptr || cell->kind == MemoryCell::Kind::Empty) continue;
            ASSERT_EQ(summary.cells.count({r, c}), 1u) << "row " << r << " column " << c;
        }
    }
    EXPECT_EQ(summary.cells.count({2, 4}), 1u);
    EXPECT_EQ(summary.cells.count({9, 1}), 0u);

    // The next run goes to a new workbook of an Excel that answers.
    endStandIn();
    ::SetEnvironmentVariableW(L"VERDAXO_STANDIN_FAULT", nullptr);
    FolderSelection again = examples();
    const RunOutcome next = runLive(again, *excel);
    EXPECT_TRUE(next.succeeded) << next.errorText;
}

INSTANTIATE_TEST_SUITE_P(
    ExcelFaults, Faults,
    ::testing::Values(
        FaultCase{"busy", L"busy", kBusy, false, "Range.Value2 put (ARRAY 2x13) -> 80010001"},
        FaultCase{"busy_briefly", L"busy-briefly", "", false, ""},
        // The user in a cell: Excel raises VBA_E_IGNORE instead of rejecting the call.
        FaultCase{"ignored", L"ignore", kBusy, false,
                  "Range.Value2 put (ARRAY 2x13) -> 80020009 error 800ac472"},
        FaultCase{"ignored_briefly", L"ignore-briefly", "", false, ""},
        // Three busy spells of 1.5 s in one step (a chart's), longer than the call bound
        // together: a busy Excel, not a hung one.
        FaultCase{"busy_spells_in_one_step", L"busy-spells", "", false, ""},
        FaultCase{"gone", L"die",
                  "Связь с Excel потеряна: программа закрыта или завершилась аварийно", true,
                  "Range.Value2 put (ARRAY "},
        FaultCase{"hung", L"hang",
                  "Excel не отвечает; связь с ним прервана, построение сводки остановлено", true,
                  "Range.Value2 put (ARRAY 2x13) -> no answer"},
        FaultCase{"described", L"exception", "Лист защищён: изменять его ячейки нельзя", false,
                  "Range.Value2 put (ARRAY 2x13) -> 80020009 error 800a03ec \"Лист защищён: "
                  "изменять его ячейки нельзя\""},
        FaultCase{"undescribed", L"exception-bare", "OLE error 800a03ec", false,
                  "Range.Value2 put (ARRAY 2x13) -> 80020009 error 800a03ec"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo::test

namespace verdaxo::test {
namespace {

// Texts that Excel would read as formulas, numbers, dates or truth values arrive as
// the texts they are; a text of plain letters arrives without an apostrophe.
TEST_F(StandIn, texts_stay_the_texts_they_are) {
    const std::vector<Text> texts = {u"=1+1", u"1e5",  u"50%",      u"1/2", u"10:30",
                                     u"TRUE", u"ложь", u"'кавычка", u"-",   u"+7 школа",
                                     u"#N/A", u"9А",   u"Иванов"};
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice();
        excel->show();
        OfficeSheet& sheet = excel->addWorkbook();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            sheet.setCellInput(static_cast<int>(i) + 1, 1, texts[i]);
        }
        excel->finishWorkbook();
    }
    const Dump dump = dumpStandIn();
    const DumpSheet& sheet = dump.workbooks.at(0).sheets.at(0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto found = sheet.cells.find({static_cast<int>(i) + 1, 1});
        ASSERT_NE(found, sheet.cells.end()) << toUtf8(texts[i]);
        EXPECT_EQ(found->second.value, toUtf8(texts[i]));
        EXPECT_EQ(found->second.kind, texts[i] == u"Иванов" ? "t" : "q") << toUtf8(texts[i]);
    }
}

// A text at the cell's limit that needs the apostrophe reaches Excel within the limit,
// shortened as a longer text is.
TEST_F(StandIn, a_text_at_the_cells_limit_is_kept_within_it_with_its_apostrophe) {
    Text atLimit(32767, u'ж');
    atLimit[0] = u'9';
    {
        const std::unique_ptr<LiveOffice> excel = makeExcelOffice(quickOptions());
        excel->show();
        OfficeSheet& sheet = excel->addWorkbook();
        sheet.setCellInput(1, 1, atLimit);
        excel->finishWorkbook();
    }
    const Dump dump = dumpStandIn();
    const auto found = dump.workbooks.at(0).sheets.at(0).cells.find({1, 1});
    ASSERT_NE(found, dump.workbooks.at(0).sheets.at(0).cells.end());
    EXPECT_EQ(found->second.kind, "q");
    EXPECT_EQ(found->second.value, toUtf8(atLimit.substr(0, 32765) + u"…"));
}

// Whatever the user's SheetsInNewWorkbook, the workbook holds the summary's own sheets.
TEST_F(StandIn, a_new_workbook_has_only_the_summarys_sheets_whatever_excels_setting) {
    const ScopedVariable sheets(L"VERDAXO_STANDIN_SHEETS_IN_NEW_WORKBOOK", L"3");
    const auto expected = expectedRun(examples());
    const Dump dump = dumpAfterExamples();
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const MemoryWorkbook& wanted = expected->lastWorkbook();
    ASSERT_EQ(static_cast<int>(dump.workbooks[0].sheets.size()), wanted.sheetCount());
    for (int i = 0; i < wanted.sheetCount(); ++i) {
        EXPECT_EQ(dump.workbooks[0].sheets[i].name,
                  toUtf8(wanted.sheet(i).sheetName().value_or(u"")));
    }
}

// The footer sets every width, then fits the rows once where a text wraps: a fit takes
// Excel seconds on a large class.
TEST_F(StandIn, rows_are_fitted_once_a_sheet_after_every_width_is_set) {
    const ScopedVariable slow(L"VERDAXO_STANDIN_SLOW_AUTOFIT", L"300");
    const auto expected = expectedRun(examples());
    const Dump dump = dumpAfterExamples();
    EXPECT_EQ(dump.autoFits, 2) << "one fit for each sheet";
    // The summary's: from the header row, whose titles wrap, to the last recommended fields.
    const MemorySheet& summary = expected->lastWorkbook().firstSheet();
    int lastWrapped = 0;
    for (const auto& [place, cell] : summary.cells()) {
        if (place.second == 13 && cell.kind == MemoryCell::Kind::Text) {
            lastWrapped = std::max(lastWrapped, place.first);
        }
    }
    EXPECT_EQ(dump.workbooks.at(0).sheets.at(0).settings.at("AutoFit"),
              "4:" + std::to_string(lastWrapped));
}

// An Excel that is slow to start is awaited while the front keeps drawing, and comes
// forward once shown: it may be a second one beside the user's own.
TEST_F(StandIn, a_slow_start_is_awaited_while_the_window_draws_and_excel_comes_forward) {
    const ScopedVariable slow(L"VERDAXO_STANDIN_SLOW_START", L"2500");
    int drawn = 0;
    TargetRequest request;
    request.office = OfficeChoice::LiveOnly;
    request.liveProgram = LiveProgram::OfTheSystem;
    request.live.options.whileWaiting = [&drawn] { ++drawn; };
    const TargetChoice choice = chooseRunTarget(std::move(request));
    ASSERT_NE(choice.target, nullptr) << choice.whyNot;
    FolderSelection selection = examples();
    const RunOutcome outcome = choice.target->run(selection);
    EXPECT_TRUE(outcome.succeeded) << outcome.errorText;
    EXPECT_GE(drawn, 10) << "the window drew " << drawn << " times in 2.5 s";
    const Dump dump = dumpStandIn();
    EXPECT_TRUE(dump.startedByCom);
    EXPECT_TRUE(dump.windowAsked) << "a started Excel is brought forward";
}

TEST_F(StandIn, the_users_running_excel_is_not_pulled_forward) {
    const HANDLE running = startStandIn();
    const Dump dump = dumpAfterExamples();
    ::CloseHandle(running);
    EXPECT_FALSE(dump.startedByCom);
    EXPECT_FALSE(dump.windowAsked);
}

// Excel busy when the run starts: a cell being edited in the running Excel, or an Excel
// just started and still loading. A short spell is waited for; a long one ends the run
// with the message that fits.
struct StartCase {
    const char* name;
    bool running;         // the user's Excel runs; else the run starts one
    const wchar_t* busy;  // VERDAXO_STANDIN_BUSY_AT_START
    std::string message;  // before the trace's; empty: the run succeeds
};

void PrintTo(const StartCase& start, std::ostream* out) { *out << start.name; }

class BusyAtStart : public StandIn, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BusyAtStart, is_waited_for_or_told_in_words) {
    const StartCase& start = GetParam();
    const ScopedVariable busy(L"VERDAXO_STANDIN_BUSY_AT_START", start.busy);
    const HANDLE running = start.running ? startStandIn() : nullptr;
    ExcelOptions options = quickOptions();
    options.busyWindow = std::chrono::seconds(6);
    const std::unique_ptr<LiveOffice> excel = makeExcelOffice(options);
    FolderSelection selection = examples();
    const RunOutcome outcome = runLive(selection, *excel);
    if (running != nullptr) ::CloseHandle(running);
    if (start.message.empty()) {
        EXPECT_TRUE(outcome.succeeded) << outcome.errorText;
        const Dump dump = dumpStandIn();
        ASSERT_EQ(dump.workbooks.size(), start.running ? 2u : 1u);
        EXPECT_FALSE(dump.workbooks.back().sheets[0].cells.empty());
    } else {
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.errorText, tracedMessage(start.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ExcelStarts, BusyAtStart,
    ::testing::Values(
        StartCase{"running_rejecting_briefly", true, L"reject:2500", ""},
        StartCase{"running_ignoring_briefly", true, L"ignore:2500", ""},
        StartCase{"started_rejecting_briefly", false, L"reject:2500", ""},
        StartCase{"started_ignoring_briefly", false, L"ignore:2500", ""},
        StartCase{"running_busy_for_good", true, L"reject:forever", kBusy},
        StartCase{"started_busy_for_good", false, L"ignore:forever",
                  "Excel не отвечает: он запущен, но ещё не готов принимать команды (загружается "
                  "или ждёт ответа в своём окне). Дождитесь, пока Excel откроется полностью, и "
                  "попробуйте снова"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The command line's --excel fills a new workbook, as a run into the in-memory office.
TEST_F(StandIn, the_command_line_fills_a_new_workbook_and_leaves_it_open) {
    const auto expected = expectedRun(examples(u"9А профориентация"));
    std::wstring command = L"\"" + windowsPath(VERDAXO_CLI) +
                           L"\" --excel --title \"9А профориентация\" --folder \"" +
                           windowsPath(VERDAXO_SOURCE_DIR "/examples") + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    ASSERT_EQ(::WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    EXPECT_EQ(status, 0u);
    const Dump dump = dumpStandIn();
    EXPECT_TRUE(dump.calls.empty());
    ASSERT_EQ(dump.workbooks.size(), 1u);
    const MemoryWorkbook& wanted = expected->lastWorkbook();
    ASSERT_EQ(static_cast<int>(dump.workbooks[0].sheets.size()), wanted.sheetCount());
    for (int i = 0; i < wanted.sheetCount(); ++i) {
        expectSameCells(wanted.sheet(i), dump.workbooks[0].sheets[i],
                        "sheet " + std::to_string(i + 1));
    }
}

// A window's target: Excel where it is installed; where it is not, the .xlsx workbook,
// without a word.
TEST_F(StandIn, a_window_fills_excel_where_installed_and_writes_the_file_where_not) {
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring wideWorkbook = std::wstring(folder) + L"verdaxo-fallback.xlsx";
    ::DeleteFileW(wideWorkbook.c_str());
    const std::string workbook = toUtf8(Text(wideWorkbook.begin(), wideWorkbook.end()));
    const auto windowsRequest = [&] {
        TargetRequest request;
        request.office = OfficeChoice::LiveElseFile;
        request.workbookPath = [workbook] { return workbook; };
        request.saving = WorkbookSaving::NewFile;
        return request;
    };
    EXPECT_TRUE(chooseRunTarget(windowsRequest()).target->isLive());

    unregisterStandIn();
    const TargetChoice choice = chooseRunTarget(windowsRequest());
    ASSERT_NE(choice.target, nullptr);
    EXPECT_FALSE(choice.target->isLive());
    EXPECT_EQ(choice.whyNot, "");
    FolderSelection selection = examples();
    const RunOutcome outcome = choice.target->run(selection);
    EXPECT_TRUE(outcome.succeeded) << outcome.errorText << outcome.saveErrorText;
    ASSERT_TRUE(outcome.savedPath.has_value());
    const Text saved = fromUtf8(*outcome.savedPath);
    const std::wstring savedPath(saved.begin(), saved.end());
    EXPECT_NE(::GetFileAttributesW(savedPath.c_str()), INVALID_FILE_ATTRIBUTES);

    // The command line's --excel says why there is none.
    TargetRequest excelOnly;
    excelOnly.office = OfficeChoice::LiveOnly;
    excelOnly.liveProgram = LiveProgram::Excel;
    const TargetChoice none = chooseRunTarget(std::move(excelOnly));
    EXPECT_EQ(none.target, nullptr);
    EXPECT_EQ(none.whyNot, "Excel не установлен");
    ::DeleteFileW(savedPath.c_str());
}

}  // namespace
}  // namespace verdaxo::test
