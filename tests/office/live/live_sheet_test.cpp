/*
 * Checks when a live sheet sends the rows it holds, what it sends again, and how a failed send is
 * reported. LoggedSheet stands in for an office: cells go through the base class's put, and what
 * the base class decides to send lands in its logs. The later tests put such sheets into a
 * LiveWorkbook, which owns them and decides whether a failure is thrown or kept quiet.
 */
#include "office/live/live_sheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "office/live/live_workbook.h"

namespace verdaxo {
namespace {

// A live sheet whose office is a log of what reaches it; `failAt` makes that send fail.
class LoggedSheet : public LiveSheet {
  public:
    // The longest possible interval keeps time out of the tests: a block goes out on the row
    // count, a flush, the finish or a late cell.
    explicit LoggedSheet(std::size_t maxHeldRows = 1000)
        : LiveSheet({std::chrono::milliseconds::max(), maxHeldRows}) {}

    std::vector<LiveBlock> blocks;
    std::vector<std::pair<int, int>> cellsAlone;
    // Compared with the number of blocks logged so far; -1 never matches. A failed send is not
    // logged, so the count stays and a further send would fail too.
    int failAt = -1;  // the index of the send that fails

    // Keeps the input as text whatever it looks like, and leaves the holding and sending to put.
    void doSetCellInput(int row, int column, const Text& text) override {
        LiveCell cell;
        cell.kind = LiveCell::Kind::Text;
        cell.text = text;
        put(row, column, cell);
    }
    void flush() { send(); }

  private:
    void sendBlock(LiveBlock block) override {
        if (static_cast<int>(blocks.size()) == failAt) throw Failure("Связь потеряна");
        blocks.push_back(std::move(block));
    }
    void sendCell(int row, int column, const LiveCell&) override {
        cellsAlone.emplace_back(row, column);
    }
    // One key for whatever format is asked; the calls below it are dropped, as the tests look at
    // blocks and lone cells.
    int numberFormatKey(const Text&) override { return 7; }
    void doSetCellFormulaLocal(int, int, const Text&, const AverageFormula&) override {}
    void doSetCellFormula(int, int, const Text&, const FormulaResult&) override {}
    void doSetAllColumnsWidth(int) override {}
    void doSetColumnWidth(int, int) override {}
    void doSetColumnWrap(int, int) override {}
    void doSetSheetName(const Text&) override {}
    void doSetDocumentProperties(const DocumentProperties&) override {}
    void doFreezeTopRows(int) override {}
    void doSetAutoFilter(const CellRange&) override {}
    void doSetPrintLayout(const PrintLayout&) override {}
    void doAddChart(const ChartSpec&) override {}
};

// The first and last row of a block, or an empty list for a block without a range.
std::vector<int> rowsOf(const LiveBlock& block) {
    if (!block.range) return {};
    return {block.range->firstRow, block.range->lastRow};
}

TEST(LiveSheet, TheLastRowStaysHeldAndGoesAgainWholeWithTheNextBlock) {
    LoggedSheet sheet;
    sheet.setCellInput(5, 1, u"a");
    sheet.setCellInput(6, 1, u"b");
    sheet.flush();
    sheet.setCellInput(6, 2, u"c");
    sheet.setCellInput(7, 1, u"d");
    sheet.finish();
    ASSERT_EQ(sheet.blocks.size(), 2u);
    EXPECT_EQ(rowsOf(sheet.blocks[0]), (std::vector<int>{5, 6}));
    EXPECT_EQ(rowsOf(sheet.blocks[1]), (std::vector<int>{6, 7}));
    // Row 6 whole: the cell sent before and the one added since.
    const LiveBlock& second = sheet.blocks[1];
    // Values run along the row: the block begins at row 6, column 1, so index 0 is cell 6, 1 and
    // index 1 is cell 6, 2.
    EXPECT_EQ(second.values[0].text, u"b");
    EXPECT_EQ(second.values[1].text, u"c");
    EXPECT_TRUE(sheet.cellsAlone.empty());
}

TEST(LiveSheet, ACellOfARowLetGoGoesOnItsOwnAfterWhatIsHeld) {
    LoggedSheet sheet;
    sheet.setCellInput(5, 1, u"a");
    sheet.setCellInput(6, 1, u"b");
    sheet.flush();
    sheet.setCellInput(7, 1, u"c");
    // The flush let go of row 5 and kept row 6. This cell in row 5 can no longer join a block, so
    // the held rows 6 and 7 are sent and the cell goes by sendCell.
    sheet.setCellInput(5, 3, u"late");
    EXPECT_EQ(sheet.cellsAlone, (std::vector<std::pair<int, int>>{{5, 3}}));
    ASSERT_EQ(sheet.blocks.size(), 2u);
    EXPECT_EQ(rowsOf(sheet.blocks[1]), (std::vector<int>{6, 7}));
}

TEST(LiveSheet, HeldRowsGoWhenTheirCountIsReachedWhateverTheInterval) {
    LoggedSheet sheet(3);
    // The third row reaches the limit of 3 and sends rows 1 to 3 at once, without a flush or
    // finish.
    for (int row = 1; row <= 3; ++row) sheet.setCellInput(row, 1, u"x");
    ASSERT_EQ(sheet.blocks.size(), 1u);
    EXPECT_EQ(rowsOf(sheet.blocks[0]), (std::vector<int>{1, 3}));
}

TEST(LiveSheet, AFailedSendKillsTheSheetAndFinishStaysQuiet) {
    LoggedSheet sheet;
    sheet.failAt = 0;
    sheet.setCellInput(5, 1, u"a");
    EXPECT_THROW(sheet.flush(), Failure);
    // The sheet remembers its first failure: later calls throw the same message instead of trying
    // to send again, while finish returns without throwing.
    try {
        sheet.setCellInput(5, 2, u"b");
        FAIL() << "a dead sheet took a cell";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Связь потеряна");
    }
    EXPECT_THROW(sheet.setCellBold(1, 1), Failure);
    EXPECT_NO_THROW(sheet.finish());
    EXPECT_TRUE(sheet.blocks.empty());
}

TEST(LiveWorkbook, ThePreviousWorkbooksFailureIsNotTheNextOnes) {
    LiveWorkbook<LoggedSheet> workbook;
    LoggedSheet& first = workbook.start(std::make_unique<LoggedSheet>());
    first.failAt = 0;
    first.setCellInput(5, 1, u"a");
    // Its first failure comes with the end of the workbook, and is reported there once.
    EXPECT_THROW(workbook.finish(), Failure);
    EXPECT_NO_THROW(workbook.finish());
    EXPECT_NO_THROW(workbook.letGo());
    LoggedSheet& next = workbook.start(std::make_unique<LoggedSheet>());
    next.setCellInput(5, 1, u"b");
    EXPECT_NO_THROW(workbook.finish());
    EXPECT_EQ(next.blocks.size(), 1u);
}

TEST(LiveWorkbook, AFailureMetWhenThePreviousWorkbookIsLetGoStaysWithIt) {
    LiveWorkbook<LoggedSheet> workbook;
    LoggedSheet& first = workbook.start(std::make_unique<LoggedSheet>());
    first.failAt = 0;
    first.setCellInput(5, 1, u"a");
    // The held row is still unsent here and its send is set to fail, yet letGo does not throw,
    // unlike finish.
    EXPECT_NO_THROW(workbook.letGo());
}

TEST(LiveWorkbook, ASheetBehindIsAddedOnceTheFirstHasSentWhatItHolds) {
    LiveWorkbook<LoggedSheet> workbook;
    LoggedSheet& first = workbook.start(std::make_unique<LoggedSheet>());
    first.setCellInput(5, 1, u"a");
    // A value no send could give, so that the check below also fails if the callback is never run.
    std::size_t sentBefore = 99;
    workbook.addBehind([&](LoggedSheet& sheet) {
        sentBefore = sheet.blocks.size();
        return std::make_unique<LoggedSheet>();
    });
    EXPECT_EQ(sentBefore, 1u);
    LiveWorkbook<LoggedSheet> none;
    // Without a started workbook there is no first sheet to pass to the callback, so addBehind
    // throws.
    EXPECT_THROW(none.addBehind([](LoggedSheet&) { return std::make_unique<LoggedSheet>(); }),
                 std::logic_error);
}

}  // namespace
}  // namespace verdaxo
