#pragma once
// Fakes for the run's tests: a window with a fixed list, and an office that records
// what reaches it. Both note their calls in one shared log, so tests see the order.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "office/office.h"
#include "results/text.h"
#include "run/analysis_run.h"

namespace verdaxo::test {

using CallLog = std::vector<std::string>;

struct FakeEntry {
    std::string text;
    bool selected = true;
};

// A selection as a front gives one: entries that are absolute paths stand for
// themselves, as the command line's do, so that tests can pick files anywhere.
class FakeSelection : public RunSelection {
  public:
    FakeSelection(CallLog& log, std::string folder, std::vector<FakeEntry> entries,
                  Text title = u"")
        : log_(log), folder_(std::move(folder)), entries_(std::move(entries)), title_(title) {}

    Text promptTitle() override {
        log_.push_back("prompt");
        return title_;
    }
    std::string folderText() const override {
        log_.push_back("folderText");
        return folder_;
    }
    int itemCount() const override {
        log_.push_back("itemCount");
        return static_cast<int>(entries_.size());
    }
    std::string itemText(int index) const override { return entries_.at(index).text; }
    bool itemSelected(int index) const override { return entries_.at(index).selected; }
    std::string itemPath(const std::string& folderText, int index) const override {
        const std::string& entry = entries_.at(index).text;
        return !entry.empty() && entry.front() == '/' ? entry : resultFilePath(folderText, entry);
    }
    void runFinished() override { log_.push_back("runFinished"); }
    void fileProcessed(int processed, int selectedInAll) override {
        progress.emplace_back(processed, selectedInAll);
    }

    std::vector<std::pair<int, int>> progress;

  private:
    CallLog& log_;
    std::string folder_;
    std::vector<FakeEntry> entries_;
    Text title_;
};

class RecordingSheet : public OfficeSheet {
  public:
    void doSetCellInput(int row, int column, const Text& text) override {
        ++inputCount;
        lastInputRow = row;
        if (keepInputs) inputs[{row, column}] = text;
    }
    void doSetCellFormulaLocal(int row, int column, const Text& formula,
                               const AverageFormula&) override {
        formulas[{row, column}] = formula;
    }
    void doSetCellFormula(int row, int column, const Text& formula, const FormulaResult&) override {
        formulas[{row, column}] = formula;
    }
    void doAddChart(const ChartSpec&) override { ++charts; }
    void doSetCellFontSize(int, int, int) override {}
    void doSetCellBold(int, int) override {}
    void doSetCellNumberFormat(int, int, const Text&) override {}
    void doSetAllColumnsWidth(int) override { ++widthsSet; }
    void doSetColumnWrap(int, int) override {}
    void doSetSheetName(const Text&) override {}
    void doSetDocumentProperties(const DocumentProperties&) override {}
    void doFreezeTopRows(int) override {}
    void doSetAutoFilter(const CellRange&) override {}
    void doSetPrintLayout(const PrintLayout&) override {}

    // The data cells (row 5 on) written before the footer's first row, if any.
    std::map<std::pair<int, int>, Text> dataCells() const {
        std::map<std::pair<int, int>, Text> cells;
        const int end = footerNextRow().value_or(1 << 30);
        for (const auto& [at, text] : inputs) {
            if (at.first >= 5 && at.first < end) cells[at] = text;
        }
        return cells;
    }
    // The nextRow the footer was written for, found by its averages caption.
    std::optional<int> footerNextRow() const {
        for (const auto& [at, text] : inputs) {
            if (at.second == 1 && text == u"Средние значения:") return at.first - 2;
        }
        return std::nullopt;
    }

    // Off for runs of many thousand rows: then only the counters are kept.
    bool keepInputs = true;
    std::map<std::pair<int, int>, Text> inputs;
    std::map<std::pair<int, int>, Text> formulas;
    int inputCount = 0;
    int lastInputRow = 0;
    int widthsSet = 0;
    int charts = 0;
};

class RecordingOffice : public OfficeApplication {
  public:
    explicit RecordingOffice(CallLog& log) : log_(log) {}

    void show() override { log_.push_back("show"); }
    OfficeSheet& addWorkbook() override {
        log_.push_back("addWorkbook");
        sheets.emplace_back();
        sheets.back().keepInputs = keepInputs;
        return sheets.back();
    }
    OfficeSheet& addSheet(const Text& name) override {
        log_.push_back("addSheet " + toUtf8(name));
        addedSheets.emplace_back();
        return addedSheets.back();
    }
    // The first sheet of the newest workbook.
    RecordingSheet& sheet() { return sheets.back(); }

    std::deque<RecordingSheet> sheets;       // references stay valid as sheets are added
    std::deque<RecordingSheet> addedSheets;  // every sheet behind a first one
    bool keepInputs = true;

  private:
    CallLog& log_;
};

}  // namespace verdaxo::test
