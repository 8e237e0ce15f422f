#include "summary/summary_sheet.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace verdaxo {
namespace {

constexpr int kHeadingRow = 2;
constexpr int kHeadingColumn = 4;
constexpr int kHeadingFontSize = 14;
constexpr int kHeaderRow = 4;
constexpr int kColumnWidth = 15;
constexpr int kLastColumn = 13;  // M
constexpr int kRecommendedFieldsColumn = 13;

constexpr TextView kSheetName = u"Сводка";
constexpr TextView kUntitledDocument = u"Сводка";
constexpr TextView kDocumentSubject = u"Сводка результатов тестирования";
constexpr TextView kDocumentAuthor = u"Verdaxo";
constexpr TextView kAverageFormat = u"0.0";

constexpr std::array<TextView, kLastColumn> kColumnTitles = {
    u"Класс",
    u"Фамилия",
    u"Имя",
    u"Отчество",
    u"Жел. область",
    u"Темперамент",
    u"Тип личности",
    u"Аналитичность,%",
    u"Креативность,%",
    u"Соц. направленность",
    u"Самоуважение,%",
    u"Самоконтроль,%",
    u"Рек. области",
};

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

// One legend row below the averages: a bold title in column 1, or an abbreviation
// in column 2 with its meaning in column 3.
struct LegendRow {
    TextView title;
    TextView abbreviation;
    TextView meaning;
};
constexpr std::array<LegendRow, 16> kLegend = {{
    {u"Принятые сокращения:", {}, {}},
    {u"Темперамент:", {}, {}},
    {{}, u"Х", u"Холерический"},
    {{}, u"Ф", u"Флегматический"},
    {{}, u"С", u"Сангвинический"},
    {{}, u"М", u"Меланхолический"},
    {{}, u"А", u"Амбивертный"},
    {u"Тип личности:", {}, {}},
    {{}, u"е-н", u"естественно-научный"},
    {{}, u"с-г", u"социально-гуманитарный"},
    {{}, u"ф-м", u"физико-математический"},
    {u"Соц. направленность:", {}, {}},
    {{}, u"Р", u"Реалистический"},
    {{}, u"С", u"Социальный"},
    {{}, u"П", u"Предприимчивый"},
    {{}, u"А", u"Артистический"},
}};
constexpr int kAveragesOffset = 2;  // below nextRow
constexpr int kLegendOffset = 4;
constexpr int kLegendRows = static_cast<int>(kLegend.size());

// Whether the heading cell ends up showing a text: one holding "{" is not written,
// and one of blanks alone shows nothing.
bool headingShown(const Text& title) {
    return title.find(u'{') == Text::npos &&
           std::any_of(title.begin(), title.end(), [](char16_t c) { return c != u' '; });
}

Text decimal(int number) {
    const std::string digits = std::to_string(number);
    return Text(digits.begin(), digits.end());
}

}  // namespace

SummarySheet::SummarySheet(OfficeApplication& office) : office_(office) {}

void SummarySheet::startSheet(const Text& title) {
    office_.show();
    sheet_ = &office_.addWorkbook();

    // The sheet's own settings come before its rows: a streamed target names its
    // sheet and wraps a column's cells as they are written.
    sheet_->setSheetName(Text(kSheetName));
    sheet_->setDocumentProperties({headingShown(title) ? title : Text(kUntitledDocument),
                                   Text(kDocumentSubject), Text(kDocumentAuthor)});
    sheet_->freezeTopRows(kHeaderRow);
    sheet_->setColumnWrap(kRecommendedFieldsColumn, kColumnWidth);

    // A title holding "{" is not written, yet its cell is formatted all the same.
    if (title.find(u'{') == Text::npos) {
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
}

void SummarySheet::writeDataCell(int row, int column, const Text& text) {
    if (sheet_ == nullptr) throw std::logic_error("writeDataCell before startSheet");
    sheet_->setCellInput(row, column, text);
}

void SummarySheet::writeFooter(int nextRow) {
    if (sheet_ == nullptr) throw std::logic_error("writeFooter before startSheet");
    if (nextRow < kFirstDataRow) throw std::invalid_argument("nextRow below the first data row");

    sheet_->setAllColumnsWidth(kColumnWidth);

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
    sheet_->setPrintLayout(
        {{1, 1, nextRow + kLegendOffset + kLegendRows - 1, kLastColumn}, kHeaderRow});

    int row = nextRow + kLegendOffset;
    for (const LegendRow& legend : kLegend) {
        if (!legend.title.empty()) {
            sheet_->setCellInput(row, 1, Text(legend.title));
            sheet_->setCellBold(row, 1);
        } else {
            sheet_->setCellInput(row, 2, Text(legend.abbreviation));
            sheet_->setCellInput(row, 3, Text(legend.meaning));
        }
        ++row;
    }
}

}  // namespace verdaxo
