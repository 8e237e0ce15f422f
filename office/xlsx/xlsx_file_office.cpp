#include "office/xlsx/xlsx_file_office.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "office/average_formula.h"
#include "office/typed_input.h"
#include "office/xlsx/wrapped_lines.h"
#include "office/xlsx/xlsx_text.h"
#include "platform/interrupts.h"
#include "platform/system_error.h"
#include "saving/save_target.h"

namespace verdaxo {
namespace {

// A cell of the row being written, kept until a later row is touched.
struct PendingCell {
    enum class Kind { Empty, Number, Text, Formula };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string utf8;      // Kind::Text: the text; Kind::Formula: invariant form, no "="
    FormulaResult cached;  // Kind::Formula
    std::optional<int> fontSize;
    bool bold = false;
    std::string numberFormat;  // empty: the general format
    CellAlignment alignment;
};

// What a cell's format is made of; cells alike share one format of the file.
struct FormatKey {
    int size = 0;  // 0: the default
    bool bold = false;
    bool wrap = false;
    bool centred = false;
    bool middle = false;
    std::string numberFormat;

    bool operator<(const FormatKey& other) const {
        return std::tie(size, bold, wrap, centred, middle, numberFormat) <
               std::tie(other.size, other.bold, other.wrap, other.centred, other.middle,
                        other.numberFormat);
    }
};

constexpr std::uint8_t kPaperA4 = 9;
constexpr int kStandardFontSize = 11;
constexpr double kMillimetresPerInch = 25.4;

double inches(double millimetres) { return millimetres / kMillimetresPerInch; }

// A text of the page footer as the format writes it: "&" is its escape character.
std::string footerText(TextView text) {
    std::string escaped;
    for (const char c : xlsxPlainText(text)) {
        if (c == '&') escaped += '&';
        escaped += c;
    }
    return escaped;
}

// The numbers entered in one column, by ascending row: all a cached average needs.
struct ColumnNumbers {
    std::vector<int> rows;
    std::vector<double> values;
};

// Why the library could not write the file, in the user's words.
std::string libraryReason(lxw_error error, int errorCode) {
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return "недостаточно памяти";
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            if (errorCode != 0) return systemReason(cLibraryError(errorCode));
            return "ошибка записи файла";
        default:
            return std::string("ошибка записи файла (") + lxw_strerror(error) + ")";
    }
}

}  // namespace

// The workbook file: its formats, its properties and its sheets, in their order.
class XlsxFileOffice::Workbook {
  public:
    Workbook(std::string path, SavePolicy policy) : target_(std::move(path), policy) {
        // The library's own temporary files go beside the target too: the folder is
        // known to be writable, and no environment setting is needed.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(target_.scratchFolder());
        // The library makes its scratch files with names and unlinks them at once; an
        // interrupt must not fall in between, where no one could remove them.
        const InterruptsHeld held;
        workbook_ = workbook_new_opt(target_.temporaryPath().c_str(), &options);
        if (workbook_ == nullptr) target_.fail("недостаточно памяти");
        sheets_.push_back(std::make_unique<Sheet>(*this));
    }

    ~Workbook() {
        if (workbook_ != nullptr) lxw_workbook_free(workbook_);
    }

    bool closed() const { return closed_; }
    OfficeSheet& firstSheet();
    OfficeSheet& addSheet(const Text& name);
    std::string finish(Completeness completeness);

  private:
    class Sheet;

    void checkOpen() const {
        if (closed_) throw std::logic_error("the workbook is already finished");
    }

    void check(lxw_error error) {
        if (error != LXW_NO_ERROR) failAndFree(libraryReason(error, 0));
    }

    // A failure the workbook cannot go on from: nothing more is written.
    [[noreturn]] void failAndFree(const std::string& reason) {
        closed_ = true;
        if (workbook_ != nullptr) {
            lxw_workbook_free(workbook_);
            workbook_ = nullptr;
        }
        target_.fail(reason);
    }

    lxw_format* format(const FormatKey& key) {
        auto& made = formats_[key];
        if (made == nullptr) {
            made = workbook_add_format(workbook_);
            if (made == nullptr) failAndFree("недостаточно памяти");
            if (key.size != 0) format_set_font_size(made, key.size);
            if (key.bold) format_set_bold(made);
            if (key.wrap) format_set_text_wrap(made);
            if (key.centred) format_set_align(made, LXW_ALIGN_CENTER);
            if (key.middle) format_set_align(made, LXW_ALIGN_VERTICAL_CENTER);
            if (!key.numberFormat.empty()) format_set_num_format(made, key.numberFormat.c_str());
        }
        return made;
    }

    void setDocumentProperties(const DocumentProperties& properties) {
        checkOpen();
        std::string title = xlsxPlainText(properties.title);
        std::string subject = xlsxPlainText(properties.subject);
        std::string author = xlsxPlainText(properties.author);
        // The author is the file's creator too: the format has one field for both.
        // The library keeps copies of its own.
        lxw_doc_properties written{};
        written.title = title.data();
        written.subject = subject.data();
        written.author = author.data();
        written.created = std::time(nullptr);
        check(workbook_set_properties(workbook_, &written));
    }

    SaveTarget target_;
    lxw_workbook* workbook_ = nullptr;
    bool closed_ = false;
    std::map<FormatKey, lxw_format*> formats_;
    std::vector<std::unique_ptr<Sheet>> sheets_;  // the first one always there
};

// One sheet, its rows written as they come.
class XlsxFileOffice::Workbook::Sheet : public OfficeSheet {
  public:
    explicit Sheet(Workbook& book) : book_(book) {}

    bool writesRowsOnce() const override { return true; }

    void doSetCellInput(int row, int column, const Text& text) override {
        PendingCell& cell = touch(row, column);
        CellInput input = typedInput(text);
        cell.utf8.clear();
        switch (input.kind) {
            case CellInput::Kind::Empty:
                cell.kind = PendingCell::Kind::Empty;
                break;
            case CellInput::Kind::Number:
                cell.kind = PendingCell::Kind::Number;
                cell.number = input.number;
                break;
            case CellInput::Kind::Text:
                cell.kind = PendingCell::Kind::Text;
                cell.utf8 = xlsxCellText(input.text);
                break;
        }
    }

    void doSetCellFormulaLocal(int row, int column, const Text& /*formula*/,
                               const AverageFormula& average) override {
        // Its result is cached as it is written, so its numbers must all be in.
        if (average.range.lastRow >= row) {
            throw std::logic_error("a streamed average must lie above its cell");
        }
        PendingCell& cell = touch(row, column);
        cell.kind = PendingCell::Kind::Formula;
        cell.utf8 = invariantFormula(average);
        const std::optional<double> mean = meanOf(average.range);
        cell.cached =
            mean ? FormulaResult::ofNumber(*mean) : FormulaResult::ofError(Text(kDivisionByZero));
    }

    void doSetCellFormula(int row, int column, const Text& invariantFormula,
                          const FormulaResult& cached) override {
        PendingCell& cell = touch(row, column);
        cell.kind = PendingCell::Kind::Formula;
        cell.utf8 = xlsxPlainText(TextView(invariantFormula).substr(1));
        cell.cached = cached;
    }

    void doSetCellFontSize(int row, int column, int points) override {
        touch(row, column).fontSize = points;
    }

    void doSetCellBold(int row, int column) override { touch(row, column).bold = true; }

    void doSetCellNumberFormat(int row, int column, const Text& formatCode) override {
        touch(row, column).numberFormat = xlsxPlainText(formatCode);
    }

    // A range over several rows is touched row by row, as rows stream.
    void doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) override {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                touch(row, column).alignment = alignment;
            }
        }
    }

    void doSetColumnWidth(int column, int width) override {
        book_.checkOpen();
        columnWidths_[column] = width;
    }

    void doSetColumnWrap(int column, int width) override {
        book_.checkOpen();
        // A row written out keeps the format and height it was written with.
        if (rowsWrittenOut_) throw std::logic_error("a streamed column wraps before its rows");
        wrappedColumns_[column] = width;
    }

    void doSetSheetName(const Text& name) override {
        book_.checkOpen();
        // The library names a sheet only as it adds it.
        if (worksheet_ != nullptr) throw std::logic_error("a streamed sheet is named first");
        std::string utf8 = xlsxPlainText(name);
        if (workbook_validate_sheet_name(book_.workbook_, utf8.c_str()) != LXW_NO_ERROR) {
            throw std::invalid_argument("not a sheet name: " + utf8);
        }
        sheetName_ = std::move(utf8);
    }

    void doSetDocumentProperties(const DocumentProperties& properties) override {
        book_.setDocumentProperties(properties);
    }

    void doFreezeTopRows(int rows) override {
        book_.checkOpen();
        if (rows == 0) return;  // nothing frozen, as a new sheet is
        worksheet_freeze_panes(sheet(), static_cast<lxw_row_t>(rows), 0);
    }

    void doSetAutoFilter(const CellRange& range) override {
        book_.checkOpen();
        book_.check(worksheet_autofilter(sheet(), static_cast<lxw_row_t>(range.firstRow - 1),
                                         static_cast<lxw_col_t>(range.firstColumn - 1),
                                         static_cast<lxw_row_t>(range.lastRow - 1),
                                         static_cast<lxw_col_t>(range.lastColumn - 1)));
    }

    void doSetPrintLayout(const PrintLayout& layout) override {
        book_.checkOpen();
        const CellRange& area = layout.printArea;
        const PageSetup& page = layout.page;
        lxw_worksheet* printed = sheet();
        if (page.landscape) {
            worksheet_set_landscape(printed);
        } else {
            worksheet_set_portrait(printed);
        }
        worksheet_set_paper(printed, kPaperA4);
        worksheet_fit_to_pages(printed, static_cast<std::uint16_t>(page.pagesWide), 0);
        worksheet_center_horizontally(printed);
        worksheet_set_margins(printed, inches(page.marginLeftRight), inches(page.marginLeftRight),
                              inches(page.marginTopBottom), inches(page.marginTopBottom));
        book_.check(worksheet_print_area(printed, static_cast<lxw_row_t>(area.firstRow - 1),
                                         static_cast<lxw_col_t>(area.firstColumn - 1),
                                         static_cast<lxw_row_t>(area.lastRow - 1),
                                         static_cast<lxw_col_t>(area.lastColumn - 1)));
        if (layout.titleRow > 0) {
            const auto title = static_cast<lxw_row_t>(layout.titleRow - 1);
            book_.check(worksheet_repeat_rows(printed, title, title));
        }
        if (!layout.pageBreaks.empty()) {
            // The library keeps a copy; the list ends with a 0.
            std::vector<lxw_row_t> breaks;
            for (const int row : layout.pageBreaks) breaks.push_back(lxwRow(row));
            breaks.push_back(0);
            book_.check(worksheet_set_h_pagebreaks(printed, breaks.data()));
        }
        const std::string footer = "&C" + footerText(page.footerBeforeNumber) + "&P" +
                                   footerText(page.footerBeforeCount) + "&N";
        // No page header, but its margin as well.
        lxw_header_footer_options margin{};
        margin.margin = inches(page.marginHeaderFooter);
        book_.check(worksheet_set_header_opt(printed, "", &margin));
        book_.check(worksheet_set_footer_opt(printed, footer.c_str(), &margin));
    }

    void doSetAllColumnsWidth(int width) override {
        book_.checkOpen();
        allColumnsWidth_ = width;
        columnWidths_.clear();
    }

    void doAddChart(const ChartSpec& spec) override {
        book_.checkOpen();
        // A title starting with "=" would be read as a reference.
        if (spec.title.starts_with(u'=')) throw std::invalid_argument("a chart title of \"=\"");
        const std::string data = xlsxPlainText(spec.dataSheet);

        lxw_chart* chart = workbook_add_chart(book_.workbook_, chartType(spec.kind));
        if (chart == nullptr) book_.failAndFree("недостаточно памяти");
        const std::string title = xlsxPlainText(spec.title);
        chart_title_set_name(chart, title.c_str());
        const std::size_t shown = spec.kind == ChartSpec::Kind::Pie ? 1 : spec.series.size();
        for (std::size_t i = 0; i < shown; ++i) {
            const ChartSeries& series = spec.series[i];
            lxw_chart_series* added = chart_add_series(chart, nullptr, nullptr);
            if (added == nullptr) book_.failAndFree("недостаточно памяти");
            const CellRange& c = spec.categories;
            chart_series_set_categories(added, data.c_str(), lxwRow(c.firstRow),
                                        lxwColumn(c.firstColumn), lxwRow(c.lastRow),
                                        lxwColumn(c.lastColumn));
            const CellRange& v = series.values;
            chart_series_set_values(added, data.c_str(), lxwRow(v.firstRow),
                                    lxwColumn(v.firstColumn), lxwRow(v.lastRow),
                                    lxwColumn(v.lastColumn));
            chart_series_set_name_range(added, data.c_str(), lxwRow(series.nameRow),
                                        lxwColumn(series.nameColumn));
        }
        switch (spec.kind) {
            case ChartSpec::Kind::Pie:
                chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
                break;
            case ChartSpec::Kind::Bar:
                // The first category on top, as the table lists them; the category
                // axis of a bar chart is its y axis.
                chart_axis_set_reverse(chart->y_axis);
                chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
                break;
            case ChartSpec::Kind::Column:
                chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
                break;
        }
        if (spec.kind != ChartSpec::Kind::Pie) {
            chart_axis_set_min(valueAxis(chart, spec.kind), 0);
            if (spec.valueStep > 0)
                chart_axis_set_major_unit(valueAxis(chart, spec.kind), spec.valueStep);
        }

        // Sized in the sheet's columns and standard rows, from the library's default
        // chart of 480 x 288 pixels.
        const double columnPixels = allColumnsWidth_ ? *allColumnsWidth_ * 7.0 + 5.0 : 64.0;
        lxw_chart_options options{};
        options.x_scale = spec.widthInColumns * columnPixels / 480.0;
        options.y_scale = spec.heightInRows * 20.0 / 288.0;
        book_.check(worksheet_insert_chart_opt(sheet(), lxwRow(spec.anchorRow),
                                               lxwColumn(spec.anchorColumn), chart, &options));
    }

    // The sheet, added at its first use, once its name is known.
    lxw_worksheet* sheet() {
        if (worksheet_ == nullptr) {
            const InterruptsHeld held;  // the sheet's row stream is a scratch file too
            worksheet_ = workbook_add_worksheet(book_.workbook_,
                                                sheetName_.empty() ? nullptr : sheetName_.c_str());
            if (worksheet_ == nullptr) book_.failAndFree("не удалось создать лист");
        }
        return worksheet_;
    }

    // Writes out what is still pending; the workbook closes next.
    void finish() {
        flushRow();
        writeColumns();
        // Rows already streamed out: a write the disk refused shows here.
        if (FILE* rows = sheet()->optimize_tmpfile) {
            errno = 0;
            if (std::fflush(rows) != 0 || std::ferror(rows)) {
                book_.failAndFree(systemReason(cLibraryError(errno)));
            }
        }
    }

  private:
    static lxw_row_t lxwRow(int row) { return static_cast<lxw_row_t>(row - 1); }
    static lxw_col_t lxwColumn(int column) { return static_cast<lxw_col_t>(column - 1); }

    // A bar chart's values run along its x axis.
    static lxw_chart_axis* valueAxis(lxw_chart* chart, ChartSpec::Kind kind) {
        return kind == ChartSpec::Kind::Bar ? chart->x_axis : chart->y_axis;
    }

    static std::uint8_t chartType(ChartSpec::Kind kind) {
        switch (kind) {
            case ChartSpec::Kind::Pie:
                return LXW_CHART_PIE;
            case ChartSpec::Kind::Bar:
                return LXW_CHART_BAR;
            case ChartSpec::Kind::Column:
                break;
        }
        return LXW_CHART_COLUMN;
    }

    // The width of every column, and the wrap of the wrapped ones, which their
    // column format carries for cells typed in later. Columns of a width or wrap of
    // their own are written one by one, the rest in runs of the width for all.
    void writeColumns() {
        std::set<int> own;
        for (const auto& entry : columnWidths_) own.insert(entry.first);
        for (const auto& entry : wrappedColumns_) own.insert(entry.first);
        if (!allColumnsWidth_ && own.empty()) return;
        const double width = allColumnsWidth_ ? *allColumnsWidth_ : LXW_DEF_COL_WIDTH;
        lxw_col_t next = 0;
        for (const int column : own) {
            const auto at = lxwColumn(column);
            if (allColumnsWidth_ && next < at) {
                book_.check(worksheet_set_column(sheet(), next, at - 1, width, nullptr));
            }
            const auto ownWidth = columnWidths_.find(column);
            const bool wrapped = wrappedColumns_.count(column) != 0;
            book_.check(worksheet_set_column(
                sheet(), at, at, ownWidth != columnWidths_.end() ? ownWidth->second : width,
                wrapped ? book_.format(FormatKey{0, false, true, false, false, {}}) : nullptr));
            next = at + 1;
        }
        if (allColumnsWidth_ && next < LXW_COL_MAX) {
            book_.check(worksheet_set_column(sheet(), next, LXW_COL_MAX - 1, width, nullptr));
        }
    }

    PendingCell& touch(int row, int column) {
        book_.checkOpen();
        if (row < pendingRow_) {
            throw std::logic_error("rows of a streamed workbook must come in ascending order");
        }
        if (row > pendingRow_) {
            flushRow();
            pendingRow_ = row;
        }
        return pendingCells_[column];
    }

    std::optional<double> meanOf(const CellRange& range) const {
        Mean mean;
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const auto found = numbers_.find(column);
            if (found == numbers_.end()) continue;
            const ColumnNumbers& numbers = found->second;
            const auto first =
                std::lower_bound(numbers.rows.begin(), numbers.rows.end(), range.firstRow);
            const auto last =
                std::upper_bound(numbers.rows.begin(), numbers.rows.end(), range.lastRow);
            for (auto at = first; at != last; ++at) {
                mean.add(numbers.values[static_cast<std::size_t>(at - numbers.rows.begin())]);
            }
        }
        return mean.result();
    }

    lxw_format* format(const PendingCell& cell, int column) {
        const CellAlignment& alignment = cell.alignment;
        const bool wrap = wrappedColumns_.count(column) != 0 || alignment.wrapWidth > 0;
        if (!cell.fontSize && !cell.bold && !wrap && !alignment.centred && !alignment.middle &&
            cell.numberFormat.empty()) {
            return nullptr;
        }
        return book_.format(FormatKey{cell.fontSize.value_or(0), cell.bold, wrap, alignment.centred,
                                      alignment.middle, cell.numberFormat});
    }

    void flushRow() {
        if (pendingCells_.empty()) return;
        lxw_worksheet* const written = sheet();
        rowsWrittenOut_ = true;
        const auto row = static_cast<lxw_row_t>(pendingRow_ - 1);
        if (const std::optional<double> height = wrappedHeight()) {
            book_.check(worksheet_set_row(written, row, *height, nullptr));
        }
        for (const auto& [column, cell] : pendingCells_) {
            const auto col = static_cast<lxw_col_t>(column - 1);
            lxw_format* cellFormat = format(cell, column);
            switch (cell.kind) {
                case PendingCell::Kind::Empty:
                    if (cellFormat != nullptr) {
                        book_.check(worksheet_write_blank(written, row, col, cellFormat));
                    }
                    break;
                case PendingCell::Kind::Number: {
                    book_.check(worksheet_write_number(written, row, col, cell.number, cellFormat));
                    ColumnNumbers& numbers = numbers_[column];
                    numbers.rows.push_back(pendingRow_);
                    numbers.values.push_back(cell.number);
                    break;
                }
                case PendingCell::Kind::Text:
                    book_.check(
                        worksheet_write_string(written, row, col, cell.utf8.c_str(), cellFormat));
                    break;
                case PendingCell::Kind::Formula:
                    writeFormula(written, row, col, cell, cellFormat);
                    break;
            }
        }
        pendingCells_.clear();
    }

    void writeFormula(lxw_worksheet* written, lxw_row_t row, lxw_col_t col, const PendingCell& cell,
                      lxw_format* cellFormat) {
        if (cell.cached.kind == FormulaResult::Kind::Number) {
            book_.check(worksheet_write_formula_num(written, row, col, cell.utf8.c_str(),
                                                    cellFormat, cell.cached.number));
        } else {
            // A text result, or an error as shown: the library stores either as text.
            const std::string shown = xlsxCellText(cell.cached.text);
            book_.check(worksheet_write_formula_str(written, row, col, cell.utf8.c_str(),
                                                    cellFormat, shown.c_str()));
        }
    }

    // The height the pending row needs for its wrapped texts, when more than a line.
    std::optional<double> wrappedHeight() const {
        double tallest = 0;
        int mostLines = 1;
        for (const auto& [column, cell] : pendingCells_) {
            if (cell.kind != PendingCell::Kind::Text) continue;
            // A cell wrapped of its own is sized for its own width.
            int width = cell.alignment.wrapWidth;
            if (width == 0) {
                const auto wrapped = wrappedColumns_.find(column);
                if (wrapped == wrappedColumns_.end()) continue;
                width = wrapped->second;
            }
            const int lines = wrappedLineCount(fromUtf8(cell.utf8), width);
            mostLines = std::max(mostLines, lines);
            tallest = std::max(tallest,
                               wrappedRowHeight(lines, cell.fontSize.value_or(kStandardFontSize)));
        }
        if (mostLines == 1) return std::nullopt;
        return tallest;
    }

    Workbook& book_;
    lxw_worksheet* worksheet_ = nullptr;
    int pendingRow_ = 0;
    std::map<int, PendingCell> pendingCells_;
    std::unordered_map<int, ColumnNumbers> numbers_;
    std::optional<int> allColumnsWidth_;
    std::map<int, int> columnWidths_;    // of a column alone, set after the width for all
    std::map<int, int> wrappedColumns_;  // column -> the width its rows are sized for
    bool rowsWrittenOut_ = false;
    std::string sheetName_;  // empty: the library's default name
};

OfficeSheet& XlsxFileOffice::Workbook::firstSheet() { return *sheets_.front(); }

OfficeSheet& XlsxFileOffice::Workbook::addSheet(const Text& name) {
    checkOpen();
    // The library orders sheets as they are added: the first one goes in first.
    sheets_.front()->sheet();
    auto added = std::make_unique<Sheet>(*this);
    added->setSheetName(name);
    added->sheet();
    sheets_.push_back(std::move(added));
    return *sheets_.back();
}

std::string XlsxFileOffice::Workbook::finish(Completeness completeness) {
    closed_ = true;
    for (const auto& sheet : sheets_) sheet->finish();
    errno = 0;
    lxw_error error = LXW_NO_ERROR;
    int errorCode = 0;
    {
        const InterruptsHeld held;  // scratch files again, one per part of the file
        error = workbook_close(workbook_);
        errorCode = errno;
    }
    workbook_ = nullptr;  // closing frees it, whatever the outcome
    if (error != LXW_NO_ERROR) target_.fail(libraryReason(error, errorCode));
    return target_.commit(completeness);
}

XlsxFileOffice::XlsxFileOffice(PathChooser choosePath, SavePolicy policy)
    : choosePath_(std::move(choosePath)), policy_(policy) {}

XlsxFileOffice::~XlsxFileOffice() = default;

void XlsxFileOffice::show() {}

OfficeSheet& XlsxFileOffice::addWorkbook() {
    // Left unfinished by its caller: it may lack its end, so it replaces nothing.
    finishWorkbook(Completeness::Partial);
    current_.reset();
    current_ = std::make_unique<Workbook>(choosePath_(), policy_);
    return current_->firstSheet();
}

OfficeSheet& XlsxFileOffice::addSheet(const Text& name) {
    if (!current_ || current_->closed())
        throw std::logic_error("addSheet without an open workbook");
    return current_->addSheet(name);
}

std::optional<std::string> XlsxFileOffice::finishWorkbook(Completeness completeness) {
    if (!current_ || current_->closed()) return std::nullopt;
    return current_->finish(completeness);
}

}  // namespace verdaxo
