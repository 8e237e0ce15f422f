#pragma once
// The run's sheet in an Excel workbook. It is fixed when the workbook is added (the
// workbook Excel returns, its first worksheet), so every cell goes there whatever the
// user activates meanwhile. Cells are held back and sent a block of rows at a time
// (office/live/live_sheet.h): one call for the block's values (a 2-D array into the
// block's range), one for each rectangle of its formulas (in the invariant syntax,
// through Range.Formula), one for each kind and value of format. Before every setting
// that needs the content, and at the end, the held cells are sent. After a failure
// the sheet is dead: every later call repeats the failure, and finish() stays quiet.
//
// The parts of the sheet: its cells and settings (excel_sheet.cpp), its page
// (excel_page_setup.cpp) and its charts (excel_charts.cpp).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "office/excel/automation/dispatch.h"
#include "office/excel/excel_session.h"
#include "office/live/live_sheet.h"
#include "office/office.h"

namespace verdaxo {

class ExcelSheet : public LiveSheet {
  public:
    // The first sheet of a new workbook in the connected Excel. Throws Failure.
    explicit ExcelSheet(ExcelSession& session);
    // A sheet named `name` behind the others of `first`'s workbook; `first` stays
    // the sheet shown. Throws Failure.
    ExcelSheet(ExcelSheet& first, const Text& name);
    ~ExcelSheet() override;

    // What a sheet holds of Excel; made, used and released on the apartment's thread.
    struct Objects {
        std::shared_ptr<automation::Dispatch> workbook;
        automation::Dispatch sheet;
        automation::Dispatch cells;  // every cell of the sheet
    };

  private:
    void doSetCellInput(int row, int column, const Text& text) override;
    void doSetCellFormulaLocal(int row, int column, const Text& formula,
                               const AverageFormula& parsed) override;
    void doSetCellFormula(int row, int column, const Text& invariantFormula,
                          const FormulaResult& cached) override;
    void doSetAllColumnsWidth(int width) override;
    void doSetColumnWidth(int column, int width) override;
    void doSetColumnWrap(int column, int width) override;
    void doSetSheetName(const Text& name) override;
    void doSetDocumentProperties(const DocumentProperties& properties) override;
    void doFreezeTopRows(int rows) override;
    void doSetAutoFilter(const CellRange& range) override;
    // excel_page_setup.cpp
    void doSetPrintLayout(const PrintLayout& layout) override;
    // excel_charts.cpp
    void doAddChart(const ChartSpec& chart) override;
    void doAddDataBar(const CellRange& range, const DataBar& bar) override;

    void sendBlock(LiveBlock block) override;
    void sendCell(int row, int column, const LiveCell& cell) override;
    // The format's place in numberFormats_.
    int numberFormatKey(const Text& formatCode) override;
    // A fit of the rows is due.
    bool sendsMore() const override;

    void sendBeforeWidth();
    void widthChanged();

    // Runs `step` with the sheet's objects in Excel's apartment; the first failure
    // kills the sheet (guarded()).
    void run(std::function<void(Objects& objects, automation::Dispatch& application)> step);

    ExcelSession& session_;
    std::shared_ptr<Objects> objects_;
    std::vector<Text> numberFormats_;  // the codes of the formats asked for, by key

    // The rows where a text may wrap: those of wrapped cells, and those where a wrapped
    // column holds a text.
    class WrapSpans {
      public:
        void textWritten(int row, int column);
        void cellsWrap(const CellRange& range);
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
    // The rows to fit at the next send (those of wrapped texts when a width changed),
    // and whether widths are being set, so that the fit waits for the last.
    std::optional<std::pair<int, int>> rowsToFit_;
    bool settingWidths_ = false;
};

}  // namespace verdaxo
