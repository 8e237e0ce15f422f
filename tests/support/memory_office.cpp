#include "tests/support/memory_office.h"

#include <stdexcept>

#include "core/failure.h"
#include "office/typed_input.h"

namespace verdaxo {

MemorySheet::MemorySheet(std::function<void()> beforeEachOperation, std::optional<Text> name)
    : beforeEachOperation_(std::move(beforeEachOperation)), sheetName_(std::move(name)) {}

void MemorySheet::beforeOperation() {
    if (beforeEachOperation_) beforeEachOperation_();
}

MemoryCell& MemorySheet::touch(int row, int column) {
    beforeOperation();
    return cells_[{row, column}];
}

void MemorySheet::doSetCellInput(int row, int column, const Text& text) {
    MemoryCell& cell = touch(row, column);
    CellInput input = typedInput(text);
    switch (input.kind) {
        case CellInput::Kind::Empty:
            cell.kind = MemoryCell::Kind::Empty;
            cell.text.clear();
            break;
        case CellInput::Kind::Number:
            cell.kind = MemoryCell::Kind::Number;
            cell.number = input.number;
            cell.text.clear();
            break;
        case CellInput::Kind::Text:
            cell.kind = MemoryCell::Kind::Text;
            cell.text = std::move(input.text);
            break;
    }
}

void MemorySheet::doSetCellFormulaLocal(int row, int column, const Text& formula,
                                        const AverageFormula& /*parsed*/) {
    MemoryCell& cell = touch(row, column);
    cell.kind = MemoryCell::Kind::Formula;
    cell.text = formula;
}

void MemorySheet::doSetCellFormula(int row, int column, const Text& invariantFormula,
                                   const FormulaResult& cached) {
    MemoryCell& cell = touch(row, column);
    cell.kind = MemoryCell::Kind::InvariantFormula;
    cell.text = invariantFormula;
    cell.cached = cached;
}

void MemorySheet::doSetCellFontSize(int row, int column, int points) {
    touch(row, column).fontSize = points;
}

void MemorySheet::doSetCellBold(int row, int column) { touch(row, column).bold = true; }

void MemorySheet::doSetCellNumberFormat(int row, int column, const Text& formatCode) {
    touch(row, column).numberFormat = formatCode;
}

void MemorySheet::doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) {
    beforeOperation();
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            cells_[{row, column}].alignment = alignment;
        }
    }
}

void MemorySheet::doSetAllColumnsWidth(int width) {
    beforeOperation();
    allColumnsWidth_ = width;
    columnWidths_.clear();
}

void MemorySheet::doSetColumnWidth(int column, int width) {
    beforeOperation();
    columnWidths_[column] = width;
}

std::optional<int> MemorySheet::columnWidth(int column) const {
    const auto own = columnWidths_.find(column);
    if (own != columnWidths_.end()) return own->second;
    return allColumnsWidth_;
}

void MemorySheet::doSetColumnWrap(int column, int width) {
    beforeOperation();
    wrappedColumns_.insert(column);
    wrapWidths_[column] = width;
}

void MemorySheet::doSetSheetName(const Text& name) {
    beforeOperation();
    sheetName_ = name;
}

void MemorySheet::doSetDocumentProperties(const DocumentProperties& properties) {
    beforeOperation();
    properties_ = properties;
}

void MemorySheet::doFreezeTopRows(int rows) {
    beforeOperation();
    frozenTopRows_ = rows;
}

void MemorySheet::doSetAutoFilter(const CellRange& range) {
    beforeOperation();
    autoFilter_ = range;
}

void MemorySheet::doSetPrintLayout(const PrintLayout& layout) {
    beforeOperation();
    printLayout_ = layout;
}

void MemorySheet::doAddChart(const ChartSpec& chart) {
    beforeOperation();
    charts_.push_back(chart);
}

const MemoryCell* MemorySheet::cell(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? nullptr : &found->second;
}

std::optional<double> MemorySheet::formulaResult(int row, int column) const {
    const MemoryCell* formulaCell = cell(row, column);
    if (formulaCell == nullptr || formulaCell->kind != MemoryCell::Kind::Formula) {
        throw std::logic_error("no formula in this cell");
    }
    const CellRange range = parseLocalFormula(formulaCell->text).range;
    // Only entered numbers count: the sheet never averages a formula.
    Mean mean;
    const auto end = cells_.upper_bound({range.lastRow, range.lastColumn});
    for (auto it = cells_.lower_bound({range.firstRow, range.firstColumn}); it != end; ++it) {
        const auto [at, value] = *it;
        if (value.kind == MemoryCell::Kind::Number && range.contains(at.first, at.second)) {
            mean.add(value.number);
        }
    }
    return mean.result();
}

Text MemorySheet::textAt(int row, int column) const {
    const MemoryCell* shown = cell(row, column);
    if (shown == nullptr) return {};
    switch (shown->kind) {
        case MemoryCell::Kind::Number:
            return shownNumber(shown->number);
        case MemoryCell::Kind::Formula:
            return shownFormulaResult(formulaResult(row, column));
        case MemoryCell::Kind::InvariantFormula:
            if (shown->cached.kind == FormulaResult::Kind::Number) {
                return shownNumber(shown->cached.number);
            }
            return shown->cached.text;
        default:
            return shown->text;
    }
}

std::optional<double> MemorySheet::numberAt(int row, int column) const {
    const MemoryCell* shown = cell(row, column);
    if (shown == nullptr) return std::nullopt;
    if (shown->kind == MemoryCell::Kind::Number) return shown->number;
    if (shown->kind == MemoryCell::Kind::Formula) return formulaResult(row, column);
    if (shown->kind == MemoryCell::Kind::InvariantFormula &&
        shown->cached.kind == FormulaResult::Kind::Number) {
        return shown->cached.number;
    }
    return std::nullopt;
}

MemoryWorkbook::MemoryWorkbook(std::function<void()> beforeEachOperation)
    : beforeEachOperation_(std::move(beforeEachOperation)) {
    sheets_.push_back(std::make_unique<MemorySheet>(beforeEachOperation_));
}

MemorySheet& MemoryWorkbook::addSheet(const Text& name) {
    sheets_.push_back(std::make_unique<MemorySheet>(beforeEachOperation_, name));
    return *sheets_.back();
}

const MemorySheet& MemoryWorkbook::sheet(int index) const {
    if (index < 0 || index >= sheetCount()) throw std::out_of_range("no such sheet");
    return *sheets_[static_cast<std::size_t>(index)];
}

const MemorySheet* MemoryWorkbook::sheetNamed(TextView name) const {
    for (const auto& sheet : sheets_) {
        if (sheet->sheetName() && *sheet->sheetName() == name) return sheet.get();
    }
    return nullptr;
}

void MemoryOffice::countOperation() {
    if (!operationsLeft_) return;
    if (*operationsLeft_ == 0) throw Failure(failureMessage_);
    --*operationsLeft_;
}

void MemoryOffice::show() {
    countOperation();
    shown_ = true;
}

OfficeSheet& MemoryOffice::addWorkbook() {
    countOperation();
    workbooks_.push_back(std::make_unique<MemoryWorkbook>([this] { countOperation(); }));
    return workbooks_.back()->firstSheet();
}

OfficeSheet& MemoryOffice::addSheet(const Text& name) {
    if (workbooks_.empty()) throw std::logic_error("addSheet before addWorkbook");
    countOperation();
    return workbooks_.back()->addSheet(name);
}

const MemoryWorkbook& MemoryOffice::lastWorkbook() const {
    if (workbooks_.empty()) throw std::logic_error("no workbook was added");
    return *workbooks_.back();
}

const MemoryWorkbook& MemoryOffice::workbook(int index) const {
    if (index < 0 || index >= workbookCount()) throw std::out_of_range("no such workbook");
    return *workbooks_[static_cast<std::size_t>(index)];
}

const MemorySheet& MemoryOffice::lastSheet() const {
    if (workbooks_.empty()) throw std::logic_error("no workbook was added");
    return workbooks_.back()->firstSheet();
}

void MemoryOffice::failAfter(int operations, std::string utf8Message) {
    operationsLeft_ = operations;
    failureMessage_ = std::move(utf8Message);
}

}  // namespace verdaxo
