#include "office/live/live_sheet.h"

#include <algorithm>
#include <iterator>

namespace verdaxo {

void LiveSheet::checkNotFailed() const {
    if (failure_) throw Failure(*failure_);
}

void LiveSheet::put(int row, int column, LiveCell cell) {
    checkNotFailed();
    lastRowWritten_ = std::max(lastRowWritten_, row);
    if (row < firstHeldRow_) {
        // A row already sent and let go: written on its own, after what is held.
        send();
        guarded([&] { sendCell(row, column, cell); });
        return;
    }
    held_[row][column] = std::move(cell);
    sendIfDue();
}

void LiveSheet::format(int row, int column, CellFormat format, int value) {
    checkNotFailed();
    formats_.push_back({row, column, format, value});
    sendIfDue();
}

void LiveSheet::doSetCellFontSize(int row, int column, int points) {
    format(row, column, CellFormat::FontSize, points);
}

void LiveSheet::doSetCellBold(int row, int column) { format(row, column, CellFormat::Bold, 0); }

void LiveSheet::doSetCellNumberFormat(int row, int column, const Text& formatCode) {
    checkNotFailed();
    format(row, column, CellFormat::NumberFormat, numberFormatKey(formatCode));
}

void LiveSheet::doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) {
    const int value = (alignment.centred ? kAlignCentred : 0) |
                      (alignment.middle ? kAlignMiddle : 0) |
                      (alignment.wrapWidth > 0 ? kAlignWrapped : 0);
    if (value == 0) return;  // as a new cell is
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            format(row, column, CellFormat::Alignment, value);
        }
    }
}

void LiveSheet::sendIfDue() {
    // A block reaches the office at most as long after its send begins as a send takes,
    // and the next chance to send is a step between two cells away: the block goes now
    // when waiting for that chance could bring it later than an interval after the last.
    // Never sooner than half an interval after it, so that slow steps (files read from
    // a slow disk) do not make a send of every cell. In milliseconds as doubles, so that
    // an interval of milliseconds::max() never overflows.
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const auto now = std::chrono::steady_clock::now();
    const double interval = Milliseconds(pacing_.interval).count();
    longestStep_ =
        std::max(longestStep_, std::min(Milliseconds(now - lastCell_).count(), interval));
    lastCell_ = now;
    const double waited = Milliseconds(now - lastSend_).count();
    const double nextArrival = waited + std::max(longestStep_, lastBlockStep_) + sendTook_;
    // A tenth of the interval is kept for a step or send slower than the recent ones.
    if ((waited >= interval / 2 && nextArrival >= interval * 0.9) ||
        held_.size() >= pacing_.maxHeldRows) {
        send();
        lastBlockStep_ = longestStep_;
        longestStep_ = 0;
        lastCell_ = std::chrono::steady_clock::now();
    }
}

void LiveSheet::send() {
    const auto start = std::chrono::steady_clock::now();
    lastSend_ = start;
    checkNotFailed();
    if (held_.empty() && formats_.empty() && !sendsMore()) return;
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
    guarded([&] { sendBlock(takeBlock()); });
}

LiveBlock LiveSheet::takeBlock() {
    LiveBlock block;
    if (!held_.empty()) {
        const CellRange range = heldBlock(held_);
        block.range = range;
        const int width = range.lastColumn - range.firstColumn + 1;
        block.values.resize(static_cast<std::size_t>(range.lastRow - range.firstRow + 1) *
                            static_cast<std::size_t>(width));
        std::vector<std::pair<int, int>> formulaCells;
        std::vector<const Text*> formulaTexts;
        for (auto& [row, cells] : held_) {
            for (auto& [column, cell] : cells) {
                if (cell.kind == LiveCell::Kind::Formula) {
                    formulaCells.emplace_back(row, column);
                    formulaTexts.push_back(&cell.text);
                    continue;
                }
                block.values[static_cast<std::size_t>(row - range.firstRow) * width +
                             static_cast<std::size_t>(column - range.firstColumn)] = cell;
            }
        }
        std::size_t next = 0;
        for (const CellRange& rectangle : formulaRectangles(formulaCells)) {
            LiveBlock::Formulas formulas{rectangle, {}};
            const std::size_t count =
                static_cast<std::size_t>(rectangle.lastRow - rectangle.firstRow + 1) *
                static_cast<std::size_t>(rectangle.lastColumn - rectangle.firstColumn + 1);
            for (std::size_t i = 0; i < count; ++i) formulas.texts.push_back(*formulaTexts[next++]);
            block.formulas.push_back(std::move(formulas));
        }
        // The last row may still get cells: it stays held (and is sent whole again).
        held_.erase(held_.begin(), std::prev(held_.end()));
        firstHeldRow_ = range.lastRow;
    }
    if (!formats_.empty()) {
        block.formats = formatGroups(std::move(formats_));
        formats_.clear();
    }
    return block;
}

void LiveSheet::finish() {
    if (failure_) return;
    finishing();
    send();
}

}  // namespace verdaxo
