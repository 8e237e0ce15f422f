/*
 * Lays out one card per pupil down a single sheet, each starting where the previous one ended,
 * because the number of recommended fields makes the heights differ. Writer first works out how
 * many cards fit, then writes them in order while collecting the page breaks, and last adds the
 * data bar and print layout, which need the final row. Each formula is written together with the
 * result it should have now, worked out from the same pupil rows and averages the other sheets are
 * built on. The formulas point at fixed rows of the summary and statistics sheets, so the row
 * arithmetic here must follow those layouts.
 */
#include "summary/cards_sheet.h"

#include <algorithm>
#include <unordered_map>

#include "office/average_formula.h"
#include "office/sheet_limits.h"
#include "office/typed_input.h"
#include "summary/cell_references.h"
#include "summary/letter_case.h"
#include "summary/print_layout.h"
#include "summary/statistics_sheet.h"

namespace verdaxo {
namespace {

constexpr int kLastColumn = 5;  // E
constexpr int kCaptionColumn = 1;
constexpr int kValueColumn = 2;
constexpr int kWordColumn = 3;
// Column 3 serves twice: the legend's words in the code rows and the class averages in the
// percentage rows. The blocks take different rows, so the two never meet.
constexpr int kClassAverageColumn = 3;
constexpr int kRunAverageColumn = 4;
constexpr int kBarColumn = 5;
// The captions' column takes the longest caption; the bars' column is a bar's length.
constexpr int kCaptionWidth = 26;
constexpr int kColumnWidth = 18;
constexpr int kBarWidth = 22;
constexpr int kTitleFontSize = 14;

// A card's rows, from its first.
constexpr int kTitleOffset = 1;
// Each block must end before the next offset. The desired field takes offsets 3 and 4, the codes
// take one row per legend group from 6, and the percentages take their header at 10 and four rows
// at 11 to 14.
constexpr int kDesiredOffset = 3;
constexpr int kCodesOffset = 6;
constexpr int kPercentagesOffset = 10;  // the header; the percentages below it
constexpr int kFieldsOffset = 16;       // the caption; the fields below it
constexpr int kRowsBetweenCards = 1;
constexpr int kBoundRows = 2;  // the line of the bound and a blank row

constexpr TextView kBoundPrefix = u"Карточки — первые ";
constexpr TextView kBoundSuffix = u" учеников";
constexpr TextView kDesiredCaption = u"Желаемая область:";
constexpr TextView kAmongCaption = u"Среди рекомендованных:";
constexpr TextView kYes = u"да";
constexpr TextView kNo = u"нет";
constexpr TextView kPupilTitle = u"Ученик";
constexpr TextView kClassAverageTitle = u"Среднее по классу";
constexpr TextView kRunAverageTitle = u"Среднее по всем";
constexpr TextView kFieldsCaption = u"Рекомендуемые области:";
constexpr TextView kWordDash = u"— ";

// A cell's value as the office holds it after its text was typed in: what a formula
// that refers to it gives, an empty cell as an empty text.
FormulaResult typedResult(TextView text) {
    CellInput input = typedInput(text);
    if (input.kind == CellInput::Kind::Number) return FormulaResult::ofNumber(input.number);
    return FormulaResult::ofText(std::move(input.text));
}

// An average over no numbers is a division by zero in an office, and a reference to such a cell
// passes the error on, so the stored result has to be that error too.
FormulaResult averageResult(const std::optional<double>& average) {
    return average ? FormulaResult::ofNumber(*average)
                   : FormulaResult::ofError(Text(kDivisionByZero));
}

// The legend's word for a code, or nothing for one it does not know.
std::optional<TextView> legendWord(const LegendGroup& group, TextView code) {
    const CellInput cell = typedInput(code);
    // A code typed as a number never equals a legend's text, so it gets no word, just as addPupil
    // counts it under "other".
    if (cell.kind != CellInput::Kind::Text) return std::nullopt;
    for (const LegendCode& known : group.codes) {
        if (equalIgnoringCase(cell.text, known.code)) return known.meaning;
    }
    return std::nullopt;
}

class Writer {
  public:
    Writer(OfficeSheet& sheet, const PupilCards& cards, const ClassStatistics& statistics,
           const CardsSources& sources)
        : sheet_(sheet),
          cards_(cards),
          sources_(sources),
          classes_(statistics.classes()),
          runAverages_(cards.averages()),
          averagesRow_(kFirstDataRow + cards.pupils() + kAveragesOffset) {
        // An index in classes_ is also the class's row offset in the statistics table, so the
        // order classes() returned must be kept. For a number label, text holds what was typed, so
        // it leads to the same key as the pupil's own cell.
        for (std::size_t i = 0; i < classes_.size(); ++i) {
            classAt_.emplace(classKeyOf(classes_[i].text), i);
        }
    }

    void write() {
        // The common width goes first, since it covers every column and would undo the two special
        // widths if set after them.
        sheet_.setAllColumnsWidth(kColumnWidth);
        sheet_.setColumnWidth(kCaptionColumn, kCaptionWidth);
        sheet_.setColumnWidth(kBarColumn, kBarWidth);

        // As many cards as the sheet holds: a card takes a row for each of its fields.
        const std::size_t cardCount = cardsThatFit();
        int row = 1;
        // The line of the bound takes row 1 and row 2 stays blank, so the first card then starts
        // at row 3 instead of row 1.
        if (static_cast<int>(cardCount) < cards_.pupils()) {
            sheet_.setCellInput(row, 1,
                                Text(kBoundPrefix) +
                                    decimalText(static_cast<long long>(cardCount)) +
                                    Text(kBoundSuffix));
            sheet_.setCellBold(row, 1);
            row += kBoundRows;
        }
        const int firstCardRow = row;
        std::vector<int> pageBreaks;
        for (std::size_t pupil = 0; pupil < cardCount; ++pupil) {
            if (pupil > 0) pageBreaks.push_back(row);
            row = writeCard(row, static_cast<int>(pupil), cards_.rows()[pupil]);
            // No gap follows the last card, so row - 1 below is its last written row. With three
            // fields, a card from row 1 ends at row 20, writeCard returns 21, and the next card
            // and its page break are at row 22.
            if (pupil + 1 < cardCount) row += kRowsBetweenCards;
        }
        const int lastRow = std::max(row - 1, 1);
        if (cardCount > 0) {
            DataBar bar;
            // A fixed scale makes bars comparable between cards: 50 fills half of the length
            // whatever the other pupils have. An automatic scale would stretch with the values
            // present.
            bar.lowest = 0;
            bar.highest = 100;
            bar.valueShown = false;
            sheet_.addDataBar({firstCardRow, kBarColumn, lastRow, kBarColumn}, bar);
        }
        PageSetup page = summaryPage();
        page.landscape = false;
        sheet_.setPrintLayout({{1, 1, lastRow, kLastColumn}, 0, pageBreaks, page});
    }

  private:
    // How many of the cards fit on the sheet, below the line of the bound when they
    // do not all fit or not all pupils have one.
    std::size_t cardsThatFit() const {
        const std::vector<PupilRow>& rows = cards_.rows();
        // Counts rows exactly as writeCard uses them: offsets 0 to 16 make 17 rows, plus one per
        // field, plus the gap before every card but the first. A change to the card's layout must
        // be repeated here, or cards could run past the sheet's end. Returns the index of the
        // first card that does not fit, which is also the number that do.
        const auto fitting = [&](long long used) {
            for (std::size_t pupil = 0; pupil < rows.size(); ++pupil) {
                used += (pupil > 0 ? kRowsBetweenCards : 0) + kFieldsOffset + 1 +
                        static_cast<long long>(recommendedFieldsOf(rows[pupil]).size());
                if (used > kSheetRows) return pupil;
            }
            return rows.size();
        };
        // The line of the bound costs rows only when it is shown, so the full set is tried without
        // it first; otherwise the count starts with its two rows already used.
        if (!cards_.bounded() && fitting(0) == rows.size()) return rows.size();
        return fitting(kBoundRows);
    }

    // The summary's cell of the pupil's row, shown as it is.
    void mirror(int row, int column, int pupil, int summaryColumn, const PupilRow& values) {
        // Cards follow the order of the summary's rows, so pupil 0 is at kFirstDataRow. Columns
        // count from 1 while the row's array counts from 0, hence the - 1 for the stored result.
        const Text cell = sheetCell(kSummarySheetName, kFirstDataRow + pupil, summaryColumn);
        sheet_.setCellFormula(row, column, u"=IF(ISBLANK(" + cell + u"),\"\"," + cell + u")",
                              typedResult(values[static_cast<std::size_t>(summaryColumn - 1)]));
    }

    void caption(int row, TextView text, bool bold = false) {
        sheet_.setCellInput(row, kCaptionColumn, Text(text));
        if (bold) sheet_.setCellBold(row, kCaptionColumn);
    }

    // Writes the card from `first` and returns the row below its last.
    int writeCard(int first, int pupil, const PupilRow& values) {
        // The run's heading, as the summary shows it: a heading holding "{" is not
        // written there.
        const Text heading = sheetCell(kSummarySheetName, kHeadingRow, kHeadingColumn);
        // The stored result must be empty in that case, or the card would show a heading the
        // summary lacks until the office recalculates.
        const bool headingWritten = sources_.title.find(u'{') == Text::npos;
        sheet_.setCellFormula(
            first, 1, u"=IF(ISBLANK(" + heading + u"),\"\"," + heading + u")",
            headingWritten ? typedResult(sources_.title) : FormulaResult::ofText({}));
        sheet_.setCellBold(first, 1);

        const int title = first + kTitleOffset;
        constexpr std::array<int, 4> kTitleColumns = {2, 3, 4, kClassColumn};  // names, class
        for (std::size_t i = 0; i < kTitleColumns.size(); ++i) {
            // The card's columns 1 to 4 take the summary's columns in the listed order, so summary
            // column 2 lands in card column 1.
            const int column = 1 + static_cast<int>(i);
            mirror(title, column, pupil, kTitleColumns[i], values);
            sheet_.setCellFontSize(title, column, kTitleFontSize);
            sheet_.setCellBold(title, column);
        }

        const int desired = first + kDesiredOffset;
        caption(desired, kDesiredCaption);
        mirror(desired, kValueColumn, pupil, kDesiredFieldColumn, values);
        caption(desired + 1, kAmongCaption);
        sheet_.setCellInput(desired + 1, kValueColumn,
                            Text(desiredIsRecommended(values) ? kYes : kNo));

        int row = first + kCodesOffset;
        for (const LegendGroup& group : kLegendGroups) {
            caption(row, group.title);
            mirror(row, kValueColumn, pupil, group.column, values);
            const std::optional<TextView> word =
                legendWord(group, values[static_cast<std::size_t>(group.column - 1)]);
            if (word) sheet_.setCellInput(row, kWordColumn, Text(kWordDash) + Text(*word));
            ++row;
        }

        row = first + kPercentagesOffset;
        for (const auto& [column, titleText] : {std::pair{kValueColumn, kPupilTitle},
                                                std::pair{kClassAverageColumn, kClassAverageTitle},
                                                std::pair{kRunAverageColumn, kRunAverageTitle}}) {
            sheet_.setCellInput(row, column, Text(titleText));
            sheet_.setCellBold(row, column);
        }
        ++row;
        // The lookup uses the same key the statistics group by, so "9а" finds the class first
        // written as "9А", and pupils without a class find their shared entry. If no class
        // matches, the class average cells stay empty.
        const auto classAt = classAt_.find(classKeyOf(values[kClassColumn - 1]));
        const ClassAverages* ofClass =
            classAt == classAt_.end() ? nullptr : &classes_[classAt->second];
        for (std::size_t i = 0; i < kPercentageColumns.size(); ++i, ++row) {
            const int column = kPercentageColumns[i];
            caption(row, kColumnTitles[static_cast<std::size_t>(column - 1)]);
            mirror(row, kValueColumn, pupil, column, values);
            if (ofClass != nullptr) {
                // With firstClassRow 30, the class at index 2 is in row 32, and its second
                // percentage (i = 1) is in column 4, giving $D$32. The averages there start at
                // column 3 in the order of kPercentageColumns.
                const int statisticsRow =
                    sources_.firstClassRow + static_cast<int>(classAt->second);
                sheet_.setCellFormula(
                    row, kClassAverageColumn,
                    u"=" + sheetCell(kStatisticsSheetName, statisticsRow, 3 + static_cast<int>(i)),
                    averageResult(ofClass->averages[i]));
                sheet_.setCellNumberFormat(row, kClassAverageColumn, Text(kAverageFormat));
            }
            // averagesRow_ is reckoned from all pupils of the run, not from the cards written,
            // because the summary's averages stand below its last data row even when the cards are
            // cut short.
            sheet_.setCellFormula(row, kRunAverageColumn,
                                  u"=" + sheetCell(kSummarySheetName, averagesRow_, column),
                                  averageResult(runAverages_[i]));
            sheet_.setCellNumberFormat(row, kRunAverageColumn, Text(kAverageFormat));
            // The bar reads the pupil's percentage on this same card, so a correction in the
            // summary reaches it through the mirrored cell. A text or an empty value gives an
            // empty text, which draws no bar, where a 0 would claim a measured zero.
            const Text value = cellName(row, kValueColumn);
            const CellInput number = typedInput(values[static_cast<std::size_t>(column - 1)]);
            sheet_.setCellFormula(
                row, kBarColumn, u"=IF(ISNUMBER(" + value + u")," + value + u",\"\")",
                number.kind == CellInput::Kind::Number ? FormulaResult::ofNumber(number.number)
                                                       : FormulaResult::ofText({}));
        }

        row = first + kFieldsOffset;
        // Only this block varies in height. Without any fields the caption is the card's last row,
        // and the returned row is the one right below it.
        caption(row++, kFieldsCaption, true);
        for (const Text& field : recommendedFieldsOf(values)) {
            sheet_.setCellInput(row++, kCaptionColumn, field);
        }
        return row;
    }

    OfficeSheet& sheet_;
    const PupilCards& cards_;
    const CardsSources& sources_;
    const std::vector<ClassAverages> classes_;
    const std::array<std::optional<double>, kPercentageColumns.size()> runAverages_;
    const int averagesRow_;
    std::unordered_map<Text, std::size_t> classAt_;  // class key -> index in classes_
};

}  // namespace

void writeCardsSheet(OfficeApplication& office, const PupilCards& cards,
                     const ClassStatistics& statistics, const CardsSources& sources) {
    OfficeSheet& sheet = office.addSheet(Text(kCardsSheetName));
    // Writer keeps references to the cards and sources, so it lives only for this statement, while
    // the caller's objects are certain to exist.
    Writer(sheet, cards, statistics, sources).write();
}

}  // namespace verdaxo
