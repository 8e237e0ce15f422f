#include "office/office.h"

#include <stdexcept>

#include "office/sheet_limits.h"

namespace verdaxo {
namespace {

void checkRangeInsideSheet(const CellRange& range) {
    checkInsideSheet(range.firstRow, range.firstColumn);
    checkInsideSheet(range.lastRow, range.lastColumn);
}

// A chart's categories and values lie in one row or one column.
void checkChartRange(const CellRange& range) {
    checkRangeInsideSheet(range);
    if (range.firstRow != range.lastRow && range.firstColumn != range.lastColumn) {
        throw std::invalid_argument("a chart's range is one row or one column");
    }
}

}  // namespace

void OfficeSheet::setCellInput(int row, int column, const Text& text) {
    checkInsideSheet(row, column);
    doSetCellInput(row, column, text);
}

void OfficeSheet::setCellFormulaLocal(int row, int column, const Text& formula) {
    checkInsideSheet(row, column);
    const AverageFormula parsed = parseLocalFormula(formula);
    doSetCellFormulaLocal(row, column, formula, parsed);
}

void OfficeSheet::setCellFormula(int row, int column, const Text& invariantFormula,
                                 const FormulaResult& cached) {
    if (!invariantFormula.starts_with(u'=')) {
        throw std::invalid_argument("a formula starts with \"=\": " + toUtf8(invariantFormula));
    }
    checkInsideSheet(row, column);
    doSetCellFormula(row, column, invariantFormula, cached);
}

void OfficeSheet::setCellFontSize(int row, int column, int points) {
    checkInsideSheet(row, column);
    doSetCellFontSize(row, column, points);
}

void OfficeSheet::setCellBold(int row, int column) {
    checkInsideSheet(row, column);
    doSetCellBold(row, column);
}

void OfficeSheet::setCellNumberFormat(int row, int column, const Text& formatCode) {
    checkInsideSheet(row, column);
    doSetCellNumberFormat(row, column, formatCode);
}

void OfficeSheet::setCellAlignment(const CellRange& range, const CellAlignment& alignment) {
    checkRangeInsideSheet(range);
    if (alignment.wrapWidth < 0) throw std::invalid_argument("a negative width to wrap at");
    doSetCellAlignment(range, alignment);
}

void OfficeSheet::setAllColumnsWidth(int width) { doSetAllColumnsWidth(width); }

void OfficeSheet::setColumnWidth(int column, int width) {
    checkInsideSheet(1, column);
    doSetColumnWidth(column, width);
}

void OfficeSheet::setColumnWrap(int column, int width) {
    checkInsideSheet(1, column);
    doSetColumnWrap(column, width);
}

void OfficeSheet::setSheetName(const Text& name) { doSetSheetName(name); }

void OfficeSheet::setDocumentProperties(const DocumentProperties& properties) {
    doSetDocumentProperties(properties);
}

void OfficeSheet::freezeTopRows(int rows) {
    if (rows < 0) throw std::invalid_argument("a negative number of rows to freeze");
    if (rows > 0) checkInsideSheet(rows, 1);
    doFreezeTopRows(rows);
}

void OfficeSheet::setAutoFilter(const CellRange& range) {
    checkRangeInsideSheet(range);
    doSetAutoFilter(range);
}

void OfficeSheet::setPrintLayout(const PrintLayout& layout) {
    checkRangeInsideSheet(layout.printArea);
    if (layout.titleRow > 0) checkInsideSheet(layout.titleRow, 1);
    for (const int row : layout.pageBreaks) {
        checkInsideSheet(row, 1);
        if (row == 1) throw std::invalid_argument("a page break above the first row");
    }
    doSetPrintLayout(layout);
}

void OfficeSheet::addChart(const ChartSpec& chart) {
    checkInsideSheet(chart.anchorRow, chart.anchorColumn);
    checkChartRange(chart.categories);
    if (chart.series.empty()) throw std::invalid_argument("a chart without a series");
    // A pie shows its first series alone.
    const std::size_t shown = chart.kind == ChartSpec::Kind::Pie ? 1 : chart.series.size();
    for (std::size_t i = 0; i < shown; ++i) {
        checkChartRange(chart.series[i].values);
        checkInsideSheet(chart.series[i].nameRow, chart.series[i].nameColumn);
    }
    doAddChart(chart);
}

void OfficeSheet::addDataBar(const CellRange& range, const DataBar& bar) {
    checkRangeInsideSheet(range);
    if (!(bar.lowest < bar.highest)) throw std::invalid_argument("a data bar's bounds in reverse");
    doAddDataBar(range, bar);
}

}  // namespace verdaxo
