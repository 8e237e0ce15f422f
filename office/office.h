#pragma once
// The office application as the summary sheet sees it: just the operations the
// sheet needs. Implemented by an in-memory workbook (tests), by an .xlsx file target
// and by a live office program. Coordinates count from 1. Every target must give the
// same cells, formats and settings for the same calls.
// Failures are Failure exceptions carrying the user's message.

#include <utility>
#include <vector>

#include "core/text.h"
#include "office/average_formula.h"
#include "office/cell_range.h"

namespace verdaxo {

// What a workbook says of itself (File > Properties). The creation time is the
// moment the target sets them; the creating program is always "Verdaxo".
struct DocumentProperties {
    Text title;
    Text subject;
    Text author;
};

// The page a sheet prints on: A4, centred horizontally, no page header; the page
// footer centred, "<beforeNumber>N<beforeCount>M" for page N of M.
struct PageSetup {
    bool landscape = false;
    int pagesWide = 0;  // fitted to so many pages' width, as many high as needed
    // Margins in millimetres.
    double marginLeftRight = 0;
    double marginTopBottom = 0;
    double marginHeaderFooter = 0;  // the page's edge to its header and footer
    Text footerBeforeNumber;
    Text footerBeforeCount;
};

// How the sheet prints.
struct PrintLayout {
    CellRange printArea;          // what prints
    int titleRow = 0;             // printed at the top of every page; 0 for none
    std::vector<int> pageBreaks;  // rows that start a new page, ascending
    PageSetup page;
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
    // The value axis' step from mark to mark, for values that are counts (a whole
    // number); 0: the office's own choice. A pie has no axis and ignores it.
    int valueStep = 0;
};

// How the texts of cells sit in them. A wrapped text breaks into lines within its
// column's width, and its row grows to show it whole; `wrapWidth` is the width its
// row is sized for by a target that writes each row once (as for setColumnWrap).
struct CellAlignment {
    bool centred = false;  // across; otherwise as the office places a value of its kind
    bool middle = false;   // down the row; otherwise at the bottom
    int wrapWidth = 0;     // 0: not wrapped
};

// A sheet of a workbook. The public calls check what every target refuses alike (a
// cell outside the sheet: Failure; a formula without "=", a page break above the
// first row, a chart without a series or over a range that is neither one row nor
// one column: std::invalid_argument), then hand the call to the target's own step.
class OfficeSheet {
  public:
    virtual ~OfficeSheet() = default;
    // Typed input: digits become a number, other non-empty text stays text, an empty
    // text leaves the cell empty. Never a formula.
    void setCellInput(int row, int column, const Text& text);
    // A formula in the user-interface language, e.g. "=СРЗНАЧ(H5:H14)": the local
    // average of a plain range alone (std::invalid_argument otherwise).
    void setCellFormulaLocal(int row, int column, const Text& formula);
    // A formula in the invariant (English) syntax with its leading "=", e.g.
    // "=SUMPRODUCT(--('Сводка'!$F$5:$F$9=$A6))", and the result it has now. The
    // formula may refer to any sheet of the workbook; a sheet's name is quoted.
    // The caller computes the result as an office does: a number never equals a text,
    // and texts compare with letter case ignored (what both Excel and LibreOffice do
    // with a file of this format; a live LibreOffice document compares case-sensitively
    // unless its IgnoreCase setting is on, so a live target turns it on).
    void setCellFormula(int row, int column, const Text& invariantFormula,
                        const FormulaResult& cached);
    void setCellFontSize(int row, int column, int points);
    void setCellBold(int row, int column);
    // The display format of a cell's number, as a format code in the invariant
    // (English) syntax, e.g. "0.0"; the stored value is unchanged.
    void setCellNumberFormat(int row, int column, const Text& formatCode);
    // How the cells of the range align their texts (CellAlignment above); wrapWidth
    // at least 0 (std::invalid_argument).
    void setCellAlignment(const CellRange& range, const CellAlignment& alignment);
    // Width of every column of the sheet, in digit widths of the standard font.
    void setAllColumnsWidth(int width);
    // Width of one column, in the same unit: the last width set for a column holds,
    // whether set for it alone or for all. A live office sizes its rows again for the
    // new width.
    void setColumnWidth(int column, int width);
    // Texts in this column wrap within the column's width, and its rows grow to show
    // them whole. `width` is the width a target that writes each row once sizes the
    // row for: the column's width when the sheet is complete, or, where that is set at
    // the end, the most it may be (a text that fits in it on one line fits in the
    // column, which is then at least as wide as that text).
    void setColumnWrap(int column, int width);

    // The sheet's tab name.
    void setSheetName(const Text& name);
    // The properties of the workbook that holds this sheet.
    void setDocumentProperties(const DocumentProperties& properties);
    // Rows 1 to `rows` stay in view while the rest scrolls; 0 for none
    // (std::invalid_argument below 0).
    void freezeTopRows(int rows);
    // An autofilter whose buttons sit on the range's first row.
    void setAutoFilter(const CellRange& range);
    void setPrintLayout(const PrintLayout& layout);
    // A chart over cells of this or another sheet of the workbook.
    void addChart(const ChartSpec& chart);
    // Whether each row goes out once and for good, in ascending order (a file written
    // as the rows come): nothing can then be written above the last row written.
    virtual bool writesRowsOnce() const { return false; }

  private:
    // The target's steps, called once the checks above have passed.
    virtual void doSetCellInput(int row, int column, const Text& text) = 0;
    // `parsed` is `formula` read by parseLocalFormula().
    virtual void doSetCellFormulaLocal(int row, int column, const Text& formula,
                                       const AverageFormula& parsed) = 0;
    virtual void doSetCellFormula(int row, int column, const Text& invariantFormula,
                                  const FormulaResult& cached) = 0;
    virtual void doSetCellFontSize(int row, int column, int points) = 0;
    virtual void doSetCellBold(int row, int column) = 0;
    virtual void doSetCellNumberFormat(int row, int column, const Text& formatCode) = 0;
    virtual void doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) = 0;
    virtual void doSetAllColumnsWidth(int width) = 0;
    virtual void doSetColumnWidth(int column, int width) = 0;
    virtual void doSetColumnWrap(int column, int width) = 0;
    virtual void doSetSheetName(const Text& name) = 0;
    virtual void doSetDocumentProperties(const DocumentProperties& properties) = 0;
    virtual void doFreezeTopRows(int rows) = 0;
    virtual void doSetAutoFilter(const CellRange& range) = 0;
    virtual void doSetPrintLayout(const PrintLayout& layout) = 0;
    virtual void doAddChart(const ChartSpec& chart) = 0;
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
