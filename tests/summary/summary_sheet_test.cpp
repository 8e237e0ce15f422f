/*
 * Drives SummarySheet against two test offices and checks what reaches them. RecordingOffice keeps
 * each call as text, so those tests compare the exact calls and their order; MemoryOffice keeps
 * the resulting cells and settings, so the others read the finished sheet back, formula results
 * included. A run calls startSheet() first, then writeDataCell() from row 5 on, then writeFooter()
 * with the row after the last pupil, and finally writeStatistics(). The footer's place is counted
 * from the row it is given, and so are most of the expected rows here.
 */
#include "summary/summary_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/failure.h"
#include "summary/column_widths.h"
#include "tests/support/memory_office.h"
#include "tests/support/recording_office.h"

namespace verdaxo {
namespace {

using test::RecordingOffice;

// Indexed by column - 1, since the sheet's columns count from 1. Both the recorded header calls
// and the cells of the in-memory sheet are compared with these texts, so a renamed column is
// changed here once.
const char* const kTitles[] = {"Класс",
                               "Фамилия",
                               "Имя",
                               "Отчество",
                               "Жел. область",
                               "Темперамент",
                               "Тип личности",
                               "Аналитичность,%",
                               "Креативность,%",
                               "Соц. направленность",
                               "Самоуважение,%",
                               "Самоконтроль,%",
                               "Рек. области"};

// The header row's calls in the order startSheet() makes them: thirteen texts, thirteen bolds,
// then the alignments.
std::vector<std::string> headerCalls() {
    std::vector<std::string> calls;
    for (int column = 1; column <= 13; ++column) {
        calls.push_back("input 4," + std::to_string(column) + " " + kTitles[column - 1]);
    }
    // A loop of its own, because the whole row's texts come before its first bold. Joined with the
    // loop above, it would expect text and bold in turns, and the comparison of the call lists
    // would fail.
    for (int column = 1; column <= 13; ++column) {
        calls.push_back("bold 4," + std::to_string(column));
    }
    // Wrapped at the narrowest their columns may be: each word of a title beside the
    // filter button.
    for (const char* call :
         {"align 4,1:4,4 middle wrapped at 15", "align 4,5:4,7 middle wrapped at 16",
          "align 4,8:4,8 middle wrapped at 19", "align 4,9:4,9 middle wrapped at 18",
          "align 4,10:4,10 middle wrapped at 23", "align 4,11:4,12 middle wrapped at 19",
          "align 4,13:4,13 middle wrapped at 15"}) {
        // Neighbours with the same narrowest width share one call: columns 5 to 7 at 16, 11 and 12
        // at 19. Column 8 is wrapped at 19 as well but gets a call of its own, as 9 and 10 with
        // other widths lie between.
        calls.push_back(call);
    }
    return calls;
}

// The sheet's settings, which come right after the new workbook.
std::vector<std::string> settingsCalls(const std::string& documentTitle) {
    // The width of all columns comes before those of single ones, as setting it drops the single
    // widths in MemorySheet. Columns 1 to 4 have no entry because the common 15 is already their
    // narrowest. Column 13 starts at 60, the most it may grow to, until the footer measures its
    // texts.
    return {"sheet name Сводка",
            "properties " + documentTitle + " / Сводка результатов тестирования / Verdaxo",
            "freeze 4", "wrap 13 width 60", "width 15",
            // The columns' starting widths, before any row.
            "width of 5 16", "width of 6 16", "width of 7 16", "width of 8 19", "width of 9 18",
            "width of 10 23", "width of 11 19", "width of 12 19", "width of 13 60"};
}

// startSheet() for a title: the sheet set up (the document titled by the heading, or
// "Сводка" when none shows), then the heading in D2 (unless it holds "{"; the cell is
// formatted either way), then the header row.
struct StartCase {
    // Becomes part of the test's name, where GoogleTest takes letters and digits but no spaces.
    const char* name;
    Text title;
    // In UTF-8, as the recorded calls are, while the title above is passed on as Text.
    std::string documentTitle;
    std::vector<std::string> headingCalls;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase. Without it a failing case would be shown as the bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SummarySheetStart : public ::testing::TestWithParam<StartCase> {};

// The whole list is compared, so an additional, missing or moved call fails the test even when the
// finished sheet would look the same.
TEST_P(SummarySheetStart, SetsTheSheetUpThenWritesHeadingAndHeaderInOrder) {
    RecordingOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(GetParam().title);

    std::vector<std::string> expected = {"show", "addWorkbook"};
    for (const auto& call : settingsCalls(GetParam().documentTitle)) expected.push_back(call);
    for (const auto& call : GetParam().headingCalls) expected.push_back(call);
    for (const auto& call : headerCalls()) expected.push_back(call);
    EXPECT_EQ(office.calls, expected);
}

// The two cases differ in the brace alone: with it the "input 2,4" call disappears and the
// document's title falls back to the sheet's name, while the two formatting calls for D2 stay.
INSTANTIATE_TEST_SUITE_P(
    SummarySheetCalls, SummarySheetStart,
    ::testing::Values(StartCase{"Title",
                                u"Итоги 9А",
                                "Итоги 9А",
                                {"input 2,4 Итоги 9А", "size 2,4 14", "bold 2,4"}},
                      StartCase{"TitleWithBraceIsNotWrittenButItsCellIsFormatted",
                                u"Итоги {9А}",
                                "Сводка",
                                {"size 2,4 14", "bold 2,4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 15 stands for ten pupils in rows 5 to 14, though no data cell is written: the formulas, the
// filter and the print area follow from the argument. The averages come at 15 + 2 = 17, the legend
// from 15 + 4 = 19 to 15 + 19 = 34. Clearing the calls after startSheet() leaves those of the
// footer to compare.
TEST(SummarySheetCalls, FooterWritesWidthAveragesAndLegendInOrder) {
    RecordingOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    office.calls.clear();
    sheet.writeFooter(15);

    // No data: every column as narrow as it may be, those of the long titles wider.
    const std::vector<std::string> expected = {
        "width 15",
        "width of 5 16",
        "width of 6 16",
        "width of 7 16",
        "width of 8 19",
        "width of 9 18",
        "width of 10 23",
        "width of 11 19",
        "width of 12 19",
        "input 17,1 Средние значения:",
        "formula 17,8 =СРЗНАЧ(H5:H14)",
        "number format 17,8 0.0",
        "formula 17,9 =СРЗНАЧ(I5:I14)",
        "number format 17,9 0.0",
        "formula 17,11 =СРЗНАЧ(K5:K14)",
        "number format 17,11 0.0",
        "formula 17,12 =СРЗНАЧ(L5:L14)",
        "number format 17,12 0.0",
        "autofilter 4,1:14,13",
        "print 1,1:34,13 title row 4",
        "input 19,1 Принятые сокращения:",
        "bold 19,1",
        "input 20,1 Темперамент:",
        "bold 20,1",
        "input 21,2 Х",
        "input 21,3 Холерический",
        "input 22,2 Ф",
        "input 22,3 Флегматический",
        "input 23,2 С",
        "input 23,3 Сангвинический",
        "input 24,2 М",
        "input 24,3 Меланхолический",
        "input 25,2 А",
        "input 25,3 Амбивертный",
        "input 26,1 Тип личности:",
        "bold 26,1",
        "input 27,2 е-н",
        "input 27,3 естественно-научный",
        "input 28,2 с-г",
        "input 28,3 социально-гуманитарный",
        "input 29,2 ф-м",
        "input 29,3 физико-математический",
        "input 30,1 Соц. направленность:",
        "bold 30,1",
        "input 31,2 Р",
        "input 31,3 Реалистический",
        "input 32,2 С",
        "input 32,3 Социальный",
        "input 33,2 П",
        "input 33,3 Предприимчивый",
        "input 34,2 А",
        "input 34,3 Артистический",
    };
    // Columns 1 to 4 and 13 have no width of their own in the list: without data their narrowest
    // is the 15 just set for all. In MemorySheet that common width also replaces the 60 column 13
    // started with, which is why it has to come first.
    EXPECT_EQ(office.calls, expected);
}

// The cells of columns 1 and 8 cause nothing but their own input. The alignment of the row arrives
// with column 13, in one call for all thirteen cells, so a caller that fills a row writes its last
// column last.
TEST(SummarySheetCalls, DataCellsGoStraightToTheirCellAndTheRowSitsInTheMiddleOnceWhole) {
    RecordingOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    office.calls.clear();
    sheet.writeDataCell(5, 1, u"9А");
    sheet.writeDataCell(5, 8, u"75");
    EXPECT_EQ(office.calls, (std::vector<std::string>{"input 5,1 9А", "input 5,8 75"}));
    sheet.writeDataCell(5, 13, u"медицина");
    EXPECT_EQ(office.calls.back(), "align 5,1:5,13 middle");
}

TEST(SummarySheetCalls, StatisticsComeAfterTheFooterOfAsManyPupils) {
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    ClassStatistics statistics;
    statistics.addPupil({});
    // Before the footer the statistics are refused with a logic_error, even though they already
    // hold a pupil.
    EXPECT_THROW(sheet.writeStatistics(statistics), std::logic_error);
    sheet.writeDataCell(5, 1, u"9А");
    sheet.writeFooter(6);
    // The footer at row 6 means one pupil, 6 - 5, and these statistics hold none, so the counts
    // disagree. The next call passes one pupil and is accepted.
    EXPECT_THROW(sheet.writeStatistics(ClassStatistics()), std::invalid_argument);
    sheet.writeStatistics(statistics);
    // Two sheets, the summary and one of statistics: the refused calls above left no sheet behind.
    ASSERT_EQ(office.lastWorkbook().sheetCount(), 2);
    EXPECT_EQ(office.lastWorkbook().sheet(1).sheetName(), Text(u"Статистика"));
}

// The statistics' text columns A and B as wide as their texts, up to their widest;
// the rest 18.
TEST(StatisticsSheetLayout, TextColumnsAsWideAsTheirTexts) {
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    const Text field = u"изобразительное искусство и архитектура среды";
    // Counted from 0, so pupil[0] goes to column 1 and pupil[12] to column 13. The sheet and the
    // statistics get the same values, as in a real run; the columns between stay empty.
    PupilRow pupil;
    pupil[0] = u"9А";
    pupil[12] = field;
    for (int column = 1; column <= 13; ++column) sheet.writeDataCell(5, column, pupil[column - 1]);
    ClassStatistics statistics;
    statistics.addPupil(pupil);
    sheet.writeFooter(6);
    sheet.writeStatistics(statistics);
    // Sheet 0 is the summary, sheet 1 the statistics added after it.
    const MemorySheet& written = office.lastWorkbook().sheet(1);
    // "Желаемая область среди рекомендованных" in A, "социально-гуманитарный" in B.
    EXPECT_EQ(written.columnWidth(1), 42);
    // 23.47 digits of text and the cell's half digit of room.
    EXPECT_EQ(written.columnWidth(2), 24);
    EXPECT_EQ(written.columnWidth(3), 18);
    // The wrap width has to equal the column's width, or the rows would be sized for lines of
    // another length than those shown.
    EXPECT_EQ(written.wrapWidths().at(1), 42);
    // Shows that 42 is the limit and not simply the width of this text: the field needs more room
    // than a line of that column has, so it must wrap.
    EXPECT_GT(textWidth(field), lineRoom(42)) << "wraps in A";
}

// The rows below the data go past 32767, more than a signed 16-bit integer holds, so the row sums
// need a wider type. The averages come at 32767 + 2 = 32769, over data up to 32766, and the last
// legend row at 32767 + 19 = 32786.
TEST(SummarySheetCalls, RowArithmeticReachesTheLastRowOfTheLongestRun) {
    RecordingOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    office.calls.clear();
    sheet.writeFooter(32767);
    const auto averages =
        std::find(office.calls.begin(), office.calls.end(), "input 32769,1 Средние значения:");
    // The label must be followed by another call, as the next line reads it.
    ASSERT_LT(averages + 1, office.calls.end());
    EXPECT_EQ(*(averages + 1), "formula 32769,8 =СРЗНАЧ(H5:H32766)");
    EXPECT_EQ(office.calls.back(), "input 32786,3 Артистический");
}

// As a tuple, the four corners are compared in one check, and a failure prints them all.
std::tuple<int, int, int, int> corners(const CellRange& range) {
    return {range.firstRow, range.firstColumn, range.lastRow, range.lastColumn};
}

// The whole sheet as the in-memory office holds it, for the footer's row edge cases.
struct Layout {
    // The number of pupils, each filling one row from row 5 on.
    int files;
    Text analyticityMean;  // what H of the averages row shows
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.files << " files"; }

class SummaryLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(SummaryLayout, HoldsHeadingHeaderRowsAveragesAndLegend) {
    const int files = GetParam().files;
    // The row after the last pupil: 5 without files, 15 with ten. Below it come two untouched
    // rows, the averages at n + 2, another untouched row and the legend from n + 4 to n + 19.
    const int n = 5 + files;
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"Итоги");
    for (int file = 0; file < files; ++file) {
        const std::string percent = std::to_string(10 * (file + 1));
        for (int column = 1; column <= 13; ++column) {
            // Column 8 gets 10, 20 and so on, which the office turns into numbers: with ten files
            // their mean is 550 / 10 = 55. The letter in the other columns stays text, so the
            // formula of column 9 finds nothing to average.
            sheet.writeDataCell(5 + file, column, column == 8 ? fromUtf8(percent) : u"т");
        }
    }
    sheet.writeFooter(n);

    const MemorySheet& cells = office.lastSheet();
    EXPECT_TRUE(office.shown());
    EXPECT_EQ(office.workbookCount(), 1);
    EXPECT_EQ(cells.textAt(2, 4), u"Итоги");
    for (int column = 1; column <= 13; ++column) {
        EXPECT_EQ(toUtf8(cells.textAt(4, column)), kTitles[column - 1]);
    }
    // A null cell is one that no operation reached. This is stricter than checking for empty text,
    // as a cell that was merely formatted would fail here too.
    for (int row : {n, n + 1, n + 3}) {
        for (int column = 1; column <= 13; ++column) {
            EXPECT_EQ(cells.cell(row, column), nullptr) << row << "," << column;
        }
    }
    EXPECT_EQ(cells.allColumnsWidth(), 15);

    const int averages = n + 2;
    EXPECT_EQ(cells.textAt(averages, 1), u"Средние значения:");
    const std::string last = std::to_string(n - 1);
    const std::pair<int, std::string> formulas[] = {{8, "=СРЗНАЧ(H5:H" + last + ")"},
                                                    {9, "=СРЗНАЧ(I5:I" + last + ")"},
                                                    {11, "=СРЗНАЧ(K5:K" + last + ")"},
                                                    {12, "=СРЗНАЧ(L5:L" + last + ")"}};
    for (const auto& [column, formula] : formulas) {
        const MemoryCell* cell = cells.cell(averages, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, MemoryCell::Kind::Formula);
        EXPECT_EQ(toUtf8(cell->text), formula);
    }
    // textAt() works the formula out from the entered cells, so this checks the formula's range
    // and the numbers in the rows together, where the loop above compared the formula's text.
    EXPECT_EQ(cells.textAt(averages, 8), GetParam().analyticityMean);
    EXPECT_EQ(cells.textAt(averages, 9), u"#DIV/0!");  // texts only

    EXPECT_EQ(cells.textAt(n + 4, 1), u"Принятые сокращения:");
    EXPECT_EQ(cells.textAt(n + 5, 1), u"Темперамент:");
    EXPECT_EQ(cells.textAt(n + 6, 2), u"Х");
    EXPECT_EQ(cells.textAt(n + 10, 3), u"Амбивертный");
    EXPECT_EQ(cells.textAt(n + 11, 1), u"Тип личности:");
    EXPECT_EQ(cells.textAt(n + 14, 2), u"ф-м");
    EXPECT_EQ(cells.textAt(n + 15, 1), u"Соц. направленность:");
    EXPECT_EQ(cells.textAt(n + 19, 2), u"А");
    EXPECT_EQ(cells.textAt(n + 19, 3), u"Артистический");
    // The cells are ordered by row and then by column, so the last entry is the rightmost cell of
    // the lowest row.
    EXPECT_EQ(cells.cells().rbegin()->first, std::make_pair(n + 19, 3));  // nothing below

    // Only the heading, the header row and the four legend titles are bold.
    std::vector<std::pair<int, int>> bold;
    for (const auto& [at, cell] : cells.cells()) {
        if (cell.bold) bold.push_back(at);
    }
    // Listed by row and then by column, the order in which the loop above meets the cells; the
    // vectors compare equal in that order alone.
    std::vector<std::pair<int, int>> expectedBold = {{2, 4}};
    for (int column = 1; column <= 13; ++column) expectedBold.push_back({4, column});
    for (int row : {n + 4, n + 5, n + 11, n + 15}) expectedBold.push_back({row, 1});
    EXPECT_EQ(bold, expectedBold);

    // Only the averages carry a number format: one decimal.
    std::vector<std::pair<int, int>> formatted;
    for (const auto& [at, cell] : cells.cells()) {
        if (!cell.numberFormat.empty()) {
            formatted.push_back(at);
            EXPECT_EQ(cell.numberFormat, u"0.0");
        }
    }
    EXPECT_EQ(formatted, (std::vector<std::pair<int, int>>{
                             {averages, 8}, {averages, 9}, {averages, 11}, {averages, 12}}));

    EXPECT_EQ(cells.sheetName(), u"Сводка");
    EXPECT_EQ(cells.frozenTopRows(), 4);
    EXPECT_EQ(cells.wrappedColumns(), std::set<int>{13});
    ASSERT_TRUE(cells.documentProperties().has_value());
    EXPECT_EQ(cells.documentProperties()->title, u"Итоги");
    EXPECT_EQ(cells.documentProperties()->subject, u"Сводка результатов тестирования");
    EXPECT_EQ(cells.documentProperties()->author, u"Verdaxo");
    // The filter covers the header and the data rows; without data there is none.
    if (files == 0) {
        // Filtering nothing but a header row would make no sense to the office, so the setting
        // must be missing altogether and not hold a range that ends above its start.
        EXPECT_EQ(cells.autoFilter(), std::nullopt);
    } else {
        ASSERT_TRUE(cells.autoFilter().has_value());
        EXPECT_EQ(corners(*cells.autoFilter()), corners({4, 1, n - 1, 13}));
    }
    // Everything written prints, the header row on every page.
    ASSERT_TRUE(cells.printLayout().has_value());
    EXPECT_EQ(corners(cells.printLayout()->printArea), corners({1, 1, n + 19, 13}));
    EXPECT_EQ(cells.printLayout()->titleRow, 4);
}

// No file: H5:H4 holds only the header, so the average is the division-by-zero error.
INSTANTIATE_TEST_SUITE_P(Files, SummaryLayout,
                         ::testing::Values(Layout{0, u"#DIV/0!"}, Layout{1, u"10"},
                                           Layout{10, u"55"}));

// The columns as wide as their widest texts, known at the end only; the rows a line
// tall unless their recommended fields are wider than those may grow.
TEST(SummarySheetLayout, ColumnsFollowTheirWidestTextsAndRowsSitInTheMiddle) {
    const Text desired = u"программирование";
    const Text fields = u"информатика, программирование, математика, физика";
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"Итоги");
    // For rows 5 to 7. The widest text is in the middle row, so a width taken from just the first
    // or the last row would be too small.
    const std::array<Text, 3> recommended = {u"медицина", fields, u"химия"};
    for (int row = 5; row <= 7; ++row) {
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(row, column,
                                column == 5    ? desired
                                : column == 13 ? recommended[static_cast<std::size_t>(row - 5)]
                                               : Text(u"9А"));
        }
    }
    const MemorySheet& cells = office.lastSheet();
    // Before the footer, each column has its lower bound and the recommended fields the
    // most they may be.
    EXPECT_EQ(cells.columnWidth(5), 16);
    EXPECT_EQ(cells.columnWidth(8), 19);
    EXPECT_EQ(cells.columnWidth(13), 60);
    // Rows are sized for the most the column may be: these fields stay on a line.
    EXPECT_EQ(cells.wrapWidths().at(13), 60);
    sheet.writeFooter(8);

    // Their texts are 17.58 and 50.35 digits wide, and a cell keeps half a digit beside.
    EXPECT_EQ(cells.columnWidth(5), 19);
    // Each width is the text plus half a digit, rounded up: 17.58 + 0.5 = 18.08 gives 19, and
    // 50.35 + 0.5 = 50.85 gives 51. Column 1 holds short texts and stays at its narrowest; columns
    // 14 and 16384, outside the table, show the width common to all.
    EXPECT_EQ(cells.columnWidth(13), 51);
    EXPECT_EQ(cells.columnWidth(1), 15);
    EXPECT_EQ(cells.columnWidth(14), 15);
    EXPECT_EQ(cells.columnWidth(16384), 15);

    // The header wrapped, left of the filter buttons and in the middle, the data in
    // the middle of their rows, nothing else aligned.
    for (const auto& [at, cell] : cells.cells()) {
        const CellAlignment& alignment = cell.alignment;
        const std::string where = std::to_string(at.first) + "," + std::to_string(at.second);
        if (at.first == 4) {
            EXPECT_TRUE(!alignment.centred && alignment.middle) << where;
            // The header keeps wrapping at the narrowest width even where the data made its column
            // wider: column 5 is now 19 wide and its title is still wrapped at 16.
            EXPECT_EQ(alignment.wrapWidth, narrowestSummaryColumn(at.second)) << where;
        } else {
            EXPECT_FALSE(alignment.centred) << where;
            // Rows 5 to 7 are the data; the heading, the averages and the legend must stay as the
            // office aligns them by default.
            EXPECT_EQ(alignment.middle, at.first >= 5 && at.first <= 7) << where;
            EXPECT_EQ(alignment.wrapWidth, 0) << where;
        }
    }
}

// Columns widths are of the run's own rows: a second run starts narrow again.
TEST(SummarySheetLayout, ASecondRunMeasuresItsOwnRows) {
    // One SummarySheet serves both runs, so startSheet() has to forget the widths measured before.
    // If it did not, the long surname of the first run would also widen column 2 of the second
    // workbook.
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"Первый");
    sheet.writeDataCell(5, 2, u"Константинопольская");
    sheet.writeFooter(6);
    EXPECT_GT(office.lastSheet().columnWidth(2), 15);
    sheet.startSheet(u"Второй");
    sheet.writeDataCell(5, 2, u"Ли");
    sheet.writeFooter(6);
    EXPECT_EQ(office.lastSheet().columnWidth(2), 15);
}

// The title, and whether it is expected in D2.
class HeadingRule : public ::testing::TestWithParam<std::pair<Text, bool>> {};

TEST_P(HeadingRule, WritesTheTitleUnlessItHoldsABraceAndFormatsD2Always) {
    const auto& [title, written] = GetParam();
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(title);
    const MemoryCell* d2 = office.lastSheet().cell(2, 4);
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->fontSize, 14);
    EXPECT_TRUE(d2->bold);
    // A title left out reads as empty text, because the formatting alone has already created the
    // cell.
    EXPECT_EQ(office.lastSheet().textAt(2, 4), written ? title : Text());
    // Nothing else above the header.
    for (const auto& [at, cell] : office.lastSheet().cells()) {
        EXPECT_TRUE(at == std::make_pair(2, 4) || at.first == 4) << at.first << "," << at.second;
    }
}

// The brace is tried first, in the middle, last and alone: its place makes no difference.
INSTANTIATE_TEST_SUITE_P(Titles, HeadingRule,
                         ::testing::Values(std::pair<Text, bool>{u"Итоги 9А", true},
                                           std::pair<Text, bool>{u"", true},
                                           std::pair<Text, bool>{u"{Итоги", false},
                                           std::pair<Text, bool>{u"Ито{ги", false},
                                           std::pair<Text, bool>{u"Итоги{", false},
                                           std::pair<Text, bool>{u"{", false}));

// The document is titled by the heading the sheet shows, else by the sheet's name.
struct DocumentTitle {
    const char* name;
    Text heading;
    Text title;
};

class DocumentTitleRule : public ::testing::TestWithParam<DocumentTitle> {};

TEST_P(DocumentTitleRule, IsTheShownHeadingOrTheSheetName) {
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(GetParam().heading);
    ASSERT_TRUE(office.lastSheet().documentProperties().has_value());
    EXPECT_EQ(office.lastSheet().documentProperties()->title, GetParam().title);
}

// The heading is taken over with its blanks, doubled ones included, yet blanks alone count as no
// heading. A brace keeps the heading off the sheet and therefore out of the document's title.
INSTANTIATE_TEST_SUITE_P(
    Headings, DocumentTitleRule,
    ::testing::Values(DocumentTitle{"Written", u"Итоги 9А", u"Итоги 9А"},
                      DocumentTitle{"WrittenAsTyped", u" Итоги  9А ", u" Итоги  9А "},
                      DocumentTitle{"Empty", u"", u"Сводка"},
                      DocumentTitle{"BlanksOnly", u"   ", u"Сводка"},
                      DocumentTitle{"HoldingABrace", u"Итоги {9А}", u"Сводка"}),
    [](const ::testing::TestParamInfo<DocumentTitle>& info) { return info.param.name; });

// The text decides, not the column: "9" becomes a number even in the class column, while "9А"
// stays text.
TEST(SummarySheetCells, DigitTextsBecomeNumbersInAnyColumnOtherTextsStay) {
    MemoryOffice office;
    SummarySheet sheet(office);
    sheet.startSheet(u"");
    sheet.writeDataCell(5, 1, u"9");
    sheet.writeDataCell(5, 2, u"9А");
    sheet.writeDataCell(5, 8, u"75");
    sheet.writeDataCell(5, 10, u"Р");
    sheet.writeDataCell(5, 11, u"");
    const MemorySheet& cells = office.lastSheet();
    EXPECT_EQ(cells.numberAt(5, 1), 9);
    EXPECT_EQ(cells.cell(5, 2)->kind, MemoryCell::Kind::Text);
    EXPECT_EQ(cells.numberAt(5, 8), 75);
    EXPECT_EQ(cells.textAt(5, 10), u"Р");
    // An empty text still makes a cell, of kind Empty, where cell() gives null for one that was
    // not touched.
    EXPECT_EQ(cells.cell(5, 11)->kind, MemoryCell::Kind::Empty);
}

// Each SummarySheet keeps writing to the sheet its own startSheet() received, so two of them can
// share one office.
TEST(SummarySheetCells, ASecondRunWritesANewWorkbookAndLeavesTheFirst) {
    MemoryOffice office;
    SummarySheet first(office);
    first.startSheet(u"Первый");
    first.writeDataCell(5, 1, u"9А");
    SummarySheet second(office);
    second.startSheet(u"Второй");
    second.writeDataCell(5, 1, u"10Б");
    second.writeFooter(6);

    ASSERT_EQ(office.workbookCount(), 2);
    const MemorySheet& earlier = office.workbook(0).firstSheet();
    EXPECT_EQ(earlier.textAt(2, 4), u"Первый");
    EXPECT_EQ(earlier.textAt(5, 1), u"9А");
    EXPECT_EQ(earlier.columnWidth(13), 60);  // its starting widths: no footer came
    // The first workbook ends at its single data cell: the footer of the second run must not reach
    // it.
    EXPECT_EQ(earlier.cells().rbegin()->first, std::make_pair(5, 1));
    EXPECT_EQ(office.lastSheet().textAt(2, 4), u"Второй");
    EXPECT_EQ(office.lastSheet().textAt(5, 1), u"10Б");
}

// Of the calls of startSheet(), 2 + 4 + 10 + 1 = 17 succeed, and the eighteenth, the font size of
// D2, fails. A new setting before the heading shifts this count.
TEST(SummarySheetCells, AnOfficeFailureEndsTheCallAndKeepsWhatWasWritten) {
    MemoryOffice office;
    // show, addWorkbook, the four sheet settings, the ten widths, D2's text
    office.failAfter(17, "Нет связи с программой");
    SummarySheet sheet(office);
    try {
        sheet.startSheet(u"Итоги");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Нет связи с программой");
    }
    const MemorySheet& cells = office.lastSheet();
    EXPECT_EQ(cells.textAt(2, 4), u"Итоги");
    EXPECT_EQ(cells.cell(2, 4)->fontSize, std::nullopt);
    EXPECT_EQ(cells.cells().size(), 1u);
    // The office keeps failing once its count is used up, so a later cell is refused as well.
    EXPECT_THROW(sheet.writeDataCell(5, 1, u"x"), Failure);
    // The failure comes before the cell is created, so not even an empty one is left.
    EXPECT_EQ(cells.cell(5, 1), nullptr);
}

// Rows and columns count from 1. The formula is refused for its content, not its place, as row 3
// of column 1 exists.
TEST(MemoryOfficeCells, RefuseCellsOutsideTheSheet) {
    MemoryOffice office;
    OfficeSheet& sheet = office.addWorkbook();
    EXPECT_THROW(sheet.setCellInput(0, 1, u"x"), Failure);
    EXPECT_THROW(sheet.setCellInput(1, 16385, u"x"), Failure);
    EXPECT_THROW(sheet.setCellFormulaLocal(3, 1, u"=SUM(A1:A2)"), std::invalid_argument);
    // The last row and column of a sheet are still accepted; the column after it was refused
    // above.
    sheet.setCellInput(1048576, 16384, u"x");
    EXPECT_EQ(office.lastSheet().textAt(1048576, 16384), u"x");
}

}  // namespace
}  // namespace verdaxo
