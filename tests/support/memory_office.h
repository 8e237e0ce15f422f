#pragma once
// An office held in memory: every workbook and cell as a live office would hold
// them, for tests of every layer. Each cell keeps its value (nothing, a number, a
// text or a formula, exactly as set), its font size and bold face. Local averages
// show their result the way an office computes it, live; an invariant formula shows
// the result it was given (the tests compute theirs independently).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "office/average_formula.h"
#include "office/office.h"

namespace verdaxo {

struct MemoryCell {
    enum class Kind { Empty, Number, Text, Formula, InvariantFormula };
    Kind kind = Kind::Empty;
    double number = 0;            // Kind::Number
    Text text;                    // Kind::Text: the text; Kind::Formula: its local text;
                                  // Kind::InvariantFormula: its invariant text
    FormulaResult cached;         // Kind::InvariantFormula
    std::optional<int> fontSize;  // points; nothing for the default font
    bool bold = false;
    Text numberFormat;  // empty: the office's general format
    CellAlignment alignment;
};

class MemorySheet : public OfficeSheet {
  public:
    // `beforeEachOperation` runs first in every operation and may throw to refuse it.
    // A sheet added with its name has it from the start.
    explicit MemorySheet(std::function<void()> beforeEachOperation = {},
                         std::optional<Text> name = {});

  private:
    // The office interface's checks come first (office/office.h); then
    // `beforeEachOperation`, which may refuse the call.
    void doSetCellInput(int row, int column, const Text& text) override;
    // Kept as given, its result computed live.
    void doSetCellFormulaLocal(int row, int column, const Text& formula,
                               const AverageFormula& parsed) override;
    // Kept as given, with its result.
    void doSetCellFormula(int row, int column, const Text& invariantFormula,
                          const FormulaResult& cached) override;
    void doSetCellFontSize(int row, int column, int points) override;
    void doSetCellBold(int row, int column) override;
    void doSetCellNumberFormat(int row, int column, const Text& formatCode) override;
    // Touches every cell of the range.
    void doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) override;
    void doSetAllColumnsWidth(int width) override;
    void doSetColumnWidth(int column, int width) override;
    // Row heights are not kept: `width` only matters to a target that sizes rows.
    void doSetColumnWrap(int column, int width) override;
    void doSetSheetName(const Text& name) override;
    void doSetDocumentProperties(const DocumentProperties& properties) override;
    void doFreezeTopRows(int rows) override;
    void doSetAutoFilter(const CellRange& range) override;
    void doSetPrintLayout(const PrintLayout& layout) override;
    // Kept as given.
    void doAddChart(const ChartSpec& chart) override;

  public:
    // The cell, or nullptr when nothing was ever done to it.
    const MemoryCell* cell(int row, int column) const;
    // What the cell shows: its text, its number (shownNumber), a formula's result
    // (shownFormulaResult; an invariant formula's as given), or "" for an empty cell.
    Text textAt(int row, int column) const;
    // The cell's number or its formula's numeric result; nothing otherwise.
    std::optional<double> numberAt(int row, int column) const;
    // A formula's result (nothing: division by zero); std::logic_error for a cell
    // without a formula.
    std::optional<double> formulaResult(int row, int column) const;
    // Every touched cell, by (row, column) in ascending order.
    const std::map<std::pair<int, int>, MemoryCell>& cells() const { return cells_; }
    // The width set for all columns, if any.
    std::optional<int> allColumnsWidth() const { return allColumnsWidth_; }
    // The width a column has: its own, else the one set for all; nothing if neither.
    std::optional<int> columnWidth(int column) const;
    // The sheet's settings as last set; nothing where never set.
    const std::set<int>& wrappedColumns() const { return wrappedColumns_; }
    // The width each wrapped column's rows are sized for.
    const std::map<int, int>& wrapWidths() const { return wrapWidths_; }
    const std::optional<Text>& sheetName() const { return sheetName_; }
    const std::optional<DocumentProperties>& documentProperties() const { return properties_; }
    const std::optional<int>& frozenTopRows() const { return frozenTopRows_; }
    const std::optional<CellRange>& autoFilter() const { return autoFilter_; }
    const std::optional<PrintLayout>& printLayout() const { return printLayout_; }
    const std::vector<ChartSpec>& charts() const { return charts_; }

  private:
    MemoryCell& touch(int row, int column);
    void beforeOperation();

    std::function<void()> beforeEachOperation_;
    std::map<std::pair<int, int>, MemoryCell> cells_;
    std::optional<int> allColumnsWidth_;
    std::map<int, int> columnWidths_;
    std::set<int> wrappedColumns_;
    std::map<int, int> wrapWidths_;
    std::optional<Text> sheetName_;
    std::optional<DocumentProperties> properties_;
    std::optional<int> frozenTopRows_;
    std::optional<CellRange> autoFilter_;
    std::optional<PrintLayout> printLayout_;
    std::vector<ChartSpec> charts_;
};

class MemoryWorkbook {
  public:
    explicit MemoryWorkbook(std::function<void()> beforeEachOperation = {});

    MemorySheet& firstSheet() { return *sheets_.front(); }
    const MemorySheet& firstSheet() const { return *sheets_.front(); }
    // A sheet behind the others, named.
    MemorySheet& addSheet(const Text& name);
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    // The sheets in their order, from 0; std::out_of_range otherwise.
    const MemorySheet& sheet(int index) const;
    // The sheet of that name, or nullptr.
    const MemorySheet* sheetNamed(TextView name) const;

  private:
    std::function<void()> beforeEachOperation_;
    // Held by pointer: a sheet handed out stays where it is while more are added.
    std::vector<std::unique_ptr<MemorySheet>> sheets_;
};

class MemoryOffice : public OfficeApplication {
  public:
    MemoryOffice() = default;
    MemoryOffice(const MemoryOffice&) = delete;
    MemoryOffice& operator=(const MemoryOffice&) = delete;

    void show() override;
    OfficeSheet& addWorkbook() override;
    OfficeSheet& addSheet(const Text& name) override;

    bool shown() const { return shown_; }
    int workbookCount() const { return static_cast<int>(workbooks_.size()); }
    // The workbooks in the order added, from 0; std::out_of_range otherwise.
    const MemoryWorkbook& workbook(int index) const;
    // The first sheet of the newest workbook; std::logic_error when none was added.
    const MemorySheet& lastSheet() const;
    // The newest workbook; std::logic_error when none was added.
    const MemoryWorkbook& lastWorkbook() const;

    // Stands in for an office that goes away: after `operations` more successful
    // operations (show, addWorkbook, addSheet and every cell or width call count one each),
    // every operation throws Failure(utf8Message) and changes nothing.
    void failAfter(int operations, std::string utf8Message);

  private:
    void countOperation();

    bool shown_ = false;
    // Held by pointer: a sheet handed out stays where it is while more are added.
    std::vector<std::unique_ptr<MemoryWorkbook>> workbooks_;
    std::optional<int> operationsLeft_;
    std::string failureMessage_;
};

}  // namespace verdaxo
