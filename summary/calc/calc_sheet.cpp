/*
 * Fills a spreadsheet in a running LibreOffice over UNO. Cells and formats are first held in
 * memory; send() turns them into a few block calls, and the methods that change the sheet as a
 * whole send first, so that the office sees the steps in the caller's order. Steps in the office
 * go through run(), which turns its exceptions into one Failure, kept in failure_ and thrown again
 * by later steps. finish() must come last, or what is still held is lost. Rows and columns count
 * from 1 here and from 0 in the office.
 */
#include "summary/calc/calc_sheet.h"

#include <algorithm>
#include <cmath>
#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XDevice.hpp>
#include <com/sun/star/awt/XFont.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/ChartDataRowSource.hpp>
#include <com/sun/star/chart/ChartLegendPosition.hpp>
#include <com/sun/star/chart/XAxisXSupplier.hpp>
#include <com/sun/star/chart/XAxisYSupplier.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/chart/XDiagram.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUnnamedDatabaseRanges.hpp>
#include <com/sun/star/sheet/XViewFreezable.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableCharts.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/util/DateTime.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "summary/average_formula.h"
#include "summary/calc/uno_text.h"
#include "summary/calc_formula_syntax.h"
#include "summary/print_layout.h"
#include "summary/sheet_limits.h"
#include "summary/typed_input.h"
#include "summary/xlsx_text.h"

namespace verdaxo {

namespace uno = css::uno;
using css::beans::XPropertySet;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

namespace {

constexpr char kGenerator[] = "Verdaxo";

// Throws a RuntimeException when `object` is null or has no properties, so callers need no check
// of their own; inside run() that becomes a Failure.
Reference<XPropertySet> properties(const Reference<uno::XInterface>& object) {
    return Reference<XPropertySet>(object, UNO_QUERY_THROW);
}

// Both ends belong to the range on either side, so each number only drops by one: rows 2 to 31 of
// columns 1 to 3 become rows 1 to 30 of columns 0 to 2.
css::table::CellRangeAddress addressOn(sal_Int16 sheet, const CellRange& range) {
    css::table::CellRangeAddress result;
    result.Sheet = sheet;
    result.StartColumn = range.firstColumn - 1;
    result.StartRow = range.firstRow - 1;
    result.EndColumn = range.lastColumn - 1;
    result.EndRow = range.lastRow - 1;
    return result;
}

// Rounded, not cut: 0.29 * 100 is a little under 29 in binary, and a plain cast would give 28.
sal_Int32 hundredthsOfMillimetre(double millimetres) {
    return static_cast<sal_Int32>(std::lround(millimetres * 100));
}

// std::tm counts years from 1900 and months from 0, and may give second 60 for a leap second,
// which is held to 59 here.
css::util::DateTime now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    css::util::DateTime result;
    result.Year = static_cast<sal_Int16>(local.tm_year + 1900);
    result.Month = static_cast<sal_uInt16>(local.tm_mon + 1);
    result.Day = static_cast<sal_uInt16>(local.tm_mday);
    result.Hours = static_cast<sal_uInt16>(local.tm_hour);
    result.Minutes = static_cast<sal_uInt16>(local.tm_min);
    result.Seconds = static_cast<sal_uInt16>(std::min(local.tm_sec, 59));
    return result;
}

// A text ready for a cell: what every office of ours shows for it.
OUString cellText(TextView text) { return toUno(readableCellText(text)); }

}  // namespace

// Opens a new, empty spreadsheet document and takes its first sheet. modifiable_ is the same
// document seen through another interface; checkDocumentAlive() and explainDisposal() use it to
// find out whether the document is still open.
CalcSheet::CalcSheet(OfficeConnection& connection) : connection_(connection) {
    const Reference<uno::XComponentContext> context = connection_.context();
    run([&] {
        const Reference<css::frame::XDesktop2> desktop = css::frame::Desktop::create(context);
        const Reference<css::lang::XComponent> component = desktop->loadComponentFromURL(
            "private:factory/scalc", "_blank", 0, Sequence<css::beans::PropertyValue>());
        document_.set(component, UNO_QUERY_THROW);
        modifiable_.set(component, UNO_QUERY_THROW);
        const Reference<css::container::XIndexAccess> sheets(document_->getSheets(),
                                                             UNO_QUERY_THROW);
        sheet_.set(sheets->getByIndex(0), UNO_QUERY_THROW);
        // Texts compare as the other targets' readers compare them: "9А" is "9а".
        // Nothing computes with the rounded number a cell shows. (Wildcards and
        // regular expressions apply to criteria only, which no formula of ours has.)
        const Reference<XPropertySet> settings = properties(document_);
        settings->setPropertyValue("IgnoreCase", Any(true));
        settings->setPropertyValue("CalcAsShown", Any(false));
        // Asking for the document's line-breaking rules gives it a table of its own.
        // Without one the office looks the language's rules up afresh for every
        // wrapped cell whose row it sizes: most of the time of a large fill.
        settings->getPropertyValue("ForbiddenCharacters");
        // Brought to the front, where the user sees it grow.
        const Reference<css::frame::XModel> model(component, UNO_QUERY_THROW);
        // Controller, frame and window may each be missing, and then the document is filled all
        // the same, only without being shown.
        if (const auto controller = model->getCurrentController(); controller.is()) {
            if (const auto frame = controller->getFrame(); frame.is()) {
                const Reference<css::awt::XWindow> window = frame->getContainerWindow();
                if (window.is()) {
                    window->setVisible(true);
                    if (Reference<css::awt::XTopWindow> top(window, uno::UNO_QUERY); top.is()) {
                        top->toFront();
                    }
                }
            }
        }
    });
    // lastSend_ starts long ago: the first cell (the heading) is sent at once.
}

// Adds a sheet to the document of `first`, behind the sheets already there. The two share the
// connection and the document, but each holds its own cells and formats and must be finished
// itself. The count before the insertion is the new sheet's index: with one sheet there, it is 1.
CalcSheet::CalcSheet(const CalcSheet& first, const Text& name)
    : connection_(first.connection_), document_(first.document_), modifiable_(first.modifiable_) {
    run([&] {
        const Reference<css::sheet::XSpreadsheets> sheets = document_->getSheets();
        const Reference<css::container::XIndexAccess> byIndex(sheets, UNO_QUERY_THROW);
        const auto behind = static_cast<sal_Int16>(byIndex->getCount());
        sheets->insertNewByName(toUno(name), behind);
        sheet_.set(byIndex->getByIndex(behind), UNO_QUERY_THROW);
        sheetIndex_ = behind;
        name_ = name;
        const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
        const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(),
                                                           uno::UNO_QUERY);
        // The first sheet stays in front, whichever the insertion made active; without a view
        // there is nothing to switch.
        if (view.is()) view->setActiveSheet(first.sheet_);
        checkDocumentAlive();
    });
}

namespace {

// Puts a setting of the office back when the step that changed it ends, however it
// ends. When the office or the document is gone, that fails quietly: the failure is
// reported by the call that found it.
class PutBack {
  public:
    explicit PutBack(std::function<void()> undo) : undo_(std::move(undo)) {}
    // The source is emptied explicitly: a moved-from std::function may still hold its target, and
    // then the setting would be put back twice, the first time too early.
    PutBack(PutBack&& other) noexcept : undo_(std::exchange(other.undo_, {})) {}
    PutBack& operator=(PutBack&&) = delete;
    ~PutBack() {
        if (!undo_) return;
        // A destructor must not let an exception out, least of all while another one is already
        // unwinding the stack.
        try {
            undo_();
        } catch (const uno::Exception&) {
        }
    }

  private:
    std::function<void()> undo_;
};

// Our formulas give numbers, and numbers never wrap: neither they nor a number format
// change a row's height. Yet sizing their rows would make the office compute each
// formula there and then, one at a time, which over many pupils took seconds; the
// rows are left as they are meanwhile, and the office computes the formulas when they
// are first needed.
PutBack rowsLeftUnsized(const Reference<XPropertySet>& document) {
    // Undoing sets true, not the value found before, so two of these must not overlap: the end of
    // one would switch sizing on while the other still needs it off.
    document->setPropertyValue("IsAdjustHeightEnabled", Any(false));
    return PutBack([document] { document->setPropertyValue("IsAdjustHeightEnabled", Any(true)); });
}

// The chart is drawn once, when every change is made, not after each.
PutBack drawnOnceWhenDone(const Reference<css::frame::XModel>& chart) {
    chart->lockControllers();
    return PutBack([chart] { chart->unlockControllers(); });
}

}  // namespace

template <typename Step>
void CalcSheet::run(Step&& step) {
    // After a first failure no step runs again: the same message is thrown without asking the
    // office, so a fill that goes on trying does not wait for a dead connection each time.
    if (failure_) throw Failure(*failure_);
    try {
        connection_.guarded(step);
    } catch (const Failure& failure) {
        failure_ = failure.what();
        throw;
    } catch (const css::lang::DisposedException&) {
        // This clause comes before the one for RuntimeException, its base class, which would
        // otherwise take it. An empty explanation is replaced by the general text in failWith().
        failWith(explainDisposal());
    } catch (const uno::RuntimeException& failure) {
        // A closed document answers with plain runtime errors, or none at all.
        const std::string why = explainDisposal();
        // The reason found by asking wins over the office's own message, which is used only when
        // connection and document both answer.
        failWith(why.empty() ? unoToUtf8(failure.Message) : why);
    } catch (const uno::Exception& failure) {
        std::string message = unoToUtf8(failure.Message);
        if (message.empty()) message = "Ошибка LibreOffice";
        failWith(message);
    }
}

// Does not return. The message is stored before the throw, so run(), put(), format() and finish()
// see the failure from then on.
void CalcSheet::failWith(const std::string& message) {
    failure_ = message.empty() ? std::string("Ошибка LibreOffice") : message;
    throw Failure(*failure_);
}

// Why calls fail: the office stopped answering, went away, or the document was
// closed; empty when all three are fine.
std::string CalcSheet::explainDisposal() {
    // Asking the office may itself run into the watchdog: ask first, then look.
    const bool answers = !connection_.cutByWatchdog() && connection_.answers();
    // The causes are tried from the outside in: over a cut or lost connection the document would
    // not answer either, and would wrongly be called closed.
    if (connection_.cutByWatchdog()) {
        return "LibreOffice не отвечает; связь с ним прервана, построение сводки остановлено";
    }
    if (!answers) return "Связь с LibreOffice потеряна: программа закрыта или завершилась аварийно";
    // Still empty when the constructor failed before it had a document.
    if (modifiable_.is()) {
        try {
            connection_.guarded([&] { modifiable_->isModified(); });
        } catch (const uno::Exception&) {
            return "Документ сводки закрыт в LibreOffice; построение сводки остановлено";
        }
    }
    return {};
}

// Throws when the document is closed. It is called within run() as the last act of a step, so that
// writes which went nowhere end in a Failure instead of passing for done.
void CalcSheet::checkDocumentAlive() {
    // Cells of a closed document take writes without a word: ask the document.
    modifiable_->isModified();
}

// The place is checked before anything is held, since a wrong one would otherwise show only when
// its whole block is sent. An empty input goes on to put() as well, so it replaces what is held
// for this place.
void CalcSheet::setCellInput(int row, int column, const Text& text) {
    checkInsideSheet(row, column);
    const CellInput input = typedInput(text);
    Cell cell;
    switch (input.kind) {
        case CellInput::Kind::Empty:
            break;
        case CellInput::Kind::Number:
            cell.kind = Cell::Kind::Number;
            cell.number = input.number;
            break;
        case CellInput::Kind::Text:
            cell.kind = Cell::Kind::Text;
            cell.text = cellText(input.text);
            break;
    }
    put(row, column, std::move(cell));
}

void CalcSheet::setCellFormulaLocal(int row, int column, const Text& formula) {
    checkInsideSheet(row, column);
    Cell cell;
    cell.kind = Cell::Kind::Formula;
    // The local formula is parsed and written out again in the invariant form, which comes without
    // its "="; setFormula() and setFormulaArray() need it.
    cell.text = fromUtf8ToUno("=" + invariantFormula(parseLocalFormula(formula)));
    put(row, column, std::move(cell));
}

void CalcSheet::setCellFormula(int row, int column, const Text& invariantFormula,
                               const FormulaResult& /*cached*/) {
    checkInsideSheet(row, column);
    // Without "=" the office would store the string as a plain value, so it is refused here,
    // before it is held.
    if (!invariantFormula.starts_with(u'=')) {
        throw std::invalid_argument("a formula starts with \"=\": " + toUtf8(invariantFormula));
    }
    Cell cell;
    cell.kind = Cell::Kind::Formula;
    cell.text = toUno(calcFormulaSyntax(invariantFormula));
    put(row, column, std::move(cell));
}

css::table::CellRangeAddress CalcSheet::address(const CellRange& range) const {
    return addressOn(sheetIndex_, range);
}

void CalcSheet::setCellFontSize(int row, int column, int points) {
    checkInsideSheet(row, column);
    format(row, column, Format::FontSize, points);
}

// Bold needs no value; giving the same 0 each time lets sendFormats() join neighbouring requests,
// which must agree in format and value.
void CalcSheet::setCellBold(int row, int column) {
    checkInsideSheet(row, column);
    format(row, column, Format::Bold, 0);
}

void CalcSheet::setCellNumberFormat(int row, int column, const Text& formatCode) {
    checkInsideSheet(row, column);
    format(row, column, Format::NumberFormat, numberFormatKey(formatCode));
}

// The document's key for a format code. Each code is looked up once and kept in numberFormats_; a
// code the office refuses throws out of run(), so it is not kept, and the whole sheet counts as
// failed.
int CalcSheet::numberFormatKey(const Text& formatCode) {
    const auto known = numberFormats_.find(formatCode);
    if (known != numberFormats_.end()) return known->second;
    int key = 0;
    run([&] {
        const Reference<css::util::XNumberFormatsSupplier> supplier(document_, UNO_QUERY_THROW);
        const Reference<css::util::XNumberFormats> formats = supplier->getNumberFormats();
        // Codes are in the invariant syntax whatever the office's language.
        const css::lang::Locale english("en", "US", "");
        const OUString code = toUno(formatCode);
        // queryKey() gives -1 for a code the document does not have yet; only then is one added.
        key = formats->queryKey(code, english, false);
        if (key < 0) key = formats->addNew(code, english);
    });
    numberFormats_[formatCode] = key;
    return key;
}

void CalcSheet::put(int row, int column, Cell cell) {
    if (failure_) throw Failure(*failure_);
    // send() rewrites the whole rectangle from the first held row to the last, blanks included, so
    // an older row must not be held again: its other cells would be wiped. With firstHeldRow_ = 5,
    // a cell of row 3 goes out alone, while cells of rows 5 and up are held.
    if (row < firstHeldRow_) {
        // A row already sent and let go: written on its own, after what is held.
        send();
        run([&] { sendCellsDirectly(row, column, cell); });
        return;
    }
    // Keyed by row, then by column: both maps stay sorted, which send() relies on.
    held_[row][column] = std::move(cell);
    sendIfDue();
}

void CalcSheet::format(int row, int column, Format format, int value) {
    if (failure_) throw Failure(*failure_);
    // No test against firstHeldRow_ is needed: a format leaves the contents of a cell alone, so
    // any row may be formatted late.
    formats_.push_back({row, column, format, value});
    sendIfDue();
}

void CalcSheet::sendIfDue() {
    const LiveOfficeOptions& options = connection_.options();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - lastSend_);
    // There is no timer: both limits are looked at only when a cell or format arrives, and the
    // rest waits for finish(). held_ counts rows, and one stays held after a send: with
    // maxHeldRows at 50, the first cell of the 49th new row brings the next send, if the interval
    // has not done so before.
    if (waited >= options.sendInterval || held_.size() >= options.maxHeldRows) {
        send();
    }
}

// Writes one cell outside the held block. It must be called inside run(), as its UNO exceptions
// are not handled here.
void CalcSheet::sendCellsDirectly(int row, int column, const Cell& cell) {
    const Reference<css::table::XCell> target = sheet_->getCellByPosition(column - 1, row - 1);
    switch (cell.kind) {
        case Cell::Kind::Empty:
            Reference<css::sheet::XSheetOperation>(target, UNO_QUERY_THROW)
                ->clearContents(css::sheet::CellFlags::VALUE | css::sheet::CellFlags::DATETIME |
                                css::sheet::CellFlags::STRING | css::sheet::CellFlags::FORMULA);
            break;
        case Cell::Kind::Number:
            target->setValue(cell.number);
            break;
        // setString() keeps the text as it is; setFormula() would read "1" as a number and "=A1"
        // as a formula.
        case Cell::Kind::Text:
            Reference<css::text::XText>(target, UNO_QUERY_THROW)->setString(cell.text);
            break;
        case Cell::Kind::Formula:
            target->setFormula(cell.text);
            break;
    }
    checkDocumentAlive();
}

// Contents go first, as one data array, then the formulas, then the formats. What was sent is let
// go only after its calls have succeeded.
void CalcSheet::send() {
    lastSend_ = std::chrono::steady_clock::now();
    if (held_.empty() && formats_.empty()) return;
    run([&] {
        if (!held_.empty()) {
            const int firstRow = held_.begin()->first;
            const int lastRow = held_.rbegin()->first;
            // The two limits start crossed over, so the first row with cells sets both; if they
            // are still crossed at the end, no row had any, and a single column is sent.
            int firstColumn = kSheetColumns;
            int lastColumn = 1;
            for (const auto& [row, cells] : held_) {
                if (cells.empty()) continue;
                firstColumn = std::min(firstColumn, cells.begin()->first);
                lastColumn = std::max(lastColumn, cells.rbegin()->first);
            }
            if (firstColumn > lastColumn) firstColumn = lastColumn;
            // Empty texts leave cells empty; formulas follow in calls of their own
            // (a data array never holds one: data never becomes a formula).
            const auto width = lastColumn - firstColumn + 1;
            // The array must match the range exactly in rows and columns, so places without a held
            // cell are in it too, as blanks. Rows 3 and 5 held, with cells in columns 2 and 4,
            // give three lines of three.
            Sequence<Sequence<Any>> values(lastRow - firstRow + 1);
            auto* rows = values.getArray();
            for (int row = firstRow; row <= lastRow; ++row) {
                Sequence<Any>& line = rows[row - firstRow];
                line.realloc(width);
                auto* cells = line.getArray();
                for (int i = 0; i < width; ++i) cells[i] <<= OUString();
            }
            // Filled in order of row, then column, since the maps are sorted; the search for runs
            // below depends on it.
            std::vector<std::pair<std::pair<int, int>, OUString>> formulas;
            for (const auto& [row, cells] : held_) {
                auto* line = rows[row - firstRow].getArray();
                for (const auto& [column, cell] : cells) {
                    Any& value = line[column - firstColumn];
                    switch (cell.kind) {
                        case Cell::Kind::Empty:
                            break;
                        case Cell::Kind::Number:
                            value <<= cell.number;
                            break;
                        case Cell::Kind::Text:
                            value <<= cell.text;
                            break;
                        case Cell::Kind::Formula:
                            formulas.push_back({{row, column}, cell.text});
                            break;
                    }
                }
            }
            const Reference<css::table::XCellRange> block = sheet_->getCellRangeByPosition(
                firstColumn - 1, firstRow - 1, lastColumn - 1, lastRow - 1);
            // Must come before the formulas: the blanks at their places would wipe them.
            Reference<css::sheet::XCellRangeData>(block, UNO_QUERY_THROW)->setDataArray(values);
            // A call for each rectangle of formulas: runs of neighbouring formulas in a
            // row, stacked when the rows below have runs of the same columns. Each
            // call costs the office milliseconds, whatever it holds.
            struct FormulaBlock {
                int row;
                int column;
                // One line for each row, all of the same length; there is at least one, so front()
                // can be read.
                std::vector<Sequence<OUString>> lines;
            };
            std::vector<FormulaBlock> blocks;
            for (std::size_t first = 0; first < formulas.size();) {
                std::size_t end = first + 1;
                while (end < formulas.size() &&
                       formulas[end].first.first == formulas[first].first.first &&
                       formulas[end].first.second == formulas[end - 1].first.second + 1) {
                    ++end;
                }
                const int row = formulas[first].first.first;
                const int column = formulas[first].first.second;
                Sequence<OUString> line(static_cast<sal_Int32>(end - first));
                for (std::size_t i = first; i < end; ++i) {
                    line.getArray()[i - first] = formulas[i].second;
                }
                // Only the newest block is looked at. Formulas in D2:E4 alone make one block of
                // three lines; with one more in G2, the run D3:E3 finds G2 as the newest and
                // starts a block of its own, so D2:E2, G2 and D3:E4 go as three calls.
                FormulaBlock* below = blocks.empty() ? nullptr : &blocks.back();
                if (below != nullptr && below->column == column &&
                    below->lines.front().getLength() == line.getLength() &&
                    below->row + static_cast<int>(below->lines.size()) == row) {
                    below->lines.push_back(std::move(line));
                } else {
                    blocks.push_back({row, column, {std::move(line)}});
                }
                first = end;
            }
            // Taken after the data array, so that texts still size their rows, and ended with this
            // block, so that sizing is on again when sendFormats() begins.
            std::optional<PutBack> heightsKept;
            if (!blocks.empty()) heightsKept.emplace(rowsLeftUnsized(properties(document_)));
            for (const FormulaBlock& block : blocks) {
                const int height = static_cast<int>(block.lines.size());
                const int width = block.lines.front().getLength();
                // The ends are inclusive and count from 0, hence the minus two: a block at column
                // 4 with width 2 covers 3 to 4 + 2 - 2 = 4.
                const Reference<css::table::XCellRange> cells = sheet_->getCellRangeByPosition(
                    block.column - 1, block.row - 1, block.column + width - 2,
                    block.row + height - 2);
                Reference<css::sheet::XCellRangeFormula>(cells, UNO_QUERY_THROW)
                    ->setFormulaArray(Sequence<Sequence<OUString>>(block.lines.data(), height));
            }
            // The last row may still get cells: it stays held (and is sent whole again).
            const auto last = std::prev(held_.end());
            held_.erase(held_.begin(), last);
            // Cells of this row may still be held: its earlier ones are in held_ too, so the next
            // rectangle does not blank them.
            firstHeldRow_ = lastRow;
        }
        sendFormats();
        checkDocumentAlive();
    });
}

// The held formats, each kind and value as few rectangles as the cells allow.
void CalcSheet::sendFormats() {
    if (formats_.empty()) return;
    // Puts side by side what may be joined: the same format and value, then column by column,
    // downwards. Repeated requests for a cell come together as well.
    std::sort(formats_.begin(), formats_.end(), [](const FormatRequest& a, const FormatRequest& b) {
        return std::tie(a.format, a.value, a.column, a.row) <
               std::tie(b.format, b.value, b.column, b.row);
    });
    struct Rectangle {
        Format format;
        int value;
        CellRange range;
    };
    // Runs of rows within one column first, then equal runs of neighbouring columns.
    std::vector<Rectangle> runs;
    for (const FormatRequest& request : formats_) {
        if (!runs.empty()) {
            // Rows only grow within a column, so "+ 1 >=" takes the next row and a repeated one
            // alike: rows 2, 3, 3 and 5 of a column give the runs 2 to 3 and 5 to 5.
            Rectangle& open = runs.back();
            if (open.format == request.format && open.value == request.value &&
                open.range.firstColumn == request.column && open.range.lastRow + 1 >= request.row) {
                open.range.lastRow = std::max(open.range.lastRow, request.row);
                continue;
            }
        }
        runs.push_back({request.format,
                        request.value,
                        {request.row, request.column, request.row, request.column}});
    }
    std::vector<Rectangle> rectangles;
    for (const Rectangle& run : runs) {
        if (!rectangles.empty()) {
            // A run is one column wide, so its firstColumn becomes the new right edge. Only the
            // rectangle added last is tried: with rows 2 to 3 and 5 in two neighbouring columns,
            // four rectangles remain, which still go out in one call.
            Rectangle& open = rectangles.back();
            if (open.format == run.format && open.value == run.value &&
                open.range.lastColumn + 1 == run.range.firstColumn &&
                open.range.firstRow == run.range.firstRow &&
                open.range.lastRow == run.range.lastRow) {
                open.range.lastColumn = run.range.firstColumn;
                continue;
            }
        }
        rectangles.push_back(run);
    }
    // One call for each kind and value: the rectangles that share them are set
    // together (each call costs the office milliseconds, however few cells it has).
    std::optional<PutBack> heightsKept;
    for (std::size_t first = 0; first < rectangles.size();) {
        const Format format = rectangles[first].format;
        const int value = rectangles[first].value;
        std::size_t end = first + 1;
        while (end < rectangles.size() && rectangles[end].format == format &&
               rectangles[end].value == value) {
            ++end;
        }
        Reference<XPropertySet> target;
        if (end - first == 1) {
            const CellRange& range = rectangles[first].range;
            target =
                properties(sheet_->getCellRangeByPosition(range.firstColumn - 1, range.firstRow - 1,
                                                          range.lastColumn - 1, range.lastRow - 1));
        } else {
            std::vector<css::table::CellRangeAddress> addresses;
            for (std::size_t i = first; i < end; ++i)
                addresses.push_back(address(rectangles[i].range));
            const Reference<css::sheet::XSheetCellRangeContainer> ranges(
                Reference<css::lang::XMultiServiceFactory>(document_, UNO_QUERY_THROW)
                    ->createInstance("com.sun.star.sheet.SheetCellRanges"),
                UNO_QUERY_THROW);
            // The false leaves the ranges unmerged: those of one format and value do not overlap.
            ranges->addRangeAddresses(
                Sequence<css::table::CellRangeAddress>(addresses.data(),
                                                       static_cast<sal_Int32>(addresses.size())),
                false);
            target = properties(ranges);
        }
        // Bold and font size can change the height of a text, so sizing must be on again before
        // they are set; consecutive number formats share one switch-off.
        if (format == Format::NumberFormat) {
            if (!heightsKept) heightsKept.emplace(rowsLeftUnsized(properties(document_)));
        } else {
            heightsKept.reset();
        }
        switch (format) {
            case Format::Bold:
                target->setPropertyValue("CharWeight", Any(css::awt::FontWeight::BOLD));
                break;
            case Format::FontSize:
                target->setPropertyValue("CharHeight", Any(static_cast<float>(value)));
                break;
            case Format::NumberFormat:
                target->setPropertyValue("NumberFormat", Any(static_cast<sal_Int32>(value)));
                break;
        }
        first = end;
    }
    formats_.clear();
}

// `width` counts digits of the standard font and is set for all columns of the sheet. The office
// takes a length, so the digit has to be measured first.
void CalcSheet::setAllColumnsWidth(int width) {
    send();
    run([&] {
        // The width of a digit of the standard font, measured by the office: the
        // widest of the ten at a large size, scaled to the font's size in points.
        const Reference<css::style::XStyleFamiliesSupplier> styles(document_, UNO_QUERY_THROW);
        const Reference<css::container::XNameAccess> cellStyles(
            styles->getStyleFamilies()->getByName("CellStyles"), UNO_QUERY_THROW);
        // "Default" is the style's name for programs, which does not change with the office's
        // language.
        const Reference<XPropertySet> standard(cellStyles->getByName("Default"), UNO_QUERY_THROW);
        OUString fontName;
        float points = 10;
        standard->getPropertyValue("CharFontName") >>= fontName;
        standard->getPropertyValue("CharHeight") >>= points;

        constexpr sal_Int16 kMeasuringHeight = 1000;
        const Reference<css::awt::XToolkit2> toolkit =
            css::awt::Toolkit::create(connection_.context());
        const Reference<css::awt::XDevice> device = toolkit->createScreenCompatibleDevice(1, 1);
        css::awt::FontDescriptor descriptor;
        descriptor.Name = fontName;
        descriptor.Height = kMeasuringHeight;
        const Reference<css::awt::XFont> font = device->getFont(descriptor);
        const Sequence<sal_Int16> digits = font->getCharWidths(u'0', u'9');
        sal_Int16 widest = 0;
        for (const sal_Int16 digit : digits) widest = std::max(widest, digit);
        // With a font of 10 points, a digit 556 wide at height 1000 takes 5.56 points; ten of them
        // are 55.6 points, and 55.6 * 25.4 / 72 = 19.61 mm, set as 1961.
        const double digitPoints = points * widest / kMeasuringHeight;
        const double millimetres = width * digitPoints * 25.4 / 72;

        const Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
        properties(all->getColumns())
            ->setPropertyValue("Width", Any(hundredthsOfMillimetre(millimetres)));
    });
}

// The width is not used: the office knows the column's own and sizes wrapped rows by it. Row 1 is
// passed only because the check needs a row.
void CalcSheet::setColumnWrap(int column, int /*width*/) {
    checkInsideSheet(1, column);
    send();
    run([&] {
        const Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
        const Reference<XPropertySet> target(all->getColumns()->getByIndex(column - 1),
                                             UNO_QUERY_THROW);
        target->setPropertyValue("IsTextWrapped", Any(true));
    });
}

void CalcSheet::setSheetName(const Text& name) {
    send();
    run([&] { Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->setName(toUno(name)); });
    // Only after the office has taken the name: sheetIndexOf() answers from name_ without asking.
    name_ = name;
}

// The parameter hides the helper properties() within this method.
void CalcSheet::setDocumentProperties(const DocumentProperties& properties) {
    send();
    run([&] {
        const Reference<css::document::XDocumentPropertiesSupplier> supplier(document_,
                                                                             UNO_QUERY_THROW);
        const Reference<css::document::XDocumentProperties> target =
            supplier->getDocumentProperties();
        target->setTitle(toUno(properties.title));
        target->setSubject(toUno(properties.subject));
        target->setAuthor(toUno(properties.author));
        target->setGenerator(kGenerator);
        target->setCreationDate(now());
        // The window's title, and the name Save As offers.
        if (!properties.title.empty()) {
            Reference<css::frame::XTitle>(document_, UNO_QUERY_THROW)
                ->setTitle(toUno(properties.title));
        }
    });
}

void CalcSheet::freezeTopRows(int rows) {
    send();
    run([&] {
        const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
        const Reference<css::sheet::XViewFreezable> view(model->getCurrentController(),
                                                         uno::UNO_QUERY);
        // The frozen part belongs to the view: the call acts on the sheet active there and is left
        // out when there is no view. The 0 means that no column is frozen.
        if (view.is()) view->freezeAtPosition(0, rows);
    });
}

void CalcSheet::setAutoFilter(const CellRange& range) {
    checkInsideSheet(range.firstRow, range.firstColumn);
    checkInsideSheet(range.lastRow, range.lastColumn);
    send();
    run([&] {
        // The sheet's own unnamed range, as the menu command makes it.
        const Reference<css::sheet::XUnnamedDatabaseRanges> ranges(
            properties(document_)->getPropertyValue("UnnamedDatabaseRanges"), UNO_QUERY_THROW);
        // The range must be set first: until then the sheet has no unnamed range for getByTable()
        // to find.
        ranges->setByTable(address(range));
        properties(Reference<uno::XInterface>(ranges->getByTable(sheetIndex_), UNO_QUERY_THROW))
            ->setPropertyValue("AutoFilter", Any(true));
    });
}

void CalcSheet::setPrintLayout(const PrintLayout& layout) {
    // All breaks are checked before anything is sent, so a wrong one leaves the sheet as it was. A
    // break's row is the one that begins the new page, so row 1 cannot have one.
    for (const int row : layout.pageBreaks) {
        checkInsideSheet(row, 1);
        if (row == 1) throw std::invalid_argument("a page break above the first row");
    }
    send();
    run([&] {
        OUString styleName;
        // The paper settings belong to a page style, which the sheet names; other sheets with the
        // same style change with it.
        properties(sheet_)->getPropertyValue("PageStyle") >>= styleName;
        const Reference<css::style::XStyleFamiliesSupplier> styles(document_, UNO_QUERY_THROW);
        const Reference<css::container::XNameAccess> pageStyles(
            styles->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
        const Reference<XPropertySet> page(pageStyles->getByName(styleName), UNO_QUERY_THROW);

        // This object is a copy to work on: it takes effect only when it is set back as a property
        // with the others below.
        const Reference<css::sheet::XHeaderFooterContent> footer(
            page->getPropertyValue("RightPageFooterContent"), UNO_QUERY_THROW);
        footer->getLeftText()->setString(OUString());
        footer->getRightText()->setString(OUString());
        const Reference<css::text::XText> centre = footer->getCenterText();
        centre->setString(OUString());
        const Reference<css::lang::XMultiServiceFactory> factory(document_, UNO_QUERY_THROW);
        // Adds a text and then a field at the end of the footer. getEnd() is asked afresh for each
        // insertion, since the end moves on.
        const auto appendField = [&](TextView before, const char* field) {
            centre->insertString(centre->getEnd(), toUno(before), false);
            centre->insertTextContent(
                centre->getEnd(),
                Reference<css::text::XTextContent>(
                    factory->createInstance(OUString::createFromAscii(field)), UNO_QUERY_THROW),
                false);
        };
        appendField(kPageFooterBeforeNumber, "com.sun.star.text.TextField.PageNumber");
        appendField(kPageFooterBeforeCount, "com.sun.star.text.TextField.PageCount");

        // Sizes and margins are in hundredths of a millimetre: 29700 is 297 mm. If the bottom
        // margin were 15 mm and the footer margin 8 mm, BottomMargin would be 800 and FooterHeight
        // 700, together the 15 mm again. ScaleToPagesY of 0 leaves the number of pages downwards
        // free.
        constexpr sal_Int32 kA4Long = 29700;
        constexpr sal_Int32 kA4Short = 21000;
        // Set in one call, so that the office lays the pages out once, not per setting.
        // The names in order, as the call takes them.
        const std::map<OUString, Any> settings = {
            // Calc's footer lies inside the bottom margin: the page's edge to the footer
            // is the footer margin, the footer's height the rest of the bottom margin.
            {"BottomMargin", Any(hundredthsOfMillimetre(kPrintMarginHeaderFooter))},
            {"CenterHorizontally", Any(true)},
            {"FooterHeight",
             Any(hundredthsOfMillimetre(kPrintMarginTopBottom - kPrintMarginHeaderFooter))},
            {"FooterIsDynamicHeight", Any(false)},
            {"FooterIsOn", Any(true)},
            {"FooterIsShared", Any(true)},
            {"HeaderIsOn", Any(false)},
            {"IsLandscape", Any(kPrintLandscape)},
            {"LeftMargin", Any(hundredthsOfMillimetre(kPrintMarginLeftRight))},
            {"LeftPageFooterContent", Any(footer)},
            {"RightMargin", Any(hundredthsOfMillimetre(kPrintMarginLeftRight))},
            {"RightPageFooterContent", Any(footer)},
            {"ScaleToPagesX", Any(static_cast<sal_Int16>(kPrintPagesWide))},
            {"ScaleToPagesY", Any(static_cast<sal_Int16>(0))},
            {"Size", Any(kPrintLandscape ? css::awt::Size(kA4Long, kA4Short)
                                         : css::awt::Size(kA4Short, kA4Long))},
            {"TopMargin", Any(hundredthsOfMillimetre(kPrintMarginTopBottom))},
        };
        Sequence<OUString> names(static_cast<sal_Int32>(settings.size()));
        Sequence<Any> values(static_cast<sal_Int32>(settings.size()));
        sal_Int32 index = 0;
        for (const auto& [name, value] : settings) {
            names.getArray()[index] = name;
            values.getArray()[index] = value;
            ++index;
        }
        Reference<css::beans::XMultiPropertySet>(page, UNO_QUERY_THROW)
            ->setPropertyValues(names, values);

        const Reference<css::sheet::XPrintAreas> areas(sheet_, UNO_QUERY_THROW);
        const css::table::CellRangeAddress printArea = address(layout.printArea);
        areas->setPrintAreas(Sequence<css::table::CellRangeAddress>(&printArea, 1));
        if (layout.titleRow > 0) {
            // Only the rows of this address count, so column 1 will do for both ends.
            css::table::CellRangeAddress title = address({layout.titleRow, 1, layout.titleRow, 1});
            areas->setTitleRows(title);
            areas->setPrintTitleRows(true);
        } else {
            areas->setPrintTitleRows(false);
        }

        const Reference<css::table::XColumnRowRange> lines(sheet_, UNO_QUERY_THROW);
        const Reference<css::table::XTableRows> rows = lines->getRows();
        // Manual breaks, as the menu's row break makes them.
        for (const int row : layout.pageBreaks) {
            // Row 41 has index 40, and the new page begins with it.
            properties(Reference<uno::XInterface>(rows->getByIndex(row - 1), UNO_QUERY_THROW))
                ->setPropertyValue("IsStartOfNewPage", Any(true));
        }
    });
}

namespace {

// The chart's ranges are single columns, so one that is wider or upside down is refused; a single
// row is allowed.
void checkChartColumn(const CellRange& range) {
    checkInsideSheet(range.firstRow, range.firstColumn);
    checkInsideSheet(range.lastRow, range.lastColumn);
    if (range.firstColumn != range.lastColumn || range.firstRow > range.lastRow) {
        throw std::invalid_argument("a live chart's range is one column");
    }
}

}  // namespace

sal_Int16 CalcSheet::sheetIndexOf(const Text& name) {
    // Answers without the office when the data lies on this sheet and its name is known here.
    if (name_ && *name_ == name) return sheetIndex_;
    const Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
    const OUString wanted = toUno(name);
    for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
        const Reference<css::container::XNamed> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
        if (sheet->getName() == wanted) return static_cast<sal_Int16>(i);
    }
    throw std::invalid_argument("a chart's data on a sheet that is not there: " + toUtf8(name));
}

// Charts are named within the document; the user sees the names in the navigator.
OUString CalcSheet::unusedChartName() {
    const Reference<css::table::XTableCharts> charts =
        Reference<css::table::XTableChartsSupplier>(sheet_, UNO_QUERY_THROW)->getCharts();
    // Tries numbers from 1 up: with "Диаграмма 1" and "Диаграмма 2" on the sheet, "Диаграмма 3" is
    // given. The number of a deleted chart is used again.
    for (int number = 1;; ++number) {
        const OUString name = toUno(u"Диаграмма " + fromUtf8(std::to_string(number)));
        if (!charts->hasByName(name)) return name;
    }
}

// Places a chart over live cells: the office reads the ranges itself, so later changes to the
// cells show in it. The ranges are checked before anything is sent, as the data must be laid out
// the way the office reads a table.
void CalcSheet::addChart(const ChartSpec& spec) {
    checkInsideSheet(spec.anchorRow, spec.anchorColumn);
    checkChartColumn(spec.categories);
    if (spec.series.empty()) throw std::invalid_argument("a chart without a series");
    // The series' names stand in the row above the categories, so there must be one.
    if (spec.categories.firstRow == 1) throw std::invalid_argument("no row above the categories");
    // A pie shows one series; further ones are neither checked nor handed over.
    const std::size_t shown = spec.kind == ChartSpec::Kind::Pie ? 1 : spec.series.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const ChartSeries& series = spec.series[i];
        checkChartColumn(series.values);
        if (series.values.firstRow != spec.categories.firstRow ||
            series.values.lastRow != spec.categories.lastRow) {
            throw std::invalid_argument("a series' values beside its categories");
        }
        // The name is not passed on separately but read from the header row, hence only this place
        // will do.
        if (series.nameRow != series.values.firstRow - 1 ||
            series.nameColumn != series.values.firstColumn) {
            throw std::invalid_argument("a live chart's series name above its values");
        }
    }
    // Sends only what this object holds; cells of another sheet used as data are sent by that
    // sheet's own CalcSheet.
    send();
    run([&] {
        // The categories' column and each series' column with its name on top: the
        // office takes the first row for the series' names, the first column for the
        // categories.
        const sal_Int16 dataSheet = sheetIndexOf(spec.dataSheet);
        // Each range starts one row higher to take in the header: categories A5:A9 and values
        // B5:B9 become A4:A9 and B4:B9.
        const CellRange& c = spec.categories;
        std::vector<css::table::CellRangeAddress> ranges = {
            addressOn(dataSheet, {c.firstRow - 1, c.firstColumn, c.lastRow, c.lastColumn})};
        for (std::size_t i = 0; i < shown; ++i) {
            const CellRange& v = spec.series[i].values;
            ranges.push_back(
                addressOn(dataSheet, {v.firstRow - 1, v.firstColumn, v.lastRow, v.lastColumn}));
        }

        // Sized in the sheet's columns as they are and its standard rows (as the last
        // row of the sheet is, which nothing changes).
        const OUString cornerAndSize[] = {"Position", "Size"};
        // Anchored at column 3 and 8 columns wide, the chart ends at column 3 + 8 - 1 = 10; past
        // the sheet's edge it is cut.
        const int lastColumn = std::min(spec.anchorColumn + spec.widthInColumns - 1, kSheetColumns);
        // The range is the chart's top row of cells: its position is the chart's corner and its
        // width the chart's width. The results come in the order of the names.
        const Sequence<Any> across =
            Reference<css::beans::XMultiPropertySet>(
                sheet_->getCellRangeByPosition(spec.anchorColumn - 1, spec.anchorRow - 1,
                                               lastColumn - 1, spec.anchorRow - 1),
                UNO_QUERY_THROW)
                ->getPropertyValues(Sequence<OUString>(cornerAndSize, 2));
        css::awt::Point corner;
        css::awt::Size width;
        across[0] >>= corner;
        across[1] >>= width;
        sal_Int32 rowHeight = 0;
        properties(Reference<uno::XInterface>(
                       Reference<css::table::XColumnRowRange>(sheet_, UNO_QUERY_THROW)
                           ->getRows()
                           ->getByIndex(kSheetRows - 1),
                       UNO_QUERY_THROW))
            ->getPropertyValue("Height") >>= rowHeight;
        const css::awt::Rectangle place(corner.X, corner.Y, width.Width,
                                        rowHeight * spec.heightInRows);

        const Reference<css::table::XTableCharts> charts =
            Reference<css::table::XTableChartsSupplier>(sheet_, UNO_QUERY_THROW)->getCharts();
        const OUString name = unusedChartName();
        charts->addNewByName(name, place,
                             Sequence<css::table::CellRangeAddress>(
                                 ranges.data(), static_cast<sal_Int32>(ranges.size())),
                             true, true);
        // Anchored to its cell, as a file anchors it: it moves with the rows above it.
        const Reference<css::container::XIndexAccess> shapes(
            Reference<css::drawing::XDrawPagesSupplier>(document_, UNO_QUERY_THROW)
                ->getDrawPages()
                ->getByIndex(sheetIndex_),
            UNO_QUERY_THROW);
        // The new chart's shape is the last on the sheet's draw page, so no other shape may be
        // added between these steps.
        properties(
            Reference<uno::XInterface>(shapes->getByIndex(shapes->getCount() - 1), UNO_QUERY_THROW))
            ->setPropertyValue("Anchor", Any(sheet_->getCellByPosition(spec.anchorColumn - 1,
                                                                       spec.anchorRow - 1)));
        const Reference<css::document::XEmbeddedObjectSupplier> embedded(charts->getByName(name),
                                                                         UNO_QUERY_THROW);
        const Reference<css::chart::XChartDocument> chart(embedded->getEmbeddedObject(),
                                                          UNO_QUERY_THROW);
        const Reference<css::lang::XMultiServiceFactory> factory(chart, UNO_QUERY_THROW);
        const PutBack drawn =
            drawnOnceWhenDone(Reference<css::frame::XModel>(chart, UNO_QUERY_THROW));
        // A new chart has bars already: only a pie needs another diagram.
        if (spec.kind == ChartSpec::Kind::Pie) {
            // Replaced before any property is set: settings made on the bar diagram would go with
            // it.
            chart->setDiagram(Reference<css::chart::XDiagram>(
                factory->createInstance("com.sun.star.chart.PieDiagram"), UNO_QUERY_THROW));
        }
        const Reference<XPropertySet> diagram = properties(chart->getDiagram());
        diagram->setPropertyValue("DataRowSource", Any(css::chart::ChartDataRowSource_COLUMNS));

        const Reference<XPropertySet> document = properties(chart);
        // Title and legend are switched on before their objects are asked for.
        document->setPropertyValue("HasMainTitle", Any(true));
        properties(chart->getTitle())->setPropertyValue("String", Any(toUno(spec.title)));
        document->setPropertyValue("HasLegend", Any(spec.kind != ChartSpec::Kind::Bar));
        if (spec.kind != ChartSpec::Kind::Bar) {
            properties(chart->getLegend())
                ->setPropertyValue("Alignment", Any(spec.kind == ChartSpec::Kind::Pie
                                                        ? css::chart::ChartLegendPosition_RIGHT
                                                        : css::chart::ChartLegendPosition_BOTTOM));
        }
        if (spec.kind != ChartSpec::Kind::Pie) {
            // A bar chart lies: its categories run down, the first on top.
            diagram->setPropertyValue("Vertical", Any(spec.kind == ChartSpec::Kind::Bar));
            const Reference<css::chart::XAxisYSupplier> values(diagram, UNO_QUERY_THROW);
            // The Y axis carries the values even when the bars lie. Starting it at 0 keeps the
            // bars' lengths in proportion to the values; an automatic minimum could lie just below
            // the smallest.
            const Reference<XPropertySet> valueAxis = properties(values->getYAxis());
            valueAxis->setPropertyValue("AutoMin", Any(false));
            valueAxis->setPropertyValue("Min", Any(0.0));
            if (spec.kind == ChartSpec::Kind::Bar) {
                const Reference<css::chart::XAxisXSupplier> categories(diagram, UNO_QUERY_THROW);
                // Without this a lying chart counts its categories from the bottom up.
                properties(categories->getXAxis())->setPropertyValue("ReverseDirection", Any(true));
            }
        }
        checkDocumentAlive();
    });
}

void CalcSheet::finish() {
    // The failure has already been thrown to whoever made the failing call, so it is not thrown
    // again; the destructor of CalcOffice may thus call this after a failed run.
    if (failure_) return;
    send();
}

}  // namespace verdaxo
