#pragma once
// The office application as the summary sheet sees it: just the operations the
// sheet needs. Implemented by an in-memory workbook (tests), by an .xlsx file target
// and by a live office program. Coordinates count from 1. Every target must give the
// same cells, formats and settings for the same calls.
// Failures are Failure exceptions carrying the user's message.

#include <utility>
#include <vector>

#include "results/text.h"
#include "summary/average_formula.h"

namespace verdaxo {

// What a workbook says of itself (File > Properties). The creation time is the
// moment the target sets them; the creating program is always "Verdaxo".
struct DocumentProperties {
    Text title;
    Text subject;
    Text author;
};

// How the sheet prints. The rest of the layout is fixed for every summary and every
// target (summary/print_layout.h): A4 landscape, one page wide and as many high as
// needed, centred horizontally, the margins and the page footer given there.
struct PrintLayout {
    CellRange printArea;          // what prints
    int titleRow = 0;             // printed at the top of every page; 0 for none
    std::vector<int> pageBreaks;  // rows that start a new page, ascending
};

// The result a formula shows until an office computes it again: a number, a text, or
// an error such as "#DIV/0!". A target that stores results (a file) stores this one;
// a live office computes its own, which must be the same.
struct FormulaResult {
    enum class Kind { Number, Text, Error };
    Kind kind = Kind::Number;
    double number = 0;  // Kind::Number
    Text text;          // Kind::Text: the text; Kind::Error: the error as shown

    static FormulaResult ofNumber(double value) { return {Kind::Number, value, {}}; }
    static FormulaResult ofText(Text value) { return {Kind::Text, 0, std::move(value)}; }
    static FormulaResult ofError(Text shown) { return {Kind::Error, 0, std::move(shown)}; }
};

// A chart placed on a sheet, its data read from cells of one sheet (`dataSheet`, by
// its tab name). A pie shows the first series only, its legend on the right; a bar
// chart lies (categories down the side, the first on top, no legend); a column chart
// stands (categories along the bottom, the legend below). Value axes start at 0.
// Every series has one value per category, in the same order; its name is the text
// of a cell. The size counts in the width set for all columns before the chart.
struct ChartSeries {
    int nameRow = 0;  // the cell holding the series' name
    int nameColumn = 0;
    CellRange values;  // one row or one column
};
struct ChartSpec {
    enum class Kind { Pie, Bar, Column };
    Kind kind = Kind::Column;
    Text title;  // a plain text of ours, shown above the chart
    Text dataSheet;
    CellRange categories;  // one row or one column of category names
    std::vector<ChartSeries> series;
    int anchorRow = 1;  // the chart's top left corner sits at this cell's
    int anchorColumn = 1;
    // The chart's size, in columns of the sheet's column width and standard rows.
    int widthInColumns = 5;
    int heightInRows = 15;
};

class OfficeSheet {
  public:
    virtual ~OfficeSheet() = default;
    // Typed input: digits become a number, other non-empty text stays text, an empty
    // text leaves the cell empty. Never a formula.
    virtual void setCellInput(int row, int column, const Text& text) = 0;
    // A formula in the user-interface language, e.g. "=СРЗНАЧ(H5:H14)".
    virtual void setCellFormulaLocal(int row, int column, const Text& formula) = 0;
    // A formula in the invariant (English) syntax with its leading "=", e.g.
    // "=SUMPRODUCT(--('Сводка'!$F$5:$F$9=$A6))", and the result it has now. The
    // formula may refer to any sheet of the workbook; a sheet's name is quoted.
    // The caller computes the result as an office does: a number never equals a text,
    // and texts compare with letter case ignored (what both Excel and LibreOffice do
    // with a file of this format; a live LibreOffice document compares case-sensitively
    // unless its IgnoreCase setting is on, so a live target turns it on).
    virtual void setCellFormula(int row, int column, const Text& invariantFormula,
                                const FormulaResult& cached) = 0;
    virtual void setCellFontSize(int row, int column, int points) = 0;
    virtual void setCellBold(int row, int column) = 0;
    // The display format of a cell's number, as a format code in the invariant
    // (English) syntax, e.g. "0.0"; the stored value is unchanged.
    virtual void setCellNumberFormat(int row, int column, const Text& formatCode) = 0;
    // Width of every column of the sheet, in digit widths of the standard font.
    virtual void setAllColumnsWidth(int width) = 0;
    // Texts in this column wrap within the column's width, and its rows grow to show
    // them whole. `width` is the width the column has when the sheet is complete (it
    // may be set later): a target that writes each row once sizes the row for it.
    virtual void setColumnWrap(int column, int width) = 0;

    // The sheet's tab name.
    virtual void setSheetName(const Text& name) = 0;
    // The properties of the workbook that holds this sheet.
    virtual void setDocumentProperties(const DocumentProperties& properties) = 0;
    // Rows 1 to `rows` stay in view while the rest scrolls.
    virtual void freezeTopRows(int rows) = 0;
    // An autofilter whose buttons sit on the range's first row.
    virtual void setAutoFilter(const CellRange& range) = 0;
    virtual void setPrintLayout(const PrintLayout& layout) = 0;
    // A chart over cells of this or another sheet of the workbook.
    virtual void addChart(const ChartSpec& chart) = 0;
};

class OfficeApplication {
  public:
    virtual ~OfficeApplication() = default;
    // Makes the application visible to the user (a no-op where nothing can be shown).
    virtual void show() = 0;
    // Adds a new workbook and returns its first sheet, which stays valid until the
    // next addWorkbook() or the application's end.
    virtual OfficeSheet& addWorkbook() = 0;
    // Adds a sheet named `name` behind the others of the workbook added last and
    // returns it; the first sheet stays the one shown when the workbook opens. Valid as
    // long as the workbook's first sheet. std::logic_error before any addWorkbook().
    virtual OfficeSheet& addSheet(const Text& name) = 0;
};

}  // namespace verdaxo
