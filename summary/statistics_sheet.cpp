#include "summary/statistics_sheet.h"

#include <algorithm>
#include <array>
#include <string>

#include "office/average_formula.h"
#include "office/text_width.h"
#include "office/typed_input.h"
#include "summary/cell_references.h"
#include "summary/count_axis.h"
#include "summary/print_layout.h"

namespace verdaxo {
namespace {

constexpr int kColumnWidth = 18;
// Columns A and B hold texts (titles, meanings, classes, fields): each grows to its
// widest, up to this; a longer text wraps. With the others at 18 the sheet is as wide
// as the summary at its widest.
constexpr int kTextColumns = 2;
constexpr int kTextColumnWidest = 42;
constexpr int kHeadingFontSize = 14;
constexpr int kPupilsRow = 3;
constexpr int kFirstSectionRow = 5;
// A chart stands below its table's title, above the table, from column A: in view
// in a window of any width, and at the top of its page for the tables that start one.
constexpr int kChartColumns = 4;  // A to D at the width of all columns
constexpr int kChartRows = 15;
constexpr int kLastColumn = 6;  // F: the classes' table, the widest

constexpr TextView kHeading = u"Статистика";
constexpr TextView kPupilsTitle = u"Учащихся:";
constexpr TextView kCodeTitle = u"Код";
constexpr TextView kMeaningTitle = u"Расшифровка";
constexpr TextView kPupilsColumnTitle = u"Учащихся";
constexpr TextView kShareTitle = u"Доля";
constexpr TextView kOther = u"другое";
constexpr TextView kDesiredTitle = u"Желаемая область";
constexpr TextView kDesiredAmongRecommended = u"Желаемая область среди рекомендованных";
constexpr TextView kClassesTitle = u"По классам";
constexpr TextView kNoClass = u"класс не указан";
constexpr TextView kFieldsTitle = u"Рекомендуемые области";
constexpr TextView kFieldTitle = u"Область";
constexpr TextView kTemperamentChartTitle = u"Темпераменты";
constexpr TextView kFieldsChartTitle = u"Самые рекомендуемые области";
constexpr TextView kClassesChartTitle = u"Средние значения по классам";
constexpr TextView kShareFormat = u"0.0%";

// Whether `text` goes into a cell as the number 0, which an empty cell equals.
bool isZero(const Text& text) {
    const CellInput input = typedInput(text);
    return input.kind == CellInput::Kind::Number && input.number == 0;
}

class Writer {
  public:
    Writer(OfficeSheet& sheet, const ClassStatistics& statistics)
        : sheet_(sheet), statistics_(statistics), pupils_(statistics.pupils()) {}

    // Returns the row of the first class of the classes table.
    int write() {
        for (int column = 1; column <= kTextColumns; ++column) {
            sheet_.setColumnWrap(column, kTextColumnWidest);
        }
        sheet_.setAllColumnsWidth(kColumnWidth);

        sheet_.setCellInput(1, 1, Text(kHeading));
        sheet_.setCellFontSize(1, 1, kHeadingFontSize);
        sheet_.setCellBold(1, 1);
        bold(kPupilsRow, 1, kPupilsTitle);
        if (pupils_ == 0) {
            sheet_.setCellInput(kPupilsRow, 2, u"0");
        } else {
            sheet_.setCellFormula(kPupilsRow, 2, u"=ROWS(" + summaryColumn(kClassColumn) + u")",
                                  FormulaResult::ofNumber(pupils_));
        }

        row_ = kFirstSectionRow;
        // The temperaments and their chart fill the first page; the other codes and
        // the desired field the next. The classes and the fields each start a page, so
        // that no chart and no short table is cut.
        int codesRow = 0;
        for (std::size_t group = 0; group < kLegendGroups.size(); ++group) {
            if (group == 1) codesRow = row_;
            writeCodes(kLegendGroups[group], statistics_.codeCounts()[group], group == 0);
        }
        writeDesired();
        const int classesRow = row_;
        writeClasses();
        const int fieldsRow = row_;
        writeFields();

        for (int column = 1; column <= kTextColumns; ++column) {
            const int width = std::min(
                kTextColumnWidest, columnWidthFor(widest_[static_cast<std::size_t>(column - 1)]));
            if (width > kColumnWidth) sheet_.setColumnWidth(column, width);
        }
        const int lastRow = row_ - 2;
        sheet_.setPrintLayout(
            {{1, 1, lastRow, kLastColumn}, 0, {codesRow, classesRow, fieldsRow}, summaryPage()});
        return firstClassRow_;
    }

  private:
    // The summary's data cells of a column, as an absolute reference.
    Text summaryColumn(int column) const {
        const int lastRow = kFirstDataRow + pupils_ - 1;
        return quotedSheet(kSummarySheetName) + u"!" + cellName(kFirstDataRow, column, true) +
               u":" + cellName(lastRow, column, true);
    }

    // A text, its width noted in a text column.
    void input(int row, int column, const Text& text) {
        sheet_.setCellInput(row, column, text);
        if (column <= kTextColumns) {
            TextWidth& widest = widest_[static_cast<std::size_t>(column - 1)];
            widest = std::max(widest, textWidth(text));
        }
    }

    void bold(int row, int column, TextView text) {
        input(row, column, Text(text));
        sheet_.setCellBold(row, column);
    }

    void header(std::initializer_list<std::pair<int, TextView>> titles) {
        for (const auto& [column, title] : titles) bold(row_, column, title);
        ++row_;
    }

    // A count: its formula with the result, or a plain 0 when there are no data rows
    // to refer to.
    void count(int row, int column, const Text& formula, int result) {
        if (pupils_ == 0) {
            sheet_.setCellInput(row, column, u"0");
        } else {
            sheet_.setCellFormula(row, column, formula, FormulaResult::ofNumber(result));
        }
    }

    // The share of all pupils that the count in (row, countColumn) makes.
    void share(int row, int countColumn, int result) {
        const Text pupils = cellName(kPupilsRow, 2, true);
        sheet_.setCellFormula(
            row, countColumn + 1,
            u"=IF(" + pupils + u"=0,0," + cellName(row, countColumn) + u"/" + pupils + u")",
            FormulaResult::ofNumber(pupils_ == 0 ? 0.0 : double(result) / pupils_));
        sheet_.setCellNumberFormat(row, countColumn + 1, Text(kShareFormat));
    }

    // The rows a chart takes below its table's title, and the one empty below it;
    // the chart's own top row. The chart is added once its table is written.
    int reserveChart() {
        const int anchorRow = row_;
        row_ += kChartRows + 1;
        return anchorRow;
    }

    void addChart(ChartSpec chart, int anchorRow) {
        chart.dataSheet = Text(kStatisticsSheetName);
        chart.anchorRow = anchorRow;
        chart.anchorColumn = 1;
        chart.widthInColumns = kChartColumns;
        chart.heightInRows = kChartRows;
        sheet_.addChart(chart);
    }

    void writeCodes(const LegendGroup& group, const CodeCounts& counts, bool charted) {
        charted = charted && pupils_ > 0;
        bold(row_++, 1, kColumnTitles[static_cast<std::size_t>(group.column - 1)]);
        const int chartRow = charted ? reserveChart() : 0;
        header({{1, kCodeTitle}, {2, kMeaningTitle}, {3, kPupilsColumnTitle}, {4, kShareTitle}});
        const Text cells = summaryColumn(group.column);
        const int firstRow = row_;
        for (std::size_t i = 0; i < group.codes.size(); ++i) {
            const int pupils = i < counts.codes.size() ? counts.codes[i] : 0;
            input(row_, 1, Text(group.codes[i].code));
            input(row_, 2, Text(group.codes[i].meaning));
            count(row_, 3, u"=SUMPRODUCT(--(" + cells + u"=" + cellName(row_, 1, true) + u"))",
                  pupils);
            share(row_, 3, pupils);
            ++row_;
        }
        input(row_, 2, Text(kOther));
        count(row_, 3,
              u"=COUNTA(" + cells + u")-SUM(" + cellName(firstRow, 3) + u":" +
                  cellName(row_ - 1, 3) + u")",
              counts.other);
        share(row_, 3, counts.other);
        if (charted) {
            ChartSpec chart;
            chart.kind = ChartSpec::Kind::Pie;
            chart.title = Text(kTemperamentChartTitle);
            chart.categories = {firstRow, 2, row_, 2};
            chart.series = {{firstRow - 1, 3, {firstRow, 3, row_, 3}}};
            addChart(chart, chartRow);
        }
        row_ += 2;
    }

    void writeDesired() {
        bold(row_++, 1, kDesiredTitle);
        header({{3, kPupilsColumnTitle}, {4, kShareTitle}});
        const int matched = statistics_.desiredAmongRecommended();
        input(row_, 1, Text(kDesiredAmongRecommended));
        sheet_.setCellInput(row_, 3, decimalText(matched));
        share(row_, 3, matched);
        row_ += 2;
    }

    void writeClasses() {
        const std::vector<ClassAverages> classes = statistics_.classes();
        bold(row_++, 1, kClassesTitle);
        const int chartRow = classes.empty() ? 0 : reserveChart();
        const int headerRow = row_;
        bold(row_, 1, kColumnTitles[kClassColumn - 1]);
        bold(row_, 2, kPupilsColumnTitle);
        for (std::size_t i = 0; i < kPercentageColumns.size(); ++i) {
            bold(row_, 3 + static_cast<int>(i),
                 kColumnTitles[static_cast<std::size_t>(kPercentageColumns[i] - 1)]);
        }
        ++row_;
        const Text classCells = summaryColumn(kClassColumn);
        const int firstRow = row_;
        firstClassRow_ = firstRow;
        for (const ClassAverages& group : classes) {
            // True for each pupil of this class: the class cell equals the label,
            // or is empty for no class. An empty cell equals a number 0 too, so a label
            // 0 also asks for a cell that is not empty. A sum of products counts
            // numbers only, hence the truths times 1. The class column is mentioned
            // once per sum: an office turns it into an array at each mention, which is
            // most of what these formulas cost over many pupils.
            Text ofClass;
            if (group.label == ClassAverages::Label::Empty) {
                input(row_, 1, Text(kNoClass));
                ofClass = u"(" + classCells + u"=\"\")";
            } else {
                input(row_, 1, group.text);
                ofClass = u"(" + classCells + u"=" + cellName(row_, 1, true) + u")";
                if (isZero(group.text)) ofClass += u"*(" + classCells + u"<>\"\")";
            }
            count(row_, 2, u"=SUMPRODUCT(" + ofClass + u"*1)", group.pupils);
            for (std::size_t i = 0; i < kPercentageColumns.size(); ++i) {
                const Text values = summaryColumn(kPercentageColumns[i]);
                const std::optional<double> average = group.averages[i];
                const int column = 3 + static_cast<int>(i);
                // A sum of products leaves out what is not a number, the count of
                // numbers below it does too.
                sheet_.setCellFormula(row_, column,
                                      u"=SUMPRODUCT(" + ofClass + u"*1," + values +
                                          u")/SUMPRODUCT(" + ofClass + u"*ISNUMBER(" + values +
                                          u"))",
                                      average ? FormulaResult::ofNumber(*average)
                                              : FormulaResult::ofError(Text(kDivisionByZero)));
                sheet_.setCellNumberFormat(row_, column, Text(kAverageFormat));
            }
            ++row_;
        }
        if (!classes.empty()) {
            ChartSpec chart;
            chart.kind = ChartSpec::Kind::Column;
            chart.title = Text(kClassesChartTitle);
            chart.categories = {firstRow, 1, row_ - 1, 1};
            for (int column = 3; column < 3 + static_cast<int>(kPercentageColumns.size());
                 ++column) {
                chart.series.push_back({headerRow, column, {firstRow, column, row_ - 1, column}});
            }
            addChart(chart, chartRow);
        }
        ++row_;
    }

    void writeFields() {
        const std::vector<FieldCount> fields = statistics_.recommendedFields();
        bold(row_++, 1, kFieldsTitle);
        const int chartRow = fields.empty() ? 0 : reserveChart();
        const int headerRow = row_;
        header({{1, kFieldTitle}, {2, kPupilsColumnTitle}, {3, kShareTitle}});
        const int firstRow = row_;
        for (const FieldCount& field : fields) {
            input(row_, 1, field.field);
            input(row_, 2, decimalText(field.pupils));
            share(row_, 2, field.pupils);
            ++row_;
        }
        if (!fields.empty()) {
            const int charted = std::min(static_cast<int>(fields.size()), kChartedFields);
            ChartSpec chart;
            chart.kind = ChartSpec::Kind::Bar;
            chart.title = Text(kFieldsChartTitle);
            chart.categories = {firstRow, 1, firstRow + charted - 1, 1};
            chart.series = {{headerRow, 2, {firstRow, 2, firstRow + charted - 1, 2}}};
            // Pupils are counted whole; the most recommended field comes first.
            chart.valueStep = countAxisStep(fields.front().pupils);
            addChart(chart, chartRow);
        }
        ++row_;
    }

    OfficeSheet& sheet_;
    const ClassStatistics& statistics_;
    const int pupils_;
    int row_ = 1;
    int firstClassRow_ = 0;
    std::array<TextWidth, kTextColumns> widest_{};
};

}  // namespace

int writeStatisticsSheet(OfficeApplication& office, const ClassStatistics& statistics) {
    OfficeSheet& sheet = office.addSheet(Text(kStatisticsSheetName));
    return Writer(sheet, statistics).write();
}

}  // namespace verdaxo
