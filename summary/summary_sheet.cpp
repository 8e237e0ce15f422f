#include "summary/summary_sheet.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "summary/cards_sheet.h"
#include "summary/column_widths.h"
#include "summary/heading_rule.h"
#include "summary/print_layout.h"
#include "summary/statistics_sheet.h"

namespace verdaxo {
namespace {

constexpr int kHeadingFontSize = 14;
constexpr int kHeaderRow = kSummaryHeaderRow;
constexpr int kColumnWidth = kStandardColumnWidth;
constexpr int kLastColumn = kSummaryColumns;  // M

constexpr TextView kSheetName = kSummarySheetName;
constexpr TextView kUntitledDocument = u"Сводка";
constexpr TextView kDocumentSubject = u"Сводка результатов тестирования";
constexpr TextView kDocumentAuthor = u"Verdaxo";

// The averaged columns and the start of their local formulas.
struct AverageColumn {
    int column;
    TextView formulaPrefix;
};
constexpr std::array<AverageColumn, 4> kAverageColumns = {{
    {8, u"=СРЗНАЧ(H5:H"},
    {9, u"=СРЗНАЧ(I5:I"},
    {11, u"=СРЗНАЧ(K5:K"},
    {12, u"=СРЗНАЧ(L5:L"},
}};

// The legend below the averages: a bold title in column 1, then each code in column 2
// with its meaning in column 3.
constexpr TextView kLegendTitle = u"Принятые сокращения:";
constexpr int kLegendRows = [] {
    int rows = 1;
    for (const LegendGroup& group : kLegendGroups) rows += 1 + static_cast<int>(group.codes.size());
    return rows;
}();
static_assert(kLegendRows == 16);
constexpr int kLegendOffset = 4;

// Whether the heading cell ends up showing a text: one the heading rule leaves out
// shows none, and one of blanks alone shows nothing.
bool headingShown(const Text& title) {
    return headingWritten(title) &&
           std::any_of(title.begin(), title.end(), [](char16_t c) { return c != u' '; });
}

Text decimal(int number) {
    const std::string digits = std::to_string(number);
    return Text(digits.begin(), digits.end());
}

}  // namespace

SummarySheet::SummarySheet(OfficeApplication& office) : office_(office) {}

void SummarySheet::startSheet(const Text& title) {
    footerRow_ = 0;
    firstClassRow_ = 0;
    title_ = title;
    notedIncomplete_ = false;
    widest_ = {};
    office_.show();
    sheet_ = &office_.addWorkbook();

    // The sheet's own settings come before its rows: a streamed target names its
    // sheet and wraps a column's cells as they are written.
    sheet_->setSheetName(Text(kSheetName));
    sheet_->setDocumentProperties({headingShown(title) ? title : Text(kUntitledDocument),
                                   Text(kDocumentSubject), Text(kDocumentAuthor)});
    sheet_->freezeTopRows(kHeaderRow);
    // Its width is known at the end only: rows are sized for the most it may be, so
    // that a text wraps only where it is wider than that.
    sheet_->setColumnWrap(kRecommendedFieldsColumn, kRecommendedFieldsWidest);
    // The widths' lower bounds come before the first row: a sheet cut short by a
    // failure reads as a finished one, no title or value broken for want of room.
    setWidths(startingSummaryWidths());

    // A title the rule leaves out is not written, yet its cell is formatted all the same.
    if (headingWritten(title)) {
        sheet_->setCellInput(kHeadingRow, kHeadingColumn, title);
    }
    sheet_->setCellFontSize(kHeadingRow, kHeadingColumn, kHeadingFontSize);
    sheet_->setCellBold(kHeadingRow, kHeadingColumn);

    for (int column = 1; column <= kLastColumn; ++column) {
        sheet_->setCellInput(kHeaderRow, column, Text(kColumnTitles[column - 1]));
    }
    for (int column = 1; column <= kLastColumn; ++column) {
        sheet_->setCellBold(kHeaderRow, column);
    }
    // Whole titles: wrapped within the narrowest their columns may be, left of the
    // filter button that comes with the autofilter. Neighbours of one width share one
    // call.
    for (int first = 1; first <= kLastColumn;) {
        const int width = narrowestSummaryColumn(first);
        int last = first;
        while (last < kLastColumn && narrowestSummaryColumn(last + 1) == width) ++last;
        sheet_->setCellAlignment({kHeaderRow, first, kHeaderRow, last}, {false, true, width});
        first = last + 1;
    }
}

void SummarySheet::writeDataCell(int row, int column, const Text& text) {
    if (sheet_ == nullptr) throw std::logic_error("writeDataCell before startSheet");
    sheet_->setCellInput(row, column, text);
    if (column >= 1 && column <= kSummaryColumns) {
        TextWidth& widest = widest_[static_cast<std::size_t>(column - 1)];
        widest = std::max(widest, textWidth(text));
    }
    // A row is a line tall unless its recommended fields wrap: the rest sit in the
    // middle of it.
    if (column == kRecommendedFieldsColumn) {
        sheet_->setCellAlignment({row, 1, row, kLastColumn}, {false, true, 0});
    }
}

void SummarySheet::writeFooter(int nextRow) {
    if (sheet_ == nullptr) throw std::logic_error("writeFooter before startSheet");
    if (nextRow < kFirstDataRow) throw std::invalid_argument("nextRow below the first data row");

    setWidths(summaryColumnWidths(widest_));

    const int averagesRow = nextRow + kAveragesOffset;
    sheet_->setCellInput(averagesRow, 1, u"Средние значения:");
    const Text lastDataRow = decimal(nextRow - 1);
    for (const AverageColumn& average : kAverageColumns) {
        sheet_->setCellFormulaLocal(averagesRow, average.column,
                                    Text(average.formulaPrefix) + lastDataRow + u")");
        sheet_->setCellNumberFormat(averagesRow, average.column, Text(kAverageFormat));
    }

    // The table is complete: filter its rows on screen, print it with its legend.
    if (nextRow > kFirstDataRow) {
        sheet_->setAutoFilter({kHeaderRow, 1, nextRow - 1, kLastColumn});
    }
    sheet_->setPrintLayout({{1, 1, nextRow + kLegendOffset + kLegendRows - 1, kLastColumn},
                            kHeaderRow,
                            {},
                            summaryPage()});

    footerRow_ = nextRow;
    int row = nextRow + kLegendOffset;
    const auto writeTitle = [&](TextView title) {
        sheet_->setCellInput(row, 1, Text(title));
        sheet_->setCellBold(row, 1);
        ++row;
    };
    writeTitle(kLegendTitle);
    for (const LegendGroup& group : kLegendGroups) {
        writeTitle(group.title);
        for (const LegendCode& code : group.codes) {
            sheet_->setCellInput(row, 2, Text(code.code));
            sheet_->setCellInput(row, 3, Text(code.meaning));
            ++row;
        }
    }
}

void SummarySheet::noteIncomplete(int row, const Text& note) {
    if (sheet_ == nullptr) throw std::logic_error("noteIncomplete before startSheet");
    const bool underHeading = !sheet_->writesRowsOnce();
    const int noteRow = underHeading ? kHeadingRow + 1 : row + 1;
    const int noteColumn = underHeading ? kHeadingColumn : 1;
    sheet_->setCellInput(noteRow, noteColumn, note);
    sheet_->setCellBold(noteRow, noteColumn);
    notedIncomplete_ = true;
}

void SummarySheet::setWidths(const SummaryWidths& widths) {
    // Every column 15 wide, then those of the table that differ.
    sheet_->setAllColumnsWidth(kColumnWidth);
    for (int column = 1; column <= kLastColumn; ++column) {
        const int width = widths[static_cast<std::size_t>(column - 1)];
        if (width != kColumnWidth) sheet_->setColumnWidth(column, width);
    }
}

void SummarySheet::writeStatistics(const ClassStatistics& statistics) {
    if (footerRow_ == 0) throw std::logic_error("writeStatistics before writeFooter");
    if (statistics.pupils() != footerRow_ - kFirstDataRow) {
        throw std::invalid_argument("statistics of another number of pupils than the sheet's");
    }
    firstClassRow_ = writeStatisticsSheet(office_, statistics);
}

void SummarySheet::writeCards(const PupilCards& cards, const ClassStatistics& statistics) {
    if (firstClassRow_ == 0) throw std::logic_error("writeCards before writeStatistics");
    if (cards.pupils() != statistics.pupils()) {
        throw std::invalid_argument("cards of other pupils than the statistics'");
    }
    writeCardsSheet(office_, cards, statistics, {title_, firstClassRow_});
}

}  // namespace verdaxo
