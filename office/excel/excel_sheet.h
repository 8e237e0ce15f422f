#pragma once
// The run's sheet in an Excel workbook. It is fixed when the workbook is added (the
// workbook Excel returns, its first worksheet), so every cell goes there whatever the
// user activates meanwhile. Cells are held back and sent a block of rows at a time
// (one call for the block's values, a 2-D array into the block's range), reaching
// Excel at most 100 ms after the last, so the user sees the sheet grow while a call
// per cell would make a large run take minutes. Formulas go in the invariant syntax
// through Range.Formula, formats one call per kind and value. Before every setting
// that needs the content, and at the end, the held cells are sent. After a failure
// the sheet is dead: every later call repeats the failure, and finish() stays quiet.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "office/excel/excel_session.h"
#include "office/office.h"

namespace verdaxo {

class ExcelSheet : public OfficeSheet {
  public:
    // The first sheet of a new workbook in the connected Excel. Throws Failure.
    explicit ExcelSheet(ExcelSession& session);
    // A sheet named `name` behind the others of `first`'s workbook; `first` stays
    // the sheet shown. Throws Failure.
    ExcelSheet(ExcelSheet& first, const Text& name);
    ~ExcelSheet() override;

    // Sends what is held back. Quiet when the sheet has already failed.
    void finish();

    struct Objects;
    struct Cell {
        enum class Kind { Empty, Number, Text, Formula };
        Kind kind = Kind::Empty;
        double number = 0;
        Text text;  // Kind::Text: as Excel is to receive it; Kind::Formula: invariant
    };
    enum class Format { Bold, FontSize, NumberFormat, Centred, Middle, Wrapped };
    struct FormatRequest {
        int row;
        int column;
        Format format;
        Text value;  // points in decimal, or the format code
    };

  private:
    void doSetCellInput(int row, int column, const Text& text) override;
    void doSetCellFormulaLocal(int row, int column, const Text& formula,
                               const AverageFormula& parsed) override;
    void doSetCellFormula(int row, int column, const Text& invariantFormula,
                          const FormulaResult& cached) override;
    void doSetCellFontSize(int row, int column, int points) override;
    void doSetCellBold(int row, int column) override;
    void doSetCellNumberFormat(int row, int column, const Text& formatCode) override;
    void doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) override;
    void doSetAllColumnsWidth(int width) override;
    void doSetColumnWidth(int column, int width) override;
    void doSetColumnWrap(int column, int width) override;
    void doSetSheetName(const Text& name) override;
    void doSetDocumentProperties(const DocumentProperties& properties) override;
    void doFreezeTopRows(int rows) override;
    void doSetAutoFilter(const CellRange& range) override;
    void doSetPrintLayout(const PrintLayout& layout) override;
    void doAddChart(const ChartSpec& chart) override;

    void put(int row, int column, Cell cell);
    void format(int row, int column, Format format, Text value);
    void sendIfDue();
    // What is held back, then the rows' fit when widths changed since the last.
    void send();
    void sendCells();
    void widthChanged();
    void fitRows();
    // Runs `step` with the sheet's objects in Excel's apartment; the first failure
    // kills the sheet.
    void run(std::function<void(Objects& objects, automation::Dispatch& application)> step);

    ExcelSession& session_;
    std::shared_ptr<Objects> objects_;
    Text name_;
    std::optional<std::string> failure_;
    std::map<int, std::map<int, Cell>> held_;
    int firstHeldRow_ = 1;
    std::vector<FormatRequest> formats_;
    // The rows where a text may wrap: those of wrapped cells, and those where a wrapped
    // column holds a text.
    class WrapSpans {
      public:
        void textWritten(int row, int column);
        void cellWraps(int row);
        void columnWraps(int column);
        // From the first such row to the last; nothing when no text wraps.
        std::optional<std::pair<int, int>> rows();

      private:
        void add(int first, int last);
        std::map<int, std::pair<int, int>> texts_;  // by column: first and last text row
        std::set<int> columns_;
        std::optional<std::pair<int, int>> rows_;
    };
    WrapSpans wraps_;
    // The rows to fit at the next send: those of wrapped texts when a width changed.
    std::optional<std::pair<int, int>> rowsToFit_;
    std::chrono::steady_clock::time_point lastSend_;
    // What the deadline of the next block is weighed against, in milliseconds: how long
    // a send takes (the longest of late, fading by a send), and the longest time between
    // two cells of this block and of the last.
    double sendTook_ = 0;
    std::chrono::steady_clock::time_point lastCell_;
    double longestStep_ = 0;
    double lastBlockStep_ = 0;
};

}  // namespace verdaxo
