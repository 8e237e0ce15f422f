/*
 * Checks how held cells, formula cells and format requests are gathered into rectangles. heldBlock
 * is tested directly on rows of cells; formulaRectangles and formatGroups run over tables of named
 * cases, whose expected rectangles are written as corner tuples. The order of rectangles and
 * groups counts in these tables, since whole vectors are compared.
 */
#include "office/live/cell_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace verdaxo {
namespace {

using Corners = std::tuple<int, int, int, int>;

// Turns a range into a tuple in the order first row, first column, last row, last column, so that
// gtest can compare and print it; the expected values below use the same order.
Corners corners(const CellRange& range) {
    return {range.firstRow, range.firstColumn, range.lastRow, range.lastColumn};
}

std::vector<Corners> allCorners(const std::vector<CellRange>& ranges) {
    std::vector<Corners> result;
    for (const CellRange& range : ranges) result.push_back(corners(range));
    return result;
}

// Row 5 has columns 2 and 4, row 6 nothing, row 7 column 1: the smallest column is 1 and the
// largest 4, taken over the rows together. The empty row neither widens the block nor breaks it.
TEST(HeldBlock, SpansTheRowsAndTheOuterColumns) {
    const std::map<int, std::map<int, int>> rows = {{5, {{2, 0}, {4, 0}}}, {6, {}}, {7, {{1, 0}}}};
    EXPECT_EQ(corners(heldBlock(rows)), Corners(5, 1, 7, 4));
}

// With no cell to take a column from, the block falls back to column 1, so that it is still a
// valid range over rows 3 to 4.
TEST(HeldBlock, RowsWithoutCellsSpanOneColumn) {
    const std::map<int, std::map<int, int>> rows = {{3, {}}, {4, {}}};
    EXPECT_EQ(corners(heldBlock(rows)), Corners(3, 1, 4, 1));
}

struct FormulaCase {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    std::vector<Corners> rectangles;
};

void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

class FormulaRectangles : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaRectangles, AreAsFewAsTheCellsAllow) {
    const std::vector<CellRange> rectangles = formulaRectangles(GetParam().cells);
    EXPECT_EQ(allCorners(rectangles), GetParam().rectangles);
    // Areas are counted with both ends included, so 5, 3 to 7, 4 is 3 rows by 2 columns, the 6
    // cells asked for.
    std::size_t cells = 0;
    for (const CellRange& r : rectangles) {
        cells += static_cast<std::size_t>((r.lastRow - r.firstRow + 1) *
                                          (r.lastColumn - r.firstColumn + 1));
    }
    EXPECT_EQ(cells, GetParam().cells.size());  // each cell in exactly one rectangle
}

// Cells first join into runs along a row, then a run grows downwards while the next row has a run
// of the same columns. Under row 5 with columns 3 to 4, row 6 with columns 3 to 5 is a rectangle
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Batching, FormulaRectangles,
    ::testing::Values(
        FormulaCase{"None", {}, {}}, FormulaCase{"One", {{5, 3}}, {{5, 3, 5, 3}}},
        FormulaCase{"ARunInARow", {{5, 8}, {5, 9}, {5, 10}}, {{5, 8, 5, 10}}},
        FormulaCase{"AGapSplitsTheRun", {{5, 8}, {5, 10}}, {{5, 8, 5, 8}, {5, 10, 5, 10}}},
        FormulaCase{
            "EqualRunsStack", {{5, 3}, {5, 4}, {6, 3}, {6, 4}, {7, 3}, {7, 4}}, {{5, 3, 7, 4}}},
        FormulaCase{"AWiderRunBelowStartsAgain",
                    {{5, 3}, {5, 4}, {6, 3}, {6, 4}, {6, 5}},
                    {{5, 3, 5, 4}, {6, 3, 6, 5}}},
        FormulaCase{"ASkippedRowStartsAgain", {{5, 3}, {7, 3}}, {{5, 3, 5, 3}, {7, 3, 7, 3}}},
        FormulaCase{
            "TwoRunsInARowDoNotStack", {{5, 1}, {5, 3}, {6, 3}}, {{5, 1, 5, 1}, {5, 3, 6, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    std::vector<FormatRequest> requests;
    // Each group: its kind, its value and its rectangles.
    std::vector<std::tuple<CellFormat, int, std::vector<Corners>>> groups;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatGroups : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGroups, GoOneCallPerKindAndValue) {
    std::vector<std::tuple<CellFormat, int, std::vector<Corners>>> groups;
    for (const FormatGroup& group : formatGroups(GetParam().requests)) {
        groups.emplace_back(group.format, group.value, allCorners(group.ranges));
    }
    EXPECT_EQ(groups, GetParam().groups);
}

constexpr CellFormat kBold = CellFormat::Bold;
constexpr CellFormat kSize = CellFormat::FontSize;
constexpr CellFormat kNumber = CellFormat::NumberFormat;

// Here runs go down a column first and then join sideways when neighbouring columns have the same
// rows. A request is row, column, kind, value, and may come in any order: rows 7, 5, 6 give one
// run from 5 to 7. Groups come out by kind and then by value, so size 12 precedes 14 though 14 was
// asked first.
INSTANTIATE_TEST_SUITE_P(
    Batching, FormatGroups,
    ::testing::Values(
        FormatCase{"None", {}, {}},
        FormatCase{"AColumnOfRowsIsOneRun",
                   {{7, 2, kBold, 0}, {5, 2, kBold, 0}, {6, 2, kBold, 0}},
                   {{kBold, 0, {{5, 2, 7, 2}}}}},
        FormatCase{"EqualRunsOfNeighbouringColumnsJoin",
                   {{5, 8, kNumber, 3}, {6, 8, kNumber, 3}, {5, 9, kNumber, 3}, {6, 9, kNumber, 3}},
                   {{kNumber, 3, {{5, 8, 6, 9}}}}},
        FormatCase{"UnequalRunsStayApart",
                   {{5, 8, kBold, 0}, {6, 8, kBold, 0}, {5, 9, kBold, 0}},
                   {{kBold, 0, {{5, 8, 6, 8}, {5, 9, 5, 9}}}}},
        FormatCase{"ValuesApartAreGroupsApart",
                   {{1, 1, kSize, 14}, {2, 1, kSize, 12}},
                   {{kSize, 12, {{2, 1, 2, 1}}}, {kSize, 14, {{1, 1, 1, 1}}}}},
        FormatCase{"KindsInTheirOrder",
                   {{1, 1, kNumber, 2}, {1, 1, kSize, 14}, {1, 1, kBold, 0}},
                   {{kBold, 0, {{1, 1, 1, 1}}},
                    {kSize, 14, {{1, 1, 1, 1}}},
                    {kNumber, 2, {{1, 1, 1, 1}}}}},
        FormatCase{"ACellAskedTwiceIsOneCell",
                   {{4, 1, kBold, 0}, {4, 1, kBold, 0}, {5, 1, kBold, 0}},
                   {{kBold, 0, {{4, 1, 5, 1}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
