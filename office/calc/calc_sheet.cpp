#include "office/calc/calc_sheet.h"

#include <algorithm>
#include <cmath>
#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XDevice.hpp>
#include <com/sun/star/awt/XFont.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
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
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUnnamedDatabaseRanges.hpp>
#include <com/sun/star/sheet/XViewFreezable.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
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
#include <vector>

#include "office/average_formula.h"
#include "office/calc/calc_formula_block.h"
#include "office/calc/calc_formula_syntax.h"
#include "office/calc/uno_helpers.h"
#include "office/calc/uno_text.h"
#include "office/cell_text.h"
#include "office/sheet_limits.h"
#include "office/typed_input.h"

namespace verdaxo {

namespace {

constexpr char kGenerator[] = "Verdaxo";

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

// Held cells go at the pace the options set.
LivePacing pacingOf(const LiveOfficeOptions& options) {
    return {options.sendInterval, options.maxHeldRows};
}

// Our formulas give numbers, and numbers never wrap: neither they nor a number format
// change a row's height. Yet sizing their rows would make the office compute each
// formula there and then, one at a time, which over many pupils took seconds; the
// rows are left as they are meanwhile, and the office computes the formulas when they
// are first needed.
PutBack rowsLeftUnsized(const Reference<XPropertySet>& document) {
    document->setPropertyValue("IsAdjustHeightEnabled", Any(false));
    return PutBack([document] { document->setPropertyValue("IsAdjustHeightEnabled", Any(true)); });
}

}  // namespace

CalcSheet::CalcSheet(OfficeConnection& connection)
    : LiveSheet(pacingOf(connection.options())), connection_(connection) {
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
}

CalcSheet::CalcSheet(const CalcSheet& first, const Text& name)
    : LiveSheet(pacingOf(first.connection_.options())),
      connection_(first.connection_),
      document_(first.document_),
      modifiable_(first.modifiable_) {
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
        if (view.is()) view->setActiveSheet(first.sheet_);
        checkDocumentAlive();
    });
}
void CalcSheet::failWith(const std::string& message) {
    throw Failure(message.empty() ? std::string("Ошибка LibreOffice") : message);
}

// Why calls fail: the office stopped answering, went away, or the document was
// closed; empty when all three are fine.
std::string CalcSheet::explainDisposal() {
    // Asking the office may itself run into the watchdog: ask first, then look.
    const bool answers = !connection_.cutByWatchdog() && connection_.answers();
    if (connection_.cutByWatchdog()) {
        return "LibreOffice не отвечает; связь с ним прервана, построение сводки остановлено";
    }
    if (!answers) return "Связь с LibreOffice потеряна: программа закрыта или завершилась аварийно";
    if (modifiable_.is()) {
        try {
            connection_.guarded([&] { modifiable_->isModified(); });
        } catch (const uno::Exception&) {
            return "Документ сводки закрыт в LibreOffice; построение сводки остановлено";
        }
    }
    return {};
}

void CalcSheet::checkDocumentAlive() {
    // Cells of a closed document take writes without a word: ask the document.
    modifiable_->isModified();
}

void CalcSheet::doSetCellInput(int row, int column, const Text& text) {
    // A text as every office of ours shows it.
    put(row, column,
        typedCell<LiveCell>(text, [](const Text& typed) { return readableCellText(typed); }));
}

void CalcSheet::doSetCellFormulaLocal(int row, int column, const Text& /*formula*/,
                                      const AverageFormula& parsed) {
    LiveCell cell;
    cell.kind = LiveCell::Kind::Formula;
    cell.text = fromUtf8("=" + invariantFormula(parsed));
    put(row, column, std::move(cell));
}

void CalcSheet::doSetCellFormula(int row, int column, const Text& invariantFormula,
                                 const FormulaResult& /*cached*/) {
    LiveCell cell;
    cell.kind = LiveCell::Kind::Formula;
    cell.text = calcFormulaSyntax(invariantFormula);
    put(row, column, std::move(cell));
}

css::table::CellRangeAddress CalcSheet::address(const CellRange& range) const {
    return addressOn(sheetIndex_, range);
}

int CalcSheet::numberFormatKey(const Text& formatCode) {
    const auto known = numberFormats_.find(formatCode);
    if (known != numberFormats_.end()) return known->second;
    int key = 0;
    run([&] {
        const Reference<css::util::XNumberFormatsSupplier> supplier(document_, UNO_QUERY_THROW);
        const Reference<css::util::XNumberFormats> formats = supplier->getNumberFormats();
        // Codes are in the invariant (en-US) syntax; the format is made in the
        // document's own locale, the empty one of its standard format, so that it shows
        // as every other number of the document does ("65,1" in a Russian office). A
        // format already there is found, not added again.
        const css::lang::Locale invariant("en", "US", "");
        key = formats->addNewConverted(toUno(formatCode), invariant, css::lang::Locale());
    });
    numberFormats_[formatCode] = key;
    return key;
}

void CalcSheet::sendCell(int row, int column, const LiveCell& cell) {
    run([&] {
        const Reference<css::table::XCell> target = sheet_->getCellByPosition(column - 1, row - 1);
        switch (cell.kind) {
            case LiveCell::Kind::Empty:
                Reference<css::sheet::XSheetOperation>(target, UNO_QUERY_THROW)
                    ->clearContents(css::sheet::CellFlags::VALUE | css::sheet::CellFlags::DATETIME |
                                    css::sheet::CellFlags::STRING | css::sheet::CellFlags::FORMULA);
                break;
            case LiveCell::Kind::Number:
                target->setValue(cell.number);
                break;
            case LiveCell::Kind::Text:
                Reference<css::text::XText>(target, UNO_QUERY_THROW)->setString(toUno(cell.text));
                break;
            case LiveCell::Kind::Formula:
                target->setFormula(toUno(cell.text));
                break;
        }
        checkDocumentAlive();
    });
}

void CalcSheet::sendBlock(LiveBlock block) {
    run([&] {
        if (block.range) {
            const CellRange& range = *block.range;
            const int width = range.lastColumn - range.firstColumn + 1;
            // Empty texts leave cells empty; formulas follow in calls of their own
            // (a data array never holds one: data never becomes a formula).
            Sequence<Sequence<Any>> values(range.lastRow - range.firstRow + 1);
            auto* rows = values.getArray();
            for (int row = range.firstRow; row <= range.lastRow; ++row) {
                Sequence<Any>& line = rows[row - range.firstRow];
                line.realloc(width);
                auto* cells = line.getArray();
                for (int i = 0; i < width; ++i) {
                    const LiveCell& cell =
                        block.values[static_cast<std::size_t>(row - range.firstRow) * width +
                                     static_cast<std::size_t>(i)];
                    if (cell.kind == LiveCell::Kind::Number) {
                        cells[i] <<= cell.number;
                    } else if (cell.kind == LiveCell::Kind::Text) {
                        cells[i] <<= toUno(cell.text);
                    } else {
                        cells[i] <<= OUString();
                    }
                }
            }
            const Reference<css::table::XCellRange> cellBlock = sheet_->getCellRangeByPosition(
                range.firstColumn - 1, range.firstRow - 1, range.lastColumn - 1, range.lastRow - 1);
            std::optional<PutBack> heightsKept;
            if (!block.formulas.empty()) {
                heightsKept.emplace(rowsLeftUnsized(properties(document_)));
            }
            const bool asFormulas = block.formulasGoWithValues();
            if (asFormulas) {
                Reference<css::sheet::XCellRangeFormula>(cellBlock, UNO_QUERY_THROW)
                    ->setFormulaArray(formulaArray(range, cellsWithFormulas(block)));
            } else {
                Reference<css::sheet::XCellRangeData>(cellBlock, UNO_QUERY_THROW)
                    ->setDataArray(values);
            }
            // Else a call for the rectangle of formulas, if any.
            for (const LiveBlock::Formulas& formulas : asFormulas ? kNoFormulas : block.formulas) {
                const CellRange& rectangle = formulas.range;
                const int height = rectangle.lastRow - rectangle.firstRow + 1;
                const int across = rectangle.lastColumn - rectangle.firstColumn + 1;
                Sequence<Sequence<OUString>> lines(height);
                std::size_t next = 0;
                for (int y = 0; y < height; ++y) {
                    Sequence<OUString>& line = lines.getArray()[y];
                    line.realloc(across);
                    for (int x = 0; x < across; ++x) {
                        line.getArray()[x] = toUno(formulas.texts[next++]);
                    }
                }
                const Reference<css::table::XCellRange> cells = sheet_->getCellRangeByPosition(
                    rectangle.firstColumn - 1, rectangle.firstRow - 1, rectangle.lastColumn - 1,
                    rectangle.lastRow - 1);
                Reference<css::sheet::XCellRangeFormula>(cells, UNO_QUERY_THROW)
                    ->setFormulaArray(lines);
            }
        }
        sendFormats(block.formats);
        if (layoutDue_) {
            // The columns' wraps, then every row sized once for the widths as they
            // are now: a changed width leaves rows as tall as they were.
            const Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
            for (const int column : wrapsDue_) {
                properties(Reference<uno::XInterface>(all->getColumns()->getByIndex(column - 1),
                                                      UNO_QUERY_THROW))
                    ->setPropertyValue("IsTextWrapped", Any(true));
            }
            wrapsDue_.clear();
            if (lastRowWritten() > 0) {
                properties(Reference<css::table::XColumnRowRange>(
                               sheet_->getCellRangeByPosition(0, 0, 0, lastRowWritten() - 1),
                               UNO_QUERY_THROW)
                               ->getRows())
                    ->setPropertyValue("OptimalHeight", Any(true));
            }
            layoutDue_ = false;
        }
        checkDocumentAlive();
    });
}

// The held formats, one call for each kind and value: the rectangles that share them
// are set together.
void CalcSheet::sendFormats(const std::vector<FormatGroup>& groups) {
    std::optional<PutBack> heightsKept;
    for (const FormatGroup& group : groups) {
        Reference<XPropertySet> target;
        if (group.ranges.size() == 1) {
            const CellRange& range = group.ranges.front();
            target =
                properties(sheet_->getCellRangeByPosition(range.firstColumn - 1, range.firstRow - 1,
                                                          range.lastColumn - 1, range.lastRow - 1));
        } else {
            std::vector<css::table::CellRangeAddress> addresses;
            for (const CellRange& range : group.ranges) addresses.push_back(address(range));
            const Reference<css::sheet::XSheetCellRangeContainer> ranges(
                Reference<css::lang::XMultiServiceFactory>(document_, UNO_QUERY_THROW)
                    ->createInstance("com.sun.star.sheet.SheetCellRanges"),
                UNO_QUERY_THROW);
            ranges->addRangeAddresses(
                Sequence<css::table::CellRangeAddress>(addresses.data(),
                                                       static_cast<sal_Int32>(addresses.size())),
                false);
            target = properties(ranges);
        }
        // Neither number formats nor alignments other than wrapping change a row's height.
        if (group.format == CellFormat::NumberFormat ||
            (group.format == CellFormat::Alignment && (group.value & kAlignWrapped) == 0)) {
            if (!heightsKept) heightsKept.emplace(rowsLeftUnsized(properties(document_)));
        } else {
            heightsKept.reset();
        }
        switch (group.format) {
            case CellFormat::Bold:
                target->setPropertyValue("CharWeight", Any(css::awt::FontWeight::BOLD));
                break;
            case CellFormat::FontSize:
                target->setPropertyValue("CharHeight", Any(static_cast<float>(group.value)));
                break;
            case CellFormat::NumberFormat:
                target->setPropertyValue("NumberFormat", Any(static_cast<sal_Int32>(group.value)));
                break;
            case CellFormat::Alignment:
                // Only what the alignment has: a wrapped column stays wrapped.
                if ((group.value & kAlignCentred) != 0) {
                    target->setPropertyValue("HoriJustify",
                                             Any(css::table::CellHoriJustify_CENTER));
                }
                if ((group.value & kAlignMiddle) != 0) {
                    target->setPropertyValue("VertJustify",
                                             Any(css::table::CellVertJustify2::CENTER));
                }
                if ((group.value & kAlignWrapped) != 0) {
                    target->setPropertyValue("IsTextWrapped", Any(true));
                }
                break;
        }
    }
}

sal_Int32 CalcSheet::columnWidthOf(int digits) {
    if (!digitMillimetres_) {
        // The width of a digit of the standard font, measured by the office: the
        // widest of the ten at a large size, scaled to the font's size in points.
        const Reference<css::style::XStyleFamiliesSupplier> styles(document_, UNO_QUERY_THROW);
        const Reference<css::container::XNameAccess> cellStyles(
            styles->getStyleFamilies()->getByName("CellStyles"), UNO_QUERY_THROW);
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
        const Sequence<sal_Int16> digitWidths = font->getCharWidths(u'0', u'9');
        sal_Int16 widest = 0;
        for (const sal_Int16 digit : digitWidths) widest = std::max(widest, digit);
        const double digitPoints = points * widest / kMeasuringHeight;
        digitMillimetres_ = digitPoints * 25.4 / 72;
    }
    return hundredthsOfMillimetre(digits * *digitMillimetres_);
}

// A width needs no cell of the sheet: the held ones go later.
void CalcSheet::doSetAllColumnsWidth(int width) {
    run([&] {
        const Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
        properties(all->getColumns())->setPropertyValue("Width", Any(columnWidthOf(width)));
    });
    layoutDue_ = true;
}

void CalcSheet::doSetColumnWidth(int column, int width) {
    run([&] {
        const Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
        properties(
            Reference<uno::XInterface>(all->getColumns()->getByIndex(column - 1), UNO_QUERY_THROW))
            ->setPropertyValue("Width", Any(columnWidthOf(width)));
    });
    layoutDue_ = true;
}

// Wrapped as the widths are set, or at the end: until then its texts take one line
// and the office sizes no row for them (sizing every row for the wrapped texts of a
// column not yet as wide as it will be was most of the time of a large fill).
void CalcSheet::doSetColumnWrap(int column, int /*width*/) {
    checkNotFailed();
    wrapsDue_.insert(column);
}

void CalcSheet::doSetSheetName(const Text& name) {
    send();
    run([&] { Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->setName(toUno(name)); });
    name_ = name;
}

void CalcSheet::doSetDocumentProperties(const DocumentProperties& properties) {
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

void CalcSheet::doFreezeTopRows(int rows) {
    send();
    run([&] {
        const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
        const Reference<css::sheet::XViewFreezable> view(model->getCurrentController(),
                                                         uno::UNO_QUERY);
        if (view.is()) view->freezeAtPosition(0, rows);
    });
}

void CalcSheet::doSetAutoFilter(const CellRange& range) {
    send();
    run([&] {
        // The sheet's own unnamed range, as the menu command makes it.
        const Reference<css::sheet::XUnnamedDatabaseRanges> ranges(
            properties(document_)->getPropertyValue("UnnamedDatabaseRanges"), UNO_QUERY_THROW);
        ranges->setByTable(address(range));
        properties(Reference<uno::XInterface>(ranges->getByTable(sheetIndex_), UNO_QUERY_THROW))
            ->setPropertyValue("AutoFilter", Any(true));
    });
}
void CalcSheet::finishing() {
    if (!wrapsDue_.empty()) layoutDue_ = true;
}

}  // namespace verdaxo
