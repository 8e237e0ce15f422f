#pragma once
// The run's sheet in a live Calc document. Cells are held back and sent a block of
// rows at a time (office/live/live_sheet.h): one call for the block's values, one for
// each rectangle of its formulas, one for each kind and value of format. Before every
// setting that needs the content, and at the end, the held cells are sent. After a
// failure the sheet is dead: every later call repeats the failure, and finish() stays
// quiet about it.
//
// The document compares texts with letter case ignored, as the other targets' readers
// do (a new Calc document is case-sensitive), and computes with full precision
// whatever a cell shows: formulas give what the file target caches.

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/failure.h"
#include "office/calc/office_connection.h"
#include "office/calc/uno_text.h"
#include "office/live/live_sheet.h"
#include "office/office.h"

namespace verdaxo {

class CalcSheet : public LiveSheet {
  public:
    // A new visible document in the connected office. Throws Failure.
    explicit CalcSheet(OfficeConnection& connection);
    // A new sheet named `name` behind the others of `first`'s document; `first` stays
    // the sheet shown. Throws Failure.
    CalcSheet(const CalcSheet& first, const Text& name);

  private:
    void doSetCellInput(int row, int column, const Text& text) override;
    void doSetCellFormulaLocal(int row, int column, const Text& formula,
                               const AverageFormula& parsed) override;
    // The office computes the result itself.
    void doSetCellFormula(int row, int column, const Text& invariantFormula,
                          const FormulaResult& cached) override;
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

    // The block's values, formulas and formats, then the layout due (wraps and row
    // heights). The office sizes the rows of wrapped cells itself, whatever their width.
    void sendBlock(LiveBlock block) override;
    void sendCell(int row, int column, const LiveCell& cell) override;
    // The document's key of the format.
    int numberFormatKey(const Text& formatCode) override;
    bool sendsMore() const override { return layoutDue_; }
    // The wraps still due are laid out at the end.
    void finishing() override;
    void sendFormats(const std::vector<FormatGroup>& groups);
    void checkDocumentAlive();
    // A width in digits of the document's standard font, in 1/100 mm.
    sal_Int32 columnWidthOf(int digits);
    css::table::CellRangeAddress address(const CellRange& range) const;
    sal_Int16 sheetIndexOf(const Text& name);
    OUString unusedChartName();

    // Runs `step` under the watchdog, turning every office failure into a Failure
    // with the user's message; the first failure kills the sheet (guarded()).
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

    std::map<Text, int> numberFormats_;
    std::optional<double> digitMillimetres_;  // of the standard font, once measured
    std::set<int> wrapsDue_;                  // columns to wrap with the next layout
    bool layoutDue_ = false;                  // wraps and row heights, at the next send
};

// Every part of the sheet (calc_sheet.cpp, calc_page_style.cpp, calc_charts.cpp)
// runs its steps so.
template <typename Step>
void CalcSheet::run(Step&& step) {
    guarded([&] {
        try {
            connection_.guarded(step);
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
    });
}

}  // namespace verdaxo
