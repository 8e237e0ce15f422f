/*
 * Writes a workbook of one sheet to an .xlsx file through libxlsxwriter, holding back only the
 * cells of the current row. Cell calls gather contents and formats in that pending row, and a call
 * for a later row flushes it to the library, so rows must come in ascending order. The flush also
 * records each column's numbers, from which the result of an average formula lower down is worked
 * out and stored with it. Finishing flushes the last row, closes the library's workbook and
 * commits the file through the save target.
 */
#include "summary/xlsx_file_office.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "summary/average_formula.h"
#include "summary/pending_files.h"
#include "summary/save_target.h"
#include "summary/typed_input.h"
#include "summary/xlsx_text.h"

namespace verdaxo {
namespace {

// A cell of the row being written, kept until a later row is touched.
struct PendingCell {
    enum class Kind { Empty, Number, Text, Formula };
    // Stays so for a cell that was given only a font size or bold; such a cell is still written,
    // as a formatted blank.
    Kind kind = Kind::Empty;
    double number = 0;
    std::string utf8;            // Kind::Text: the text; Kind::Formula: invariant form
    std::optional<double> mean;  // Kind::Formula: the cached result
    std::optional<int> fontSize;
    bool bold = false;
};

// The numbers entered in one column, by ascending row: all a cached average needs.
struct ColumnNumbers {
    // rows[i] is the row of values[i]. Both grow together in flushRow(), and their ascending order
    // is what allows the binary search in meanOf().
    std::vector<int> rows;
    std::vector<double> values;
};

// Rows and columns count from 1 here and from 0 in the library. Without the lower bound, row 0
// would become 4294967295 when flushRow() subtracts 1 and converts to the library's unsigned type.
void checkInsideSheet(int row, int column) {
    if (row < 1 || row > static_cast<int>(LXW_ROW_MAX) || column < 1 ||
        column > static_cast<int>(LXW_COL_MAX)) {
        throw Failure("Ячейка (строка " + std::to_string(row) + ", столбец " +
                      std::to_string(column) + ") лежит за пределами листа");
    }
}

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
            if (errorCode != 0) return systemReason(errorCode);
            return "ошибка записи файла";
        default:
            return std::string("ошибка записи файла (") + lxw_strerror(error) + ")";
    }
}

}  // namespace

class XlsxFileOffice::Workbook : public OfficeSheet {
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
        worksheet_ = workbook_add_worksheet(workbook_, nullptr);
        if (worksheet_ == nullptr) {
            // The destructor does not run when a constructor throws, so the workbook has to be
            // freed here.
            lxw_workbook_free(workbook_);
            workbook_ = nullptr;
            target_.fail("не удалось создать лист");
        }
    }

    // Frees a workbook abandoned before finish(). After a finish or a failure the pointer is
    // already null, which prevents a second free.
    ~Workbook() override {
        if (workbook_ != nullptr) lxw_workbook_free(workbook_);
    }

    bool closed() const { return closed_; }

    void setCellInput(int row, int column, const Text& text) override {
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

    void setCellFormulaLocal(int row, int column, const Text& formula) override {
        const AverageFormula average = parseLocalFormula(formula);
        // Its result is cached as it is written, so its numbers must all be in.
        if (average.range.lastRow >= row) {
            throw std::logic_error("a streamed average must lie above its cell");
        }
        // touch() must come before meanOf(). For an average of rows 2 to 4 that opens row 5, it
        // flushes row 4, whose numbers are not in numbers_ until then.
        PendingCell& cell = touch(row, column);
        cell.kind = PendingCell::Kind::Formula;
        cell.utf8 = invariantFormula(average);
        cell.mean = meanOf(average.range);
    }

    void setCellFontSize(int row, int column, int points) override {
        touch(row, column).fontSize = points;
    }

    void setCellBold(int row, int column) override { touch(row, column).bold = true; }

    // Written to the file by the printable-workbook work; accepted meanwhile.
    void setCellNumberFormat(int, int, const Text&) override {}
    void setColumnWrap(int) override {}
    void setSheetName(const Text&) override {}
    void setDocumentProperties(const DocumentProperties&) override {}
    void freezeTopRows(int) override {}
    void setAutoFilter(const CellRange&) override {}
    void setPrintLayout(const PrintLayout&) override {}

    void setAllColumnsWidth(int width) override {
        checkOpen();
        allColumnsWidth_ = width;
    }

    std::string finish(Completeness completeness) {
        // Set first, so that an exception from any step below leaves the workbook closed and
        // finishWorkbook() does not try again. flushRow() does not call checkOpen(), so it still
        // works.
        closed_ = true;
        flushRow();
        if (allColumnsWidth_) {
            check(worksheet_set_column(worksheet_, 0, LXW_COL_MAX - 1, *allColumnsWidth_, nullptr));
        }
        // Rows already streamed out: a write the disk refused shows here.
        if (FILE* rows = worksheet_->optimize_tmpfile) {
            // The flush may succeed although an earlier write failed. ferror() remembers that
            // failure, but errno may then hold nothing, hence EIO as the fallback.
            errno = 0;
            if (std::fflush(rows) != 0 || std::ferror(rows)) {
                failAndFree(systemReason(errno != 0 ? errno : EIO));
            }
        }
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

  private:
    void checkOpen() const {
        if (closed_) throw std::logic_error("the workbook is already finished");
    }

    // Gives the pending cell at a position, creating an empty one on first use, so content and
    // format calls for a cell may come in any order. The reference holds only until the row is
    // flushed.
    PendingCell& touch(int row, int column) {
        checkOpen();
        checkInsideSheet(row, column);
        if (row < pendingRow_) {
            throw std::logic_error("rows of a streamed workbook must come in ascending order");
        }
        if (row > pendingRow_) {
            flushRow();
            pendingRow_ = row;
        }
        return pendingCells_[column];
    }

    // With numbers in rows 2, 3 and 5 and a range of rows 3 to 5, the bounds fall at indexes 1 and
    // 3, so the values at 1 and 2 are added. Text and empty cells leave no entry and do not count.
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

    lxw_format* format(const PendingCell& cell) {
        if (!cell.fontSize && !cell.bold) return nullptr;
        // A size of 0 in the key stands for no size set, so bold alone is {0, true}.
        const std::pair key{cell.fontSize.value_or(0), cell.bold};
        auto& made = formats_[key];
        if (made == nullptr) {
            made = workbook_add_format(workbook_);
            if (made == nullptr) failAndFree("недостаточно памяти");
            if (cell.fontSize) format_set_font_size(made, *cell.fontSize);
            if (cell.bold) format_set_bold(made);
        }
        return made;
    }

    // The first cell of a workbook causes a flush with pendingRow_ still 0. The row number then
    // wraps around, but nothing is pending to use it.
    void flushRow() {
        const auto row = static_cast<lxw_row_t>(pendingRow_ - 1);
        for (const auto& [column, cell] : pendingCells_) {
            const auto col = static_cast<lxw_col_t>(column - 1);
            lxw_format* cellFormat = format(cell);
            switch (cell.kind) {
                case PendingCell::Kind::Empty:
                    // A blank without a format would add nothing to the file, so it is skipped.
                    if (cellFormat != nullptr) {
                        check(worksheet_write_blank(worksheet_, row, col, cellFormat));
                    }
                    break;
                case PendingCell::Kind::Number: {
                    check(worksheet_write_number(worksheet_, row, col, cell.number, cellFormat));
                    // Recorded at the flush and not on entry, so a number overwritten while its
                    // row was pending does not count in an average.
                    ColumnNumbers& numbers = numbers_[column];
                    numbers.rows.push_back(pendingRow_);
                    numbers.values.push_back(cell.number);
                    break;
                }
                case PendingCell::Kind::Text:
                    check(worksheet_write_string(worksheet_, row, col, cell.utf8.c_str(),
                                                 cellFormat));
                    break;
                case PendingCell::Kind::Formula:
                    if (cell.mean) {
                        check(worksheet_write_formula_num(worksheet_, row, col, cell.utf8.c_str(),
                                                          cellFormat, *cell.mean));
                    } else {
                        const std::string shown = toUtf8(kDivisionByZero);
                        check(worksheet_write_formula_str(worksheet_, row, col, cell.utf8.c_str(),
                                                          cellFormat, shown.c_str()));
                    }
                    break;
            }
        }
        pendingCells_.clear();
    }

    void check(lxw_error error) {
        if (error != LXW_NO_ERROR) failAndFree(libraryReason(error, 0));
    }

    // A failure the workbook cannot go on from: nothing more is written.
    [[noreturn]] void failAndFree(const std::string& reason) {
        // Marking it closed makes later cell calls throw and keeps addWorkbook() from finishing
        // this workbook. The library's memory is freed before fail(), because control does not
        // come back from there.
        closed_ = true;
        if (workbook_ != nullptr) {
            lxw_workbook_free(workbook_);
            workbook_ = nullptr;
        }
        target_.fail(reason);
    }

    // Declared first, so it exists before the constructor body asks for its paths and is destroyed
    // only after the destructor has freed the library's workbook.
    SaveTarget target_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* worksheet_ = nullptr;
    bool closed_ = false;
    int pendingRow_ = 0;
    std::map<int, PendingCell> pendingCells_;
    std::map<std::pair<int, bool>, lxw_format*> formats_;
    std::unordered_map<int, ColumnNumbers> numbers_;
    std::optional<int> allColumnsWidth_;
};

XlsxFileOffice::XlsxFileOffice(PathChooser choosePath, SavePolicy policy)
    : choosePath_(std::move(choosePath)), policy_(policy) {}

XlsxFileOffice::~XlsxFileOffice() = default;

void XlsxFileOffice::show() {}

OfficeSheet& XlsxFileOffice::addWorkbook() {
    // Left unfinished by its caller: it may lack its end, so it replaces nothing.
    finishWorkbook(Completeness::Partial);
    // The old workbook goes before a path is asked for, so a failure in choosing or creating
    // leaves current_ empty. References returned by earlier calls end here.
    current_.reset();
    current_ = std::make_unique<Workbook>(choosePath_(), policy_);
    return *current_;
}

std::optional<std::string> XlsxFileOffice::finishWorkbook(Completeness completeness) {
    // Having nothing to finish is no error: no workbook yet, one already finished and one that
    // failed all give nullopt.
    if (!current_ || current_->closed()) return std::nullopt;
    return current_->finish(completeness);
}

}  // namespace verdaxo
