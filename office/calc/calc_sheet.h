#pragma once
// The run's sheet in a live Calc document. Cells are held back and sent a block of
// rows at a time (one call for the block's values), at the latest 100 ms after the
// last send (LiveOfficeOptions), so the user sees the sheet grow while a call per cell
// would make a large run take minutes. Before every setting that needs the content, and at the end,
// the held cells are sent. After a failure the sheet is dead: every later call repeats the failure,
// and finish() stays quiet about it.
//
// The document compares texts with letter case ignored, as the other targets' readers
// do (a new Calc document is case-sensitive), and computes with full precision
// whatever a cell shows: formulas give what the file target caches.

#include <chrono>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <com/sun/star/util/XModifiable.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "office/calc/cell_batch.h"
#include "office/calc/office_connection.h"
#include "office/calc/uno_text.h"
#include "office/office.h"
#include "results/failure.h"

namespace verdaxo {

class CalcSheet : public OfficeSheet {
  public:
    // A new visible document in the connected office. Throws Failure.
    explicit CalcSheet(OfficeConnection& connection);
    // A new sheet named `name` behind the others of `first`'s document; `first` stays
    // the sheet shown. Throws Failure.
    CalcSheet(const CalcSheet& first, const Text& name);

    // Sends what is held back and lays out the wraps still due. Quiet when the sheet
    // has already failed.
    void finish();

  private:
    void doSetCellInput(int row, int column, const Text& text) override;
    void doSetCellFormulaLocal(int row, int column, const Text& formula,
                               const AverageFormula& parsed) override;
    // The office computes the result itself.
    void doSetCellFormula(int row, int column, const Text& invariantFormula,
                          const FormulaResult& cached) override;
    void doSetCellFontSize(int row, int column, int points) override;
    void doSetCellBold(int row, int column) override;
    void doSetCellNumberFormat(int row, int column, const Text& formatCode) override;
    // The office sizes the rows of wrapped cells itself, whatever their width. What an
    // alignment has is set, what it lacks left as the cell had it (nothing asks for a
    // centred or wrapped cell to be plain again).
    void doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) override;
    void doSetAllColumnsWidth(int width) override;
    // Set at once; the rows written so far are sized again for the widths, once, with
    // the next cells sent (as after setAllColumnsWidth).
    void doSetColumnWidth(int column, int width) override;
    // The office sizes the rows of a wrapped column itself, whatever their width. The
    // column wraps from the next width set, or from the end (finish()).
    void doSetColumnWrap(int column, int width) override;
    void doSetSheetName(const Text& name) override;
    void doSetDocumentProperties(const DocumentProperties& properties) override;
    void doFreezeTopRows(int rows) override;
    void doSetAutoFilter(const CellRange& range) override;
    // calc_page_style.cpp
    void doSetPrintLayout(const PrintLayout& layout) override;
    // calc_charts.cpp. Each series' name is the cell just above its values, which are a
    // column with a value for each category; the categories are a column too.
    void doAddChart(const ChartSpec& chart) override;
    // calc_data_bar.cpp
    void doAddDataBar(const CellRange& range, const DataBar& bar) override;

    struct Cell {
        enum class Kind { Empty, Number, Text, Formula };
        Kind kind = Kind::Empty;
        double number = 0;
        OUString text;  // Kind::Text: the text; Kind::Formula: in the syntax Calc takes
    };

    void put(int row, int column, Cell cell);
    void format(int row, int column, CellFormat format, int value);
    void sendIfDue();
    void send();
    void sendCellsDirectly(int row, int column, const Cell& cell);
    // calc_formula_block.cpp: the held cells of the block as one formula array.
    css::uno::Sequence<css::uno::Sequence<OUString>> formulaBlock(const CellRange& block) const;
    void sendFormats();
    void checkDocumentAlive();
    int numberFormatKey(const Text& formatCode);
    // A width in digits of the document's standard font, in 1/100 mm.
    sal_Int32 columnWidthOf(int digits);
    css::table::CellRangeAddress address(const CellRange& range) const;
    sal_Int16 sheetIndexOf(const Text& name);
    OUString unusedChartName();

    // Runs `step` under the watchdog, turning every office failure into a Failure
    // with the user's message; the first failure kills the sheet.
    template <typename Step>
    void run(Step&& step);
    [[noreturn]] void failWith(const std::string& message);
    std::string explainDisposal();

    OfficeConnection& connection_;
    css::uno::Reference<css::sheet::XSpreadsheetDocument> document_;
    css::uno::Reference<css::util::XModifiable> modifiable_;
    css::uno::Reference<css::sheet::XSpreadsheet> sheet_;
    sal_Int16 sheetIndex_ = 0;  // the sheet's place in the document, from 0
    std::optional<Text> name_;  // as we named it, when we did
    std::optional<std::string> failure_;

    // Rows held back, by row and column. Rows below firstHeldRow_ are in the
    // document already; the first held row may be too (it was sent partly and is
    // sent again whole, so a block never blanks a cell sent before).
    std::map<int, std::map<int, Cell>> held_;
    int firstHeldRow_ = 1;
    std::vector<FormatRequest> formats_;
    std::map<Text, int> numberFormats_;
    std::optional<double> digitMillimetres_;  // of the standard font, once measured
    int lastRowWritten_ = 0;
    std::set<int> wrapsDue_;  // columns to wrap with the next layout
    bool layoutDue_ = false;  // wraps and row heights, at the next send
    std::chrono::steady_clock::time_point lastSend_;
};

// Every part of the sheet (calc_sheet.cpp, calc_page_style.cpp, calc_charts.cpp)
// runs its steps so.
template <typename Step>
void CalcSheet::run(Step&& step) {
    if (failure_) throw Failure(*failure_);
    try {
        connection_.guarded(step);
    } catch (const Failure& failure) {
        failure_ = failure.what();
        throw;
    } catch (const css::lang::DisposedException&) {
        failWith(explainDisposal());
    } catch (const css::uno::RuntimeException& failure) {
        // A closed document answers with plain runtime errors, or none at all.
        const std::string why = explainDisposal();
        failWith(why.empty() ? unoToUtf8(failure.Message) : why);
    } catch (const css::uno::Exception& failure) {
        std::string message = unoToUtf8(failure.Message);
        if (message.empty()) message = "Ошибка LibreOffice";
        failWith(message);
    }
}

}  // namespace verdaxo
