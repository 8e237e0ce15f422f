#include "office/excel/excel_sheet.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "office/average_formula.h"
#include "office/cell_text.h"
#include "office/excel/automation/automation_failure.h"
#include "office/excel/automation/variant_grid.h"
#include "office/excel/entered_text.h"
#include "office/typed_input.h"
#include "results/failure.h"

namespace verdaxo {

using automation::Dispatch;
using automation::Member;
using automation::Variant;
using automation::VariantGrid;

// What a sheet holds of Excel; made, used and released on the apartment's thread.
struct ExcelSheet::Objects {
    std::shared_ptr<Dispatch> workbook;
    Dispatch sheet;
    Dispatch cells;  // every cell of the sheet
};

namespace {

// The two members of a range with a dispatch id of their own, as every Excel has
// them; the collections' Item goes by name (the document properties are not Excel's).
constexpr Member kItem{L"Item", 170};
constexpr Member kCollectionItem{L"Item"};
constexpr Member kColumnWidth{L"ColumnWidth", 242};

// Excel's constants, as its object model documents them.
constexpr long kLandscape = 2;
constexpr long kPortrait = 1;
constexpr long kPaperA4 = 9;
constexpr long kPageBreakManual = -4135;
constexpr long kPie = 5;
constexpr long kBarClustered = 57;
constexpr long kColumnClustered = 51;
constexpr long kLegendRight = -4152;
constexpr long kLegendBottom = -4107;
constexpr long kCategoryAxis = 1;
constexpr long kValueAxis = 2;
constexpr long kAlignCentre = -4108;
constexpr long kOneWorksheetWorkbook = -4167;  // xlWBATWorksheet

Text ascii(const std::string& text) { return Text(text.begin(), text.end()); }

Text cellAddress(int row, int column) { return ascii(columnLetters(column) + std::to_string(row)); }

Text rangeAddress(const CellRange& range) {
    Text address = cellAddress(range.firstRow, range.firstColumn);
    if (range.lastRow != range.firstRow || range.lastColumn != range.firstColumn) {
        address += u":" + cellAddress(range.lastRow, range.lastColumn);
    }
    return address;
}

Text absoluteAddress(const CellRange& range) {
    return ascii("$" + columnLetters(range.firstColumn) + "$" + std::to_string(range.firstRow) +
                 ":$" + columnLetters(range.lastColumn) + "$" + std::to_string(range.lastRow));
}

double points(double millimetres) { return millimetres * 72.0 / 25.4; }

// A text of ours in a page header or footer, where "&" starts a code.
Text footerText(TextView text) {
    Text escaped;
    for (const char16_t c : text) {
        escaped += c;
        if (c == u'&') escaped += u'&';
    }
    return escaped;
}

Variant valueOf(const ExcelSheet::Cell& cell) {
    switch (cell.kind) {
        case ExcelSheet::Cell::Kind::Number:
            return Variant::ofDouble(cell.number);
        case ExcelSheet::Cell::Kind::Text:
        case ExcelSheet::Cell::Kind::Formula:
            return Variant::ofText(cell.text);
        case ExcelSheet::Cell::Kind::Empty:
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
        const Text address = rangeAddress(range);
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

// The cells as few rectangles as they allow: runs of rows within one column, then
// equal runs of neighbouring columns. `cells` by (column, row), ascending.
std::vector<CellRange> rectangles(const std::vector<std::pair<int, int>>& cells) {
    std::vector<CellRange> runs;
    for (const auto& [column, row] : cells) {
        if (!runs.empty() && runs.back().firstColumn == column && runs.back().lastRow + 1 >= row) {
            runs.back().lastRow = std::max(runs.back().lastRow, row);
            continue;
        }
        runs.push_back({row, column, row, column});
    }
    std::vector<CellRange> merged;
    for (const CellRange& run : runs) {
        bool joined = false;
        for (CellRange& open : merged) {
            if (open.lastColumn + 1 == run.firstColumn && open.firstRow == run.firstRow &&
                open.lastRow == run.lastRow) {
                open.lastColumn = run.firstColumn;
                joined = true;
                break;
            }
        }
        if (!joined) merged.push_back(run);
    }
    return merged;
}

}  // namespace

void ExcelSheet::run(std::function<void(Objects& objects, Dispatch& application)> step) {
    if (failure_) throw Failure(*failure_);
    std::shared_ptr<Objects> objects = objects_;
    try {
        session_.run([objects, step = std::move(step)](Dispatch& application) {
            step(*objects, application);
        });
    } catch (const Failure& failure) {
        failure_ = failure.what();
        throw;
    }
}

ExcelSheet::ExcelSheet(ExcelSession& session)
    : session_(session), objects_(std::make_shared<Objects>()) {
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
    : session_(first.session_), objects_(std::make_shared<Objects>()), name_(name) {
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
    put(row, column, typedCell<Cell>(text, [](const Text& typed) {
            return excelEnteredText(readableCellText(typed));
        }));
}

void ExcelSheet::doSetCellFormulaLocal(int row, int column, const Text&,
                                       const AverageFormula& parsed) {
    // Handed over in the invariant form, which every Excel reads whatever its language.
    Cell cell;
    cell.kind = Cell::Kind::Formula;
    cell.text = ascii("=" + invariantFormula(parsed));
    put(row, column, std::move(cell));
}

void ExcelSheet::doSetCellFormula(int row, int column, const Text& invariantFormula,
                                  const FormulaResult&) {
    // Excel computes the result itself.
    Cell cell;
    cell.kind = Cell::Kind::Formula;
    cell.text = invariantFormula;
    put(row, column, std::move(cell));
}

void ExcelSheet::doSetCellFontSize(int row, int column, int size) {
    format(row, column, Format::FontSize, ascii(std::to_string(size)));
}

void ExcelSheet::doSetCellBold(int row, int column) { format(row, column, Format::Bold, {}); }

void ExcelSheet::doSetCellNumberFormat(int row, int column, const Text& formatCode) {
    format(row, column, Format::NumberFormat, formatCode);
}

void ExcelSheet::put(int row, int column, Cell cell) {
    if (failure_) throw Failure(*failure_);
    if (cell.kind == Cell::Kind::Text) wraps_.textWritten(row, column);
    if (row < firstHeldRow_) {
        // A row already sent and let go: written on its own, after what is held.
        send();
        run([row, column, cell](Objects& objects, Dispatch&) {
            Dispatch target =
                objects.cells.object(kItem, "Range", Variant::ofInt(row), Variant::ofInt(column));
            if (cell.kind == Cell::Kind::Formula) {
                target.put({L"Formula"}, valueOf(cell));
            } else {
                target.put({L"Value2"}, valueOf(cell));
            }
        });
        return;
    }
    held_[row][column] = std::move(cell);
    sendIfDue();
}

void ExcelSheet::format(int row, int column, Format kind, Text value) {
    if (failure_) throw Failure(*failure_);
    formats_.push_back({row, column, kind, std::move(value)});
    sendIfDue();
}

void ExcelSheet::sendIfDue() {
    // A block reaches Excel at most as long after its send begins as a send takes, and
    // the next chance to send is a step between two cells away: the block goes now
    // when waiting for that chance could bring it later than an interval after the last.
    // Never sooner than half an interval after it, so that slow steps (files read from
    // a slow disk) do not make a send of every cell. In milliseconds as doubles, so that
    // an interval of milliseconds::max() never overflows.
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const auto now = std::chrono::steady_clock::now();
    const double interval = Milliseconds(session_.options().sendInterval).count();
    longestStep_ =
        std::max(longestStep_, std::min(Milliseconds(now - lastCell_).count(), interval));
    lastCell_ = now;
    const double waited = Milliseconds(now - lastSend_).count();
    const double nextArrival = waited + std::max(longestStep_, lastBlockStep_) + sendTook_;
    // A tenth of the interval is kept for a step or send slower than the recent ones.
    if ((waited >= interval / 2 && nextArrival >= interval * 0.9) ||
        held_.size() >= session_.options().maxHeldRows) {
        send();
        lastBlockStep_ = longestStep_;
        longestStep_ = 0;
        lastCell_ = std::chrono::steady_clock::now();
    }
}

void ExcelSheet::send() {
    sendCells();
    fitRows();
}

void ExcelSheet::sendCells() {
    const auto start = std::chrono::steady_clock::now();
    lastSend_ = start;
    if (failure_) throw Failure(*failure_);
    if (held_.empty() && formats_.empty()) return;
    struct Took {
        std::chrono::steady_clock::time_point start;
        double& took;
        ~Took() {
            // A slow send counts for the next few: one quick send after it proves little.
            const double now =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            took = std::max(now, took * 0.875);
        }
    } measured{start, sendTook_};

    // The block: its rows, and the columns any of them holds.
    struct Block {
        CellRange range{};
        std::vector<Cell> values;  // row by row; formulas left empty
        // Formula rectangles, each with its texts row by row.
        std::vector<std::pair<CellRange, std::vector<Cell>>> formulas;
    };
    auto block = std::make_shared<Block>();
    if (!held_.empty()) {
        CellRange& range = block->range;
        range.firstRow = held_.begin()->first;
        range.lastRow = held_.rbegin()->first;
        range.firstColumn = 1 << 30;
        range.lastColumn = 0;
        for (const auto& [row, cells] : held_) {
            if (cells.empty()) continue;
            range.firstColumn = std::min(range.firstColumn, cells.begin()->first);
            range.lastColumn = std::max(range.lastColumn, cells.rbegin()->first);
        }
        if (range.lastColumn == 0) range.lastColumn = 1;
        range.firstColumn = std::min(range.firstColumn, range.lastColumn);
        const int width = range.lastColumn - range.firstColumn + 1;
        block->values.resize(static_cast<std::size_t>(range.lastRow - range.firstRow + 1) * width);
        for (const auto& [row, cells] : held_) {
            // The run of formulas of this row, from its first to its last (the cells
            // between are entered again with them).
            int firstFormula = 0;
            int lastFormula = 0;
            for (const auto& [column, cell] : cells) {
                if (cell.kind == Cell::Kind::Formula) {
                    if (firstFormula == 0) firstFormula = column;
                    lastFormula = column;
                    continue;
                }
                block->values[static_cast<std::size_t>(row - range.firstRow) * width +
                              (column - range.firstColumn)] = cell;
            }
            if (firstFormula == 0) continue;
            std::vector<Cell> line;
            for (int column = firstFormula; column <= lastFormula; ++column) {
                const auto found = cells.find(column);
                line.push_back(found == cells.end() ? Cell() : found->second);
            }
            auto& formulas = block->formulas;
            if (!formulas.empty() && formulas.back().first.firstColumn == firstFormula &&
                formulas.back().first.lastColumn == lastFormula &&
                formulas.back().first.lastRow + 1 == row) {
                formulas.back().first.lastRow = row;
                formulas.back().second.insert(formulas.back().second.end(), line.begin(),
                                              line.end());
            } else {
                formulas.push_back({{row, firstFormula, row, lastFormula}, std::move(line)});
            }
        }
        // The last row may still get cells: it stays held (and is sent whole again).
        const auto last = std::prev(held_.end());
        held_.erase(held_.begin(), last);
        firstHeldRow_ = range.lastRow;
    }

    // The formats, each kind and value as few rectangles as the cells allow.
    struct FormatGroup {
        Format format;
        Text value;
        std::vector<Text> addresses;
    };
    std::vector<FormatGroup> groups;
    if (!formats_.empty()) {
        std::sort(formats_.begin(), formats_.end(),
                  [](const FormatRequest& a, const FormatRequest& b) {
                      return std::tie(a.format, a.value, a.column, a.row) <
                             std::tie(b.format, b.value, b.column, b.row);
                  });
        for (std::size_t first = 0; first < formats_.size();) {
            std::size_t end = first;
            std::vector<std::pair<int, int>> cells;
            while (end < formats_.size() && formats_[end].format == formats_[first].format &&
                   formats_[end].value == formats_[first].value) {
                cells.push_back({formats_[end].column, formats_[end].row});
                ++end;
            }
            groups.push_back(
                {formats_[first].format, formats_[first].value, addressLists(rectangles(cells))});
            first = end;
        }
        formats_.clear();
    }

    const bool hasValues = !block->values.empty();
    run([block, hasValues, groups](Objects& objects, Dispatch&) {
        if (hasValues) {
            const CellRange& range = block->range;
            const int rows = range.lastRow - range.firstRow + 1;
            const int columns = range.lastColumn - range.firstColumn + 1;
            VariantGrid grid(rows, columns);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    grid.at(r + 1, c + 1) =
                        valueOf(block->values[static_cast<std::size_t>(r) * columns + c]).detach();
                }
            }
            Dispatch target =
                objects.sheet.object({L"Range"}, "Range", Variant::ofText(rangeAddress(range)));
            target.put({L"Value2"}, grid.release());
        }
        for (const auto& [range, line] : block->formulas) {
            const int rows = range.lastRow - range.firstRow + 1;
            const int columns = range.lastColumn - range.firstColumn + 1;
            VariantGrid grid(rows, columns);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    grid.at(r + 1, c + 1) =
                        valueOf(line[static_cast<std::size_t>(r) * columns + c]).detach();
                }
            }
            Dispatch target =
                objects.sheet.object({L"Range"}, "Range", Variant::ofText(rangeAddress(range)));
            target.put({L"Formula"}, grid.release());
        }
        for (const FormatGroup& group : groups) {
            for (const Text& addresses : group.addresses) {
                Dispatch target =
                    objects.sheet.object({L"Range"}, "Range", Variant::ofText(addresses));
                switch (group.format) {
                    case Format::Bold:
                        target.object({L"Font"}, "Font").put({L"Bold"}, Variant::ofBool(true));
                        break;
                    case Format::FontSize:
                        target.object({L"Font"}, "Font")
                            .put({L"Size"}, Variant::ofInt(std::stol(toUtf8(group.value))));
                        break;
                    case Format::NumberFormat:
                        target.put({L"NumberFormat"}, Variant::ofText(group.value));
                        break;
                    case Format::Centred:
                        target.put({L"HorizontalAlignment"}, Variant::ofInt(kAlignCentre));
                        break;
                    case Format::Middle:
                        target.put({L"VerticalAlignment"}, Variant::ofInt(kAlignCentre));
                        break;
                    case Format::Wrapped:
                        target.put({L"WrapText"}, Variant::ofBool(true));
                        break;
                }
            }
        }
    });
}

void ExcelSheet::doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) {
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (alignment.centred) format(row, column, Format::Centred, {});
            if (alignment.middle) format(row, column, Format::Middle, {});
            if (alignment.wrapWidth > 0) {
                format(row, column, Format::Wrapped, {});
                wraps_.cellWraps(row);
            }
        }
    }
}

void ExcelSheet::doSetColumnWidth(int column, int width) {
    sendCells();
    run([column, width](Objects& objects, Dispatch&) {
        const Text letters = ascii(columnLetters(column));
        objects.sheet.object({L"Range"}, "Range", Variant::ofText(letters + u":" + letters))
            .put(kColumnWidth, Variant::ofInt(width));
    });
    widthChanged();
}

void ExcelSheet::widthChanged() {
    // Rows of wrapped texts grew to the width the column had: they are fitted to the
    // new one once every width is set (a fit takes Excel seconds on a large class).
    // Texts entered later fit as they are entered.
    const std::optional<std::pair<int, int>> wrapped = wraps_.rows();
    if (!wrapped) return;
    rowsToFit_ = rowsToFit_ ? std::pair(std::min(rowsToFit_->first, wrapped->first),
                                        std::max(rowsToFit_->second, wrapped->second))
                            : *wrapped;
}

void ExcelSheet::doSetAllColumnsWidth(int width) {
    sendCells();
    run([width](Objects& objects, Dispatch&) {
        objects.cells.put(kColumnWidth, Variant::ofInt(width));
    });
    widthChanged();
}

void ExcelSheet::fitRows() {
    if (!rowsToFit_) return;
    const std::pair<int, int> rows = *std::exchange(rowsToFit_, std::nullopt);
    run([rows](Objects& objects, Dispatch&) {
        objects.sheet
            .object({L"Range"}, "Range",
                    Variant::ofText(
                        ascii(std::to_string(rows.first) + ":" + std::to_string(rows.second))))
            .object({L"Rows"}, "Range")
            .call({L"AutoFit"});
    });
}

void ExcelSheet::doSetColumnWrap(int column, int) {
    send();
    wraps_.columnWraps(column);
    run([column](Objects& objects, Dispatch&) {
        const Text letters = ascii(columnLetters(column));
        Dispatch target =
            objects.sheet.object({L"Range"}, "Range", Variant::ofText(letters + u":" + letters));
        target.put({L"WrapText"}, Variant::ofBool(true));
    });
}

void ExcelSheet::doSetSheetName(const Text& name) {
    send();
    run([name](Objects& objects, Dispatch&) {
        objects.sheet.put({L"Name"}, Variant::ofText(name));
    });
    name_ = name;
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
        objects.sheet.object({L"Range"}, "Range", Variant::ofText(rangeAddress(range)))
            .call({L"AutoFilter"});
    });
}

namespace {

// Excel's own refusal of a call (its error, not the call's form or the connection).
bool refusedByExcel(HRESULT code) {
    return !automation::meansServerGone(code) && !automation::meansServerBusy(code) &&
           HRESULT_FACILITY(code) != FACILITY_DISPATCH;
}

// One page setting: when Excel refuses it with an error of its own (as it may without a
// printer, or with one that has no A4) it is let go and the others go on, since the
// summary is whole without it. Any other failure ends the run.
template <typename Setting>
void unlessRefused(Setting&& setting) {
    try {
        setting();
    } catch (const automation::AutomationFailure& failure) {
        if (!refusedByExcel(failure.code())) throw;
    }
}

void setPageLayout(ExcelSheet::Objects& objects, const PrintLayout& layout) {
    Dispatch page = objects.sheet.object({L"PageSetup"}, "PageSetup");
    const PageSetup& setup = layout.page;
    const auto set = [&page](const wchar_t* name, Variant value) {
        unlessRefused([&] { page.put({name}, std::move(value)); });
    };
    set(L"Orientation", Variant::ofInt(setup.landscape ? kLandscape : kPortrait));
    set(L"PaperSize", Variant::ofInt(kPaperA4));
    set(L"Zoom", Variant::ofBool(false));
    set(L"FitToPagesWide", Variant::ofInt(setup.pagesWide));
    set(L"FitToPagesTall", Variant::ofBool(false));
    set(L"CenterHorizontally", Variant::ofBool(true));
    set(L"LeftMargin", Variant::ofDouble(points(setup.marginLeftRight)));
    set(L"RightMargin", Variant::ofDouble(points(setup.marginLeftRight)));
    set(L"TopMargin", Variant::ofDouble(points(setup.marginTopBottom)));
    set(L"BottomMargin", Variant::ofDouble(points(setup.marginTopBottom)));
    set(L"HeaderMargin", Variant::ofDouble(points(setup.marginHeaderFooter)));
    set(L"FooterMargin", Variant::ofDouble(points(setup.marginHeaderFooter)));
    set(L"CenterHeader", Variant::ofText(u""));
    set(L"LeftFooter", Variant::ofText(u""));
    set(L"RightFooter", Variant::ofText(u""));
    set(L"CenterFooter", Variant::ofText(footerText(setup.footerBeforeNumber) + u"&P" +
                                         footerText(setup.footerBeforeCount) + u"&N"));
    set(L"PrintArea", Variant::ofText(absoluteAddress(layout.printArea)));
    set(L"PrintTitleRows",
        Variant::ofText(layout.titleRow > 0 ? ascii("$" + std::to_string(layout.titleRow) + ":$" +
                                                    std::to_string(layout.titleRow))
                                            : Text()));
    for (const int row : layout.pageBreaks) {
        unlessRefused([&] {
            objects.sheet
                .object({L"Range"}, "Range",
                        Variant::ofText(ascii(std::to_string(row) + ":" + std::to_string(row))))
                .put({L"PageBreak"}, Variant::ofInt(kPageBreakManual));
        });
    }
}

}  // namespace

void ExcelSheet::doSetPrintLayout(const PrintLayout& layout) {
    send();
    run([layout](Objects& objects, Dispatch& application) {
        // Excel talks to the printer after each page setting unless told to wait; an
        // Excel too old to know the setting, or one that refuses it (no printer), takes
        // them one by one. Told to wait, it is told to go on again on every way out: the
        // setting is the user's Excel's.
        struct Waiting {
            Dispatch& application;
            bool on = false;
            ~Waiting() {
                if (!on) return;
                try {
                    application.put({L"PrintCommunication"}, Variant::ofBool(true));
                } catch (...) {
                    // Gone, busy or refusing: nothing more to tell it.
                }
            }
        } waiting{application};
        try {
            application.put({L"PrintCommunication"}, Variant::ofBool(false));
            waiting.on = true;
        } catch (const automation::AutomationFailure& failure) {
            if (failure.code() != DISP_E_UNKNOWNNAME && failure.code() != DISP_E_MEMBERNOTFOUND &&
                !refusedByExcel(failure.code())) {
                throw;
            }
        }
        setPageLayout(objects, layout);
    });
}

void ExcelSheet::doAddChart(const ChartSpec& wanted) {
    send();
    run([wanted](Objects& objects, Dispatch&) {
        // Sized in the sheet's columns as they are and its standard rows.
        const Text anchor = cellAddress(wanted.anchorRow, wanted.anchorColumn);
        Dispatch corner = objects.sheet.object({L"Range"}, "Range", Variant::ofText(anchor));
        const Text across =
            anchor + u":" +
            cellAddress(wanted.anchorRow, wanted.anchorColumn + wanted.widthInColumns - 1);
        Dispatch span = objects.sheet.object({L"Range"}, "Range", Variant::ofText(across));
        const Variant left = corner.get({L"Left"});
        const Variant top = corner.get({L"Top"});
        const Variant width = span.get({L"Width"});
        const double rowHeight = objects.sheet.get({L"StandardHeight"}).asDouble();
        Dispatch holder = Dispatch::from(objects.sheet.call({L"ChartObjects"}), "ChartObjects");
        Dispatch placed =
            Dispatch::from(holder.call({L"Add"}, Variant(left), Variant(top), Variant(width),
                                       Variant::ofDouble(rowHeight * wanted.heightInRows)),
                           "ChartObject");
        Dispatch chart = placed.object({L"Chart"}, "Chart");
        // The series' data by ranges, not by reference texts, which an Excel set to R1C1
        // references reads otherwise.
        Dispatch data =
            objects.workbook->object({L"Worksheets"}, "Sheets")
                .object(kCollectionItem, "Worksheet", Variant::ofText(wanted.dataSheet));
        const auto range = [&data](const CellRange& cells) {
            return data.object({L"Range"}, "Range", Variant::ofText(rangeAddress(cells)));
        };
        const Dispatch categories = range(wanted.categories);
        const std::size_t shown = wanted.kind == ChartSpec::Kind::Pie ? 1 : wanted.series.size();
        Dispatch collection = Dispatch::from(chart.call({L"SeriesCollection"}), "SeriesCollection");
        // Excel may plot what is selected into a new chart: the chart keeps only its own.
        for (double left = collection.get({L"Count"}).asDouble(); left > 0; --left) {
            Dispatch::from(collection.call({L"Item"}, Variant::ofInt(1)), "Series")
                .call({L"Delete"});
        }
        for (std::size_t i = 0; i < shown; ++i) {
            const ChartSeries& series = wanted.series[i];
            Dispatch added = Dispatch::from(collection.call({L"NewSeries"}), "Series");
            const Dispatch name =
                range({series.nameRow, series.nameColumn, series.nameRow, series.nameColumn});
            added.put({L"Name"}, Variant::ofDispatch(name.get()));
            added.put({L"Values"}, Variant::ofDispatch(range(series.values).get()));
            added.put({L"XValues"}, Variant::ofDispatch(categories.get()));
        }
        // The type once the chart has its data: an empty chart may refuse it.
        const long type = wanted.kind == ChartSpec::Kind::Pie   ? kPie
                          : wanted.kind == ChartSpec::Kind::Bar ? kBarClustered
                                                                : kColumnClustered;
        chart.put({L"ChartType"}, Variant::ofInt(type));
        chart.put({L"HasTitle"}, Variant::ofBool(true));
        chart.object({L"ChartTitle"}, "ChartTitle").put({L"Text"}, Variant::ofText(wanted.title));
        const bool legend = wanted.kind != ChartSpec::Kind::Bar;
        chart.put({L"HasLegend"}, Variant::ofBool(legend));
        if (legend) {
            chart.object({L"Legend"}, "Legend")
                .put({L"Position"},
                     Variant::ofInt(wanted.kind == ChartSpec::Kind::Pie ? kLegendRight
                                                                        : kLegendBottom));
        }
        if (wanted.kind != ChartSpec::Kind::Pie) {
            Dispatch values =
                Dispatch::from(chart.call({L"Axes"}, Variant::ofInt(kValueAxis)), "Axis");
            values.put({L"MinimumScale"}, Variant::ofDouble(0));
            // Counts step by whole numbers.
            if (wanted.valueStep > 0) {
                values.put({L"MajorUnit"}, Variant::ofDouble(wanted.valueStep));
            }
        }
        if (wanted.kind == ChartSpec::Kind::Bar) {
            // A bar chart lies: its categories run down, the first on top.
            Dispatch::from(chart.call({L"Axes"}, Variant::ofInt(kCategoryAxis)), "Axis")
                .put({L"ReversePlotOrder"}, Variant::ofBool(true));
        }
    });
}

void ExcelSheet::WrapSpans::textWritten(int row, int column) {
    auto& span = texts_[column];
    span.first = span.first == 0 ? row : std::min(span.first, row);
    span.second = std::max(span.second, row);
}

void ExcelSheet::WrapSpans::cellWraps(int row) { add(row, row); }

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

void ExcelSheet::finish() {
    if (failure_) return;
    send();
}

}  // namespace verdaxo
