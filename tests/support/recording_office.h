#pragma once
// An office that records what reaches it, for the tests of the layers above the
// office interface: every call noted in order as a line of text ("input 5,1 9А",
// "bold 4,2", "print 1,1:30,13 title row 4", …), in a log of its own or in one shared
// with other fakes, and the cells typed in kept for tests that look at them.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "office/office.h"

namespace verdaxo::test {

using CallLog = std::vector<std::string>;

class RecordingSheet : public OfficeSheet {
  public:
    // Each call as a line in `calls`, when given.
    explicit RecordingSheet(CallLog* calls = nullptr) : calls_(calls) {}

    // The data cells (row 5 on) written before the footer's first row, if any.
    std::map<std::pair<int, int>, Text> dataCells() const;
    // The nextRow the footer was written for, found by its averages caption.
    std::optional<int> footerNextRow() const;

    // Off for runs of many thousand rows: then only the counters are kept.
    bool keepInputs = true;
    std::map<std::pair<int, int>, Text> inputs;
    std::map<std::pair<int, int>, Text> formulas;
    int inputCount = 0;
    int lastInputRow = 0;
    int widthsSet = 0;
    int charts = 0;

  private:
    void doSetCellInput(int row, int column, const Text& text) override;
    void doSetCellFormulaLocal(int row, int column, const Text& formula,
                               const AverageFormula& parsed) override;
    void doSetCellFormula(int row, int column, const Text& formula,
                          const FormulaResult& cached) override;
    void doAddChart(const ChartSpec& chart) override;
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

    void note(std::string line);

    CallLog* calls_;
};

class RecordingOffice : public OfficeApplication {
  public:
    // Every call, the sheets' too, noted in `calls`.
    RecordingOffice() : log_(calls), sheetCalls_(&calls) {}
    // The office's own calls (show, addWorkbook, addSheet) noted in a log shared with
    // other fakes; its sheets only count theirs.
    explicit RecordingOffice(CallLog& log) : log_(log) {}
    RecordingOffice(const RecordingOffice&) = delete;
    RecordingOffice& operator=(const RecordingOffice&) = delete;

    void show() override;
    OfficeSheet& addWorkbook() override;
    OfficeSheet& addSheet(const Text& name) override;

    // The first sheet of the newest workbook.
    RecordingSheet& sheet() { return sheets.back(); }

    CallLog calls;                           // with the first constructor
    std::deque<RecordingSheet> sheets;       // references stay valid as sheets are added
    std::deque<RecordingSheet> addedSheets;  // every sheet behind a first one
    bool keepInputs = true;

  private:
    CallLog& log_;
    CallLog* sheetCalls_ = nullptr;
};

}  // namespace verdaxo::test
