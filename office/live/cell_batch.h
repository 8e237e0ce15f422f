#pragma once
// How a live sheet's held-back cells and formats go out in few calls: each call over
// the pipe costs the office milliseconds whatever it holds, so a block of rows goes
// as one rectangle of values, its formulas as rectangles of neighbouring formulas,
// and its formats as one call per kind and value. Pure arithmetic on coordinates,
// without the office.

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "office/cell_range.h"

namespace verdaxo {

// The rectangle of a block of held rows (by row, then column): from its first to its
// last row, from the leftmost to the rightmost column any of them holds. Rows without
// cells span a single column. The block is not empty.
template <typename Cell>
CellRange heldBlock(const std::map<int, std::map<int, Cell>>& rows);

// The formulas of a block as rectangles: runs of neighbouring formulas in a row,
// stacked when the rows below have runs of the same columns. `cells` are the formulas'
// places, by row, then column; each rectangle takes the next width x height of them,
// row by row.
std::vector<CellRange> formulaRectangles(const std::vector<std::pair<int, int>>& cells);

enum class CellFormat { Bold, FontSize, NumberFormat, Alignment };

// The alignment of a cell as a format's value: the sum of what it has.
inline constexpr int kAlignCentred = 1;
inline constexpr int kAlignMiddle = 2;
inline constexpr int kAlignWrapped = 4;

struct FormatRequest {
    int row;
    int column;
    CellFormat format;
    int value;  // points, the number format's key, or the alignment; 0 for bold
};

// The cells of one kind and value of format, as few rectangles as the cells allow:
// runs of rows within one column first, then equal runs of neighbouring columns.
struct FormatGroup {
    CellFormat format;
    int value;
    std::vector<CellRange> ranges;
};

// The groups in the order of kind, then value.
std::vector<FormatGroup> formatGroups(std::vector<FormatRequest> requests);

template <typename Cell>
CellRange heldBlock(const std::map<int, std::map<int, Cell>>& rows) {
    CellRange block{rows.begin()->first, 0, rows.rbegin()->first, 1};
    int firstColumn = 1 << 30;
    for (const auto& [row, cells] : rows) {
        if (cells.empty()) continue;
        firstColumn = std::min(firstColumn, cells.begin()->first);
        block.lastColumn = std::max(block.lastColumn, cells.rbegin()->first);
    }
    block.firstColumn = std::min(firstColumn, block.lastColumn);
    return block;
}

}  // namespace verdaxo
