#include "tests/support/recording_office.h"

namespace verdaxo::test {
namespace {

std::string rangeText(const CellRange& range) {
    return std::to_string(range.firstRow) + "," + std::to_string(range.firstColumn) + ":" +
           std::to_string(range.lastRow) + "," + std::to_string(range.lastColumn);
}

std::string at(const char* what, int row, int column) {
    return std::string(what) + " " + std::to_string(row) + "," + std::to_string(column);
}

}  // namespace

void RecordingSheet::note(std::string line) {
    if (calls_ != nullptr) calls_->push_back(std::move(line));
}

std::map<std::pair<int, int>, Text> RecordingSheet::dataCells() const {
    std::map<std::pair<int, int>, Text> cells;
    const int end = footerNextRow().value_or(1 << 30);
    for (const auto& [place, text] : inputs) {
        if (place.first >= 5 && place.first < end) cells[place] = text;
    }
    return cells;
}

std::optional<int> RecordingSheet::footerNextRow() const {
    for (const auto& [place, text] : inputs) {
        if (place.second == 1 && text == u"Средние значения:") return place.first - 2;
    }
    return std::nullopt;
}

void RecordingSheet::doSetCellInput(int row, int column, const Text& text) {
    ++inputCount;
    lastInputRow = row;
    if (keepInputs) inputs[{row, column}] = text;
    if (calls_ != nullptr) note(at("input", row, column) + " " + toUtf8(text));
}

void RecordingSheet::doSetCellFormulaLocal(int row, int column, const Text& formula,
                                           const AverageFormula&) {
    formulas[{row, column}] = formula;
    note(at("formula", row, column) + " " + toUtf8(formula));
}

void RecordingSheet::doSetCellFormula(int row, int column, const Text& formula,
                                      const FormulaResult&) {
    formulas[{row, column}] = formula;
    note(at("invariant formula", row, column) + " " + toUtf8(formula));
}

void RecordingSheet::doAddChart(const ChartSpec& chart) {
    ++charts;
    note("chart " + toUtf8(chart.title));
}

void RecordingSheet::doAddDataBar(const CellRange& range, const DataBar&) {
    ++dataBars;
    note(at("data bar", range.firstRow, range.firstColumn) + " to " +
         std::to_string(range.lastRow) + "," + std::to_string(range.lastColumn));
}

void RecordingSheet::doSetCellFontSize(int row, int column, int points) {
    note(at("size", row, column) + " " + std::to_string(points));
}

void RecordingSheet::doSetCellBold(int row, int column) { note(at("bold", row, column)); }

void RecordingSheet::doSetCellNumberFormat(int row, int column, const Text& formatCode) {
    note(at("number format", row, column) + " " + toUtf8(formatCode));
}

void RecordingSheet::doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) {
    std::string how;
    if (alignment.centred) how += " centred";
    if (alignment.middle) how += " middle";
    if (alignment.wrapWidth != 0) how += " wrapped at " + std::to_string(alignment.wrapWidth);
    note("align " + rangeText(range) + how);
}

void RecordingSheet::doSetAllColumnsWidth(int width) {
    ++widthsSet;
    note("width " + std::to_string(width));
}

void RecordingSheet::doSetColumnWidth(int column, int width) {
    ++widthsSet;
    note("width of " + std::to_string(column) + " " + std::to_string(width));
}

void RecordingSheet::doSetColumnWrap(int column, int width) {
    note("wrap " + std::to_string(column) + " width " + std::to_string(width));
}

void RecordingSheet::doSetSheetName(const Text& name) { note("sheet name " + toUtf8(name)); }

void RecordingSheet::doSetDocumentProperties(const DocumentProperties& properties) {
    note("properties " + toUtf8(properties.title) + " / " + toUtf8(properties.subject) + " / " +
         toUtf8(properties.author));
}

void RecordingSheet::doFreezeTopRows(int rows) { note("freeze " + std::to_string(rows)); }

void RecordingSheet::doSetAutoFilter(const CellRange& range) {
    note("autofilter " + rangeText(range));
}

void RecordingSheet::doSetPrintLayout(const PrintLayout& layout) {
    note("print " + rangeText(layout.printArea) + " title row " + std::to_string(layout.titleRow));
}

void RecordingOffice::show() { log_.push_back("show"); }

OfficeSheet& RecordingOffice::addWorkbook() {
    log_.push_back("addWorkbook");
    sheets.emplace_back(sheetCalls_);
    sheets.back().keepInputs = keepInputs;
    return sheets.back();
}

OfficeSheet& RecordingOffice::addSheet(const Text& name) {
    log_.push_back("addSheet " + toUtf8(name));
    addedSheets.emplace_back(sheetCalls_);
    return addedSheets.back();
}

}  // namespace verdaxo::test
