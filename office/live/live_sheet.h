#pragma once
// What a sheet of a live office does the same in every office: each call to the office
// costs it milliseconds whatever it carries, so written cells and formats are held
// back and go a block of rows at a time (one call for the block's values, one for each
// rectangle of its formulas, one for each kind and value of format), paced so that the
// user sees the sheet grow. The last row of a block may still get cells: it stays
// held, and is sent whole again with the next block, so a block never blanks a cell
// sent before. A cell of a row already let go is written on its own.
//
// The first failure kills the sheet: every later call repeats it, and finish() stays
// quiet about it (the run that met it has reported it). The target (CalcSheet,
// ExcelSheet) makes the calls a block becomes, and the settings that are its own.

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/text.h"
#include "office/cell_range.h"
#include "office/live/cell_batch.h"
#include "office/office.h"

namespace verdaxo {

struct LiveCell {
    enum class Kind { Empty, Number, Text, Formula };
    Kind kind = Kind::Empty;
    double number = 0;
    Text text;  // Kind::Text: as the office is to receive it; Kind::Formula: in its syntax
};

// What one send carries, in the order it goes: the values, the formulas, the formats.
struct LiveBlock {
    // The held rows' rectangle (heldBlock()); none when only formats go.
    std::optional<CellRange> range;
    // The rectangle's cells row by row; formulas, and cells not held, are empty.
    std::vector<LiveCell> values;
    struct Formulas {
        CellRange range;
        std::vector<Text> texts;  // row by row
    };
    std::vector<Formulas> formulas;  // formulaRectangles()
    std::vector<FormatGroup> formats;

    // Whether the formulas go with the values in one call (cellsWithFormulas()): they do
    // when they lie in more than one rectangle, as a call for each costs more than the
    // block's values; else the values go, then a call for the rectangle, if any.
    bool formulasGoWithValues() const { return formulas.size() > 1; }
};

// No formulas, for a target to go over when they went with the values.
inline const std::vector<LiveBlock::Formulas> kNoFormulas;

// The block's cells row by row with its formulas in their places: for a target that
// sends a block whose formulas lie scattered among its values in one call, as a call
// for each rectangle of formulas costs more than the block's values. Empty without a
// range.
std::vector<LiveCell> cellsWithFormulas(const LiveBlock& block);

// When held cells go: at the latest about `interval` after the last send, or when
// `maxHeldRows` rows wait.
struct LivePacing {
    std::chrono::milliseconds interval{100};
    std::size_t maxHeldRows = 500;
};

class LiveSheet : public OfficeSheet {
  public:
    // Sends what is held back. Quiet when the sheet has already failed.
    void finish();

  protected:
    explicit LiveSheet(LivePacing pacing) : pacing_(pacing) {}

    // Holds a cell, or writes it at once when its row has been let go.
    void put(int row, int column, LiveCell cell);
    // Sends everything held (the target's own due work too, see sendsMore()). Throws
    // the sheet's failure.
    void send();
    // Runs a step of the target: the sheet's failure, if any, is raised instead, and
    // the step's Failure becomes the sheet's.
    template <typename Step>
    void guarded(Step&& step);
    bool failed() const { return failure_.has_value(); }
    // Throws the sheet's failure, if any.
    void checkNotFailed() const;
    // The highest row a cell was written to; 0 before any.
    int lastRowWritten() const { return lastRowWritten_; }

  private:
    // The formats are the same calls in every office: held, then grouped.
    void doSetCellFontSize(int row, int column, int points) final;
    void doSetCellBold(int row, int column) final;
    void doSetCellNumberFormat(int row, int column, const Text& formatCode) final;
    // What an alignment has is set, what it lacks is left as the cell had it (nothing
    // asks for a centred or wrapped cell to be plain again).
    void doSetCellAlignment(const CellRange& range, const CellAlignment& alignment) final;

    // The target's calls for one block, as one step (guarded()).
    virtual void sendBlock(LiveBlock block) = 0;
    // A cell of a row already sent and let go, as one step.
    virtual void sendCell(int row, int column, const LiveCell& cell) = 0;
    // The value a number format takes in FormatGroup::value.
    virtual int numberFormatKey(const Text& formatCode) = 0;
    // Whether the target has work of its own for the next send, with no cell held.
    virtual bool sendsMore() const { return false; }
    // Called by finish() before its send.
    virtual void finishing() {}

    void format(int row, int column, CellFormat format, int value);
    void sendIfDue();
    LiveBlock takeBlock();

    LivePacing pacing_;
    std::optional<std::string> failure_;
    // Rows held back, by row and column. Rows below firstHeldRow_ are in the document
    // already; the first held row may be too (sent partly, it goes again whole).
    std::map<int, std::map<int, LiveCell>> held_;
    int firstHeldRow_ = 1;
    int lastRowWritten_ = 0;
    std::vector<FormatRequest> formats_;

    // What the deadline of the next block is weighed against, in milliseconds: how long
    // a send takes (the longest of late, fading by a send), and the longest time between
    // two cells of this block and of the last. lastSend_ starts long ago: the first cell
    // (the heading) goes at once.
    std::chrono::steady_clock::time_point lastSend_;
    double sendTook_ = 0;
    std::chrono::steady_clock::time_point lastCell_;
    double longestStep_ = 0;
    double lastBlockStep_ = 0;
};

template <typename Step>
void LiveSheet::guarded(Step&& step) {
    checkNotFailed();
    try {
        std::forward<Step>(step)();
    } catch (const Failure& failure) {
        failure_ = failure.what();
        throw;
    }
}

}  // namespace verdaxo
