// Runs into the in-memory office: what a failed run leaves, and a run after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "core/failure.h"
#include "run/analysis_run.h"
#include "run_fakes.h"
#include "summary/summary_sheet.h"
#include "test_files.h"
#include "tests/support/memory_office.h"

namespace verdaxo::test {
namespace {

// What every touched cell shows, with its bold face, for comparing whole sheets.
std::map<std::pair<int, int>, std::pair<Text, bool>> shownCells(const MemorySheet& sheet) {
    std::map<std::pair<int, int>, std::pair<Text, bool>> shown;
    // Untouched cells have no entry, so two equal maps also show that no cell was added or
    // removed, not just that the texts agree.
    for (const auto& [at, cell] : sheet.cells()) {
        shown[at] = {sheet.textAt(at.first, at.second), cell.bold};
    }
    return shown;
}

TEST(RunAfterAFailedRun, StartsANewWorkbookFromRow5AndLeavesTheFirstAsItWas) {
    ScratchFolder folder;
    folder.write("good.txt", resultFileBytes({.surname = "АНИСИМОВ"}));
    folder.write("bad.txt", resultFileBytes({.firstScore = "пять"}));
    folder.write("next.txt", resultFileBytes({.surname = "БЕЛОВА"}));
    MemoryOffice office;
    CallLog log;

    FakeSelection first(log, folder.path(), {{"good.txt"}, {"bad.txt"}}, u"Первый");
    SummarySheet firstSheet(office);
    EXPECT_THROW(runAnalysis(first, firstSheet), IntegerConversionError);
    // A copy taken before the second run, because lastSheet() refers to another workbook once that
    // run has added its own.
    const auto failedWorkbook = shownCells(office.lastSheet());

    FakeSelection second(log, folder.path(), {{"next.txt"}}, u"Второй");
    // The second run gets a new SummarySheet over the same office, so the rows count from 5 again
    // while both workbooks stay available for comparison.
    SummarySheet secondSheet(office);
    runAnalysis(second, secondSheet);

    ASSERT_EQ(office.workbookCount(), 2);
    EXPECT_EQ(shownCells(office.workbook(0).firstSheet()), failedWorkbook);
    const MemorySheet& firstResult = office.workbook(0).firstSheet();
    EXPECT_EQ(firstResult.textAt(5, 2), u"Анисимов");
    // The bad file gets as far as column 5. Its first score belongs in column 6 and does not
    // convert, so that cell is never touched.
    EXPECT_EQ(firstResult.textAt(6, 5), u"информатика");
    EXPECT_EQ(firstResult.cell(6, 6), nullptr);
    EXPECT_EQ(firstResult.cell(8, 1), nullptr) << "no footer in the failed run";
    EXPECT_EQ(firstResult.columnWidth(13), 60) << "the starting widths";

    const MemorySheet& secondResult = office.lastSheet();
    EXPECT_EQ(secondResult.textAt(2, 4), u"Второй");
    EXPECT_EQ(secondResult.textAt(5, 2), u"Белова");
    EXPECT_EQ(secondResult.cell(6, 1), nullptr);
    // The only pupil is in row 5, and the label of the averages comes in row 8, with nothing in
    // column 1 of row 6.
    EXPECT_EQ(secondResult.textAt(8, 1), u"Средние значения:");

    // Only the finished run has its statistics, of its own pupil.
    EXPECT_EQ(office.workbook(0).sheetCount(), 1);
    // An assertion, because sheet(1) below needs the second sheet to exist.
    ASSERT_EQ(office.workbook(1).sheetCount(), 2);
    const MemorySheet& statistics = office.workbook(1).sheet(1);
    EXPECT_EQ(statistics.sheetName(), Text(u"Статистика"));
    EXPECT_EQ(statistics.textAt(3, 2), u"1");
    EXPECT_FALSE(statistics.charts().empty());
}

// A run without pupils still gets its statistics sheet, filled with zeros, but no charts, as there
// is nothing to draw.
TEST(RunWithNoFileSelected, WritesStatisticsOfZeroPupilsWithoutCharts) {
    ScratchFolder folder;
    folder.write("a.txt", resultFileBytes());
    MemoryOffice office;
    CallLog log;
    FakeSelection window(log, folder.path(), {{"a.txt", false}});
    SummarySheet sheet(office);
    runAnalysis(window, sheet);

    const MemorySheet* statistics = office.lastWorkbook().sheetNamed(u"Статистика");
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->charts().empty());
    EXPECT_EQ(statistics->textAt(3, 2), u"0");
    // Counts the number cells so that missing ones are noticed too: checking each for zero would
    // also pass on a sheet without any. The expected sum is 1 + 6 + 4 + 5 + 1 = 17.
    int counts = 0;
    for (const auto& [at, cell] : statistics->cells()) {
        if (cell.kind == MemoryCell::Kind::Number) {
            EXPECT_EQ(cell.number, 0) << at.first << "," << at.second;
            ++counts;
        }
        // No data rows to refer to: only the shares are formulas, of the count 0.
        if (cell.kind == MemoryCell::Kind::InvariantFormula) {
            // With no pupils a share has no total to be taken of, yet it must read as 0 and not as
            // an error.
            EXPECT_EQ(statistics->numberAt(at.first, at.second), 0.0);
        }
    }
    // The pupils, every code and "другое" of the three tables, the desired field.
    EXPECT_EQ(counts, 1 + (5 + 1) + (3 + 1) + (4 + 1) + 1);
}

TEST(RunIntoAFailingOffice, EndsAtTheFailingCellWithTheFileClosed) {
    ScratchFolder folder;
    folder.write("a.txt", resultFileBytes());
    MemoryOffice office;
    // show, addWorkbook, the sheet settings (4), the starting widths (10), the heading
    // (3) and the header (26, and 7 alignments) go through; then 3 cells.
    office.failAfter(2 + 4 + 10 + 3 + 26 + 7 + 3, "Офис не отвечает");
    CallLog log;
    FakeSelection window(log, folder.path(), {{"a.txt"}});
    SummarySheet sheet(office);
    const int descriptorsBefore = openDescriptorCount();

    try {
        runAnalysis(window, sheet);
        FAIL() << "the run went on without its office";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Офис не отвечает");
    }

    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(office.lastSheet().textAt(5, 3), u"Анна");
    EXPECT_EQ(office.lastSheet().cell(5, 4), nullptr);
    // A run stopped by a file leaves its note in cell (3, 4). Here the office itself has failed,
    // so the cell must stay untouched.
    EXPECT_EQ(office.lastSheet().cell(3, 4), nullptr) << "no note tried of a failed office";
    EXPECT_EQ(std::count(log.begin(), log.end(), "runFinished"), 0);
}

}  // namespace
}  // namespace verdaxo::test
