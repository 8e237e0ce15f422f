#pragma once
// The run's sheet in a live Calc document. Cells are held back and sent a block of
// rows at a time (one call for the block's values), at the latest 100 ms after the
// last send (LiveOfficeOptions), so the user sees the sheet grow while a call per cell
// would make a large run take minutes. Before every setting that needs the content, and at the end,
// the held cells are sent. After a failure the sheet is dead: every later call repeats the failure,
// and finish() stays quiet about it.

#include <chrono>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "results/failure.h"
#include "summary/calc/office_connection.h"
#include "summary/calc/uno_text.h"
#include "summary/office.h"

namespace verdaxo {

class CalcSheet : public OfficeSheet {
  public:
    // A new visible document in the connected office. Throws Failure.
    explicit CalcSheet(OfficeConnection& connection);

    void setCellInput(int row, int column, const Text& text) override;
    void setCellFormulaLocal(int row, int column, const Text& formula) override;
    void setCellFontSize(int row, int column, int points) override;
    void setCellBold(int row, int column) override;
    void setCellNumberFormat(int row, int column, const Text& formatCode) override;
    void setAllColumnsWidth(int width) override;
    // The office sizes the rows of a wrapped column itself, whatever their width.
    void setColumnWrap(int column, int width) override;
    void setSheetName(const Text& name) override;
    void setDocumentProperties(const DocumentProperties& properties) override;
    void freezeTopRows(int rows) override;
    void setAutoFilter(const CellRange& range) override;
    void setPrintLayout(const PrintLayout& layout) override;

    // Sends what is held back. Quiet when the sheet has already failed.
    void finish();

  private:
    struct Cell {
        enum class Kind { Empty, Number, Text, Formula };
        Kind kind = Kind::Empty;
        double number = 0;
        OUString text;  // Kind::Text: the text; Kind::Formula: "=AVERAGE(...)"
    };
    enum class Format { Bold, FontSize, NumberFormat };
    struct FormatRequest {
        int row;
        int column;
        Format format;
        int value;  // points, or the number format's key
    };

    void put(int row, int column, Cell cell);
    void format(int row, int column, Format format, int value);
    void sendIfDue();
    void send();
    void sendCellsDirectly(int row, int column, const Cell& cell);
    void sendFormats();
    void checkDocumentAlive();
    int numberFormatKey(const Text& formatCode);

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
    std::optional<std::string> failure_;

    // Rows held back, by row and column. Rows below firstHeldRow_ are in the
    // document already; the first held row may be too (it was sent partly and is
    // sent again whole, so a block never blanks a cell sent before).
    std::map<int, std::map<int, Cell>> held_;
    int firstHeldRow_ = 1;
    std::vector<FormatRequest> formats_;
    std::map<Text, int> numberFormats_;
    std::chrono::steady_clock::time_point lastSend_;
};

}  // namespace verdaxo
