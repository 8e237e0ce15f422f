#include "office/excel/excel_sheet.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/failure.h"
#include "office/average_formula.h"
#include "office/cell_text.h"
#include "office/excel/automation/variant_grid.h"
#include "office/excel/entered_text.h"
#include "office/excel/excel_address.h"
#include "office/typed_input.h"

namespace verdaxo {

using automation::Dispatch;
using automation::Member;
using automation::Variant;
using automation::VariantGrid;

namespace {

// The two members of a range with a dispatch id of their own, as every Excel has
// them; the collections' Item goes by name (the document properties are not Excel's).
constexpr Member kItem{L"Item", 170};
constexpr Member kCollectionItem{L"Item"};
constexpr Member kColumnWidth{L"ColumnWidth", 242};
constexpr long kOneWorksheetWorkbook = -4167;  // xlWBATWorksheet

// Excel's constant, as its object model documents it.
constexpr long kAlignCentre = -4108;

Variant valueOf(const LiveCell& cell) {
    switch (cell.kind) {
        case LiveCell::Kind::Number:
            return Variant::ofDouble(cell.number);
        case LiveCell::Kind::Text:
        case LiveCell::Kind::Formula:
            return Variant::ofText(cell.text);
        case LiveCell::Kind::Empty:
            break;
    }
    return Variant();
}

// Several rectangles in one range: Excel takes their addresses joined by commas, up
// to 255 characters each time.
std::vector<Text> addressLists(const std::vector<CellRange>& ranges) {
    std::vector<Text> lists;
    Text current;
    for (const CellRange& range : ranges) {
        const Text address = excelRangeAddress(range);
        if (!current.empty() && current.size() + 1 + address.size() > 255) {
            lists.push_back(std::move(current));
            current.clear();
        }
        if (!current.empty()) current += u',';
        current += address;
    }
    if (!current.empty()) lists.push_back(std::move(current));
    return lists;
}

// Held cells go at the pace the options set.
LivePacing pacingOf(const ExcelOptions& options) {
    return {options.sendInterval, options.maxHeldRows};
}

}  // namespace

void ExcelSheet::run(std::function<void(Objects& objects, Dispatch& application)> step) {
    std::shared_ptr<Objects> objects = objects_;
    guarded([&] {
        session_.run([objects, step = std::move(step)](Dispatch& application) {
            step(*objects, application);
        });
    });
}

ExcelSheet::ExcelSheet(ExcelSession& session)
    : LiveSheet(pacingOf(session.options())),
      session_(session),
      objects_(std::make_shared<Objects>()) {
    run([](Objects& objects, Dispatch& application) {
        Dispatch workbooks = application.object({L"Workbooks"}, "Workbooks");
        // A workbook of one worksheet: without a template Excel makes as many as the
        // user's SheetsInNewWorkbook says, and the summary's are two.
        objects.workbook = std::make_shared<Dispatch>(Dispatch::from(
            workbooks.call({L"Add"}, Variant::ofInt(kOneWorksheetWorkbook)), "Workbook"));
        Dispatch sheets = objects.workbook->object({L"Worksheets"}, "Sheets");
        objects.sheet = sheets.object(kCollectionItem, "Worksheet", Variant::ofInt(1));
        objects.cells = objects.sheet.object({L"Cells"}, "Range");
    });
    // lastSend_ starts long ago: the first cell (the heading) is sent at once.
}

ExcelSheet::ExcelSheet(ExcelSheet& first, const Text& name)
    : LiveSheet(pacingOf(first.session_.options())),
      session_(first.session_),
      objects_(std::make_shared<Objects>()) {
    std::shared_ptr<Objects> firstObjects = first.objects_;
    run([firstObjects, name](Objects& objects, Dispatch&) {
        objects.workbook = firstObjects->workbook;
        Dispatch sheets = objects.workbook->object({L"Worksheets"}, "Sheets");
        const Variant count = sheets.get({L"Count"});
        Dispatch last = sheets.object(kCollectionItem, "Worksheet", Variant(count));
        objects.sheet = Dispatch::from(
            sheets.call({L"Add"}, Variant::missing(), Variant::ofDispatch(last.get())),
            "Worksheet");
        objects.sheet.put({L"Name"}, Variant::ofText(name));
        objects.cells = objects.sheet.object({L"Cells"}, "Range");
        // A new sheet becomes the active one; the summary stays the one shown. Only the
        // active workbook's sheets can be activated.
        objects.workbook->call({L"Activate"});
        firstObjects->sheet.call({L"Activate"});
    });
}

ExcelSheet::~ExcelSheet() { session_.release(std::move(objects_)); }

void ExcelSheet::doSetCellInput(int row, int column, const Text& text) {
    LiveCell cell = typedCell<LiveCell>(
        text, [](const Text& typed) { return excelEnteredText(readableCellText(typed)); });
    if (cell.kind == LiveCell::Kind::Text) wraps_.textWritten(row, column);
    put(row, column, std::move(cell));
}

void ExcelSheet::doSetCellFormulaLocal(int row, int column, const Text&,
                                       const AverageFormula& parsed) {
    // Handed over in the invariant form, which every Excel reads whatever its language.
    LiveCell cell;
    cell.kind = LiveCell::Kind::Formula;
    cell.text = fromUtf8("=" + invariantFormula(parsed));
    put(row, column, std::move(cell));
}

void ExcelSheet::doSetCellFormula(int row, int column, const Text& invariantFormula,
                                  const FormulaResult&) {
    // Excel computes the result itself.
    LiveCell cell;
    cell.kind = LiveCell::Kind::Formula;
    cell.text = invariantFormula;
    put(row, column, std::move(cell));
}

int ExcelSheet::numberFormatKey(const Text& formatCode) {
    const auto known = std::find(numberFormats_.begin(), numberFormats_.end(), formatCode);
    if (known != numberFormats_.end()) return static_cast<int>(known - numberFormats_.begin());
    numberFormats_.push_back(formatCode);
    return static_cast<int>(numberFormats_.size() - 1);
}

void ExcelSheet::sendCell(int row, int column, const LiveCell& cell) {
    run([row, column, cell](Objects& objects, Dispatch&) {
        Dispatch target =
            objects.cells.object(kItem, "Range", Variant::ofInt(row), Variant::ofInt(column));
        if (cell.kind == LiveCell::Kind::Formula) {
            target.put({L"Formula"}, valueOf(cell));
        } else {
            target.put({L"Value2"}, valueOf(cell));
        }
    });
}

void ExcelSheet::sendBlock(LiveBlock block) {
    // The formats' ranges as Excel takes them, each group in as few calls as it allows.
    struct FormatCalls {
        CellFormat format;
        int value;
        std::vector<Text> addresses;
    };
    std::vector<FormatCalls> formats;
    for (const FormatGroup& group : block.formats) {
        formats.push_back({group.format, group.value, addressLists(group.ranges)});
        if (group.format == CellFormat::Alignment && (group.value & kAlignWrapped) != 0) {
            for (const CellRange& range : group.ranges) wraps_.cellsWrap(range);
        }
    }
    // The rows' fit the widths set since the last send made due, after the block.
    std::optional<std::pair<int, int>> fit;
    if (!settingWidths_) fit = std::exchange(rowsToFit_, std::nullopt);
    auto shared = std::make_shared<LiveBlock>(std::move(block));
    run([shared, formats = std::move(formats), codes = numberFormats_, fit](Objects& objects,
                                                                            Dispatch&) {
        const LiveBlock& block = *shared;
        const auto putGrid = [&](const CellRange& range, const wchar_t* member,
                                 const auto& cellAt) {
            const int rows = range.lastRow - range.firstRow + 1;
            const int columns = range.lastColumn - range.firstColumn + 1;
            VariantGrid grid(rows, columns);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    grid.at(r + 1, c + 1) =
                        cellAt(static_cast<std::size_t>(r) * columns + c).detach();
                }
            }
            objects.sheet.object({L"Range"}, "Range", Variant::ofText(excelRangeAddress(range)))
                .put({member}, grid.release());
        };
        // With the formulas, Excel takes each value as it does from Value2.
        const bool asFormulas = block.formulasGoWithValues();
        if (asFormulas) {
            const std::vector<LiveCell> cells = cellsWithFormulas(block);
            putGrid(*block.range, L"Formula", [&](std::size_t i) { return valueOf(cells[i]); });
        } else if (block.range) {
            putGrid(*block.range, L"Value2",
                    [&](std::size_t i) { return valueOf(block.values[i]); });
        }
        // Else a call for the rectangle of formulas, if any.
        for (const LiveBlock::Formulas& formulas : asFormulas ? kNoFormulas : block.formulas) {
            putGrid(formulas.range, L"Formula",
                    [&](std::size_t i) { return Variant::ofText(formulas.texts[i]); });
        }
        for (const FormatCalls& group : formats) {
            for (const Text& addresses : group.addresses) {
                Dispatch target =
                    objects.sheet.object({L"Range"}, "Range", Variant::ofText(addresses));
                switch (group.format) {
                    case CellFormat::Bold:
                        target.object({L"Font"}, "Font").put({L"Bold"}, Variant::ofBool(true));
                        break;
                    case CellFormat::FontSize:
                        target.object({L"Font"}, "Font")
                            .put({L"Size"}, Variant::ofInt(group.value));
                        break;
                    case CellFormat::NumberFormat:
                        target.put({L"NumberFormat"},
                                   Variant::ofText(codes[static_cast<std::size_t>(group.value)]));
                        break;
                    case CellFormat::Alignment:
                        // Only what the alignment has: a wrapped column stays wrapped.
                        if ((group.value & kAlignCentred) != 0) {
                            target.put({L"HorizontalAlignment"}, Variant::ofInt(kAlignCentre));
                        }
                        if ((group.value & kAlignMiddle) != 0) {
                            target.put({L"VerticalAlignment"}, Variant::ofInt(kAlignCentre));
                        }
                        if ((group.value & kAlignWrapped) != 0) {
                            target.put({L"WrapText"}, Variant::ofBool(true));
                        }
                        break;
                }
            }
        }
        if (fit) {
            objects.sheet
                .object({L"Range"}, "Range",
                        Variant::ofText(excelRowsAddress(fit->first, fit->second)))
                .object({L"Rows"}, "Range")
                .call({L"AutoFit"});
        }
    });
}

void ExcelSheet::doSetColumnWidth(int column, int width) {
    sendBeforeWidth();
    run([column, width](Objects& objects, Dispatch&) {
        objects.sheet.object({L"Range"}, "Range", Variant::ofText(excelColumnAddress(column)))
            .put(kColumnWidth, Variant::ofInt(width));
    });
    widthChanged();
}

void ExcelSheet::doSetAllColumnsWidth(int width) {
    sendBeforeWidth();
    run([width](Objects& objects, Dispatch&) {
        objects.cells.put(kColumnWidth, Variant::ofInt(width));
    });
    widthChanged();
}

void ExcelSheet::sendBeforeWidth() {
    // Widths come in a row (the footer's, up to 14): the rows fit once after the last.
    settingWidths_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{settingWidths_};
    send();
}

void ExcelSheet::widthChanged() {
    // Rows of wrapped texts grew to the width the column had: they fit the new one at
    // the next send, once every width is set (a fit takes Excel seconds on a large
    // class). Texts entered later fit as they are entered.
    const std::optional<std::pair<int, int>> wrapped = wraps_.rows();
    if (!wrapped) return;
    rowsToFit_ = rowsToFit_ ? std::pair(std::min(rowsToFit_->first, wrapped->first),
                                        std::max(rowsToFit_->second, wrapped->second))
                            : *wrapped;
}

bool ExcelSheet::sendsMore() const { return rowsToFit_.has_value() && !settingWidths_; }

void ExcelSheet::WrapSpans::textWritten(int row, int column) {
    auto& span = texts_[column];
    span.first = span.first == 0 ? row : std::min(span.first, row);
    span.second = std::max(span.second, row);
}

void ExcelSheet::WrapSpans::cellsWrap(const CellRange& range) {
    add(range.firstRow, range.lastRow);
}

void ExcelSheet::WrapSpans::columnWraps(int column) { columns_.insert(column); }

void ExcelSheet::WrapSpans::add(int first, int last) {
    rows_ = rows_ ? std::pair(std::min(rows_->first, first), std::max(rows_->second, last))
                  : std::pair(first, last);
}

std::optional<std::pair<int, int>> ExcelSheet::WrapSpans::rows() {
    for (const int column : columns_) {
        const auto found = texts_.find(column);
        if (found != texts_.end()) add(found->second.first, found->second.second);
    }
    return rows_;
}

void ExcelSheet::doSetColumnWrap(int column, int) {
    send();
    wraps_.columnWraps(column);
    run([column](Objects& objects, Dispatch&) {
        Dispatch target =
            objects.sheet.object({L"Range"}, "Range", Variant::ofText(excelColumnAddress(column)));
        target.put({L"WrapText"}, Variant::ofBool(true));
    });
}

void ExcelSheet::doSetSheetName(const Text& name) {
    send();
    run([name](Objects& objects, Dispatch&) {
        objects.sheet.put({L"Name"}, Variant::ofText(name));
    });
}

void ExcelSheet::doSetDocumentProperties(const DocumentProperties& properties) {
    send();
    run([properties](Objects& objects, Dispatch&) {
        Dispatch all =
            objects.workbook->object({L"BuiltinDocumentProperties"}, "DocumentProperties");
        const std::pair<const char16_t*, const Text*> values[] = {{u"Title", &properties.title},
                                                                  {u"Subject", &properties.subject},
                                                                  {u"Author", &properties.author}};
        for (const auto& [name, value] : values) {
            all.object(kCollectionItem, "DocumentProperty", Variant::ofText(name))
                .put({L"Value"}, Variant::ofText(*value));
        }
    });
}

void ExcelSheet::doFreezeTopRows(int rows) {
    send();
    run([rows](Objects& objects, Dispatch&) {
        // The workbook's window shows this sheet, the active one of a new workbook.
        Dispatch window = objects.workbook->object({L"Windows"}, "Windows")
                              .object(kCollectionItem, "Window", Variant::ofInt(1));
        window.put({L"FreezePanes"}, Variant::ofBool(false));
        window.put({L"SplitColumn"}, Variant::ofInt(0));
        window.put({L"SplitRow"}, Variant::ofInt(rows));
        if (rows > 0) window.put({L"FreezePanes"}, Variant::ofBool(true));
    });
}

void ExcelSheet::doSetAutoFilter(const CellRange& range) {
    send();
    run([range](Objects& objects, Dispatch&) {
        objects.sheet.object({L"Range"}, "Range", Variant::ofText(excelRangeAddress(range)))
            .call({L"AutoFilter"});
    });
}

}  // namespace verdaxo
