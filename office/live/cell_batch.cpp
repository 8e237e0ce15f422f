/*
 * Reduces cell coordinates to few rectangles in single passes that compare each new run only with
 * the latest rectangle. Formulas grow along a row and then downwards, and their input order must
 * survive, because LiveSheet::takeBlock() hands out the texts by counting through the rectangles.
 * Formats carry their value with them, so they are sorted first and grow down a column, then
 * sideways.
 */
#include "office/live/cell_batch.h"

#include <algorithm>
#include <tuple>

namespace verdaxo {

std::vector<CellRange> formulaRectangles(const std::vector<std::pair<int, int>>& cells) {
    std::vector<CellRange> rectangles;
    for (std::size_t first = 0; first < cells.size();) {
        std::size_t end = first + 1;
        while (end < cells.size() && cells[end].first == cells[first].first &&
               cells[end].second == cells[end - 1].second + 1) {
            ++end;
        }
        const auto [row, column] = cells[first];
        const int width = static_cast<int>(end - first);
        CellRange* above = rectangles.empty() ? nullptr : &rectangles.back();
        // Only the latest rectangle may grow, or the texts would be dealt out of order. Formulas
        // in columns 1 and 3 of rows 5 and 6 therefore stay four rectangles.
        if (above != nullptr && above->firstColumn == column &&
            above->lastColumn - above->firstColumn + 1 == width && above->lastRow + 1 == row) {
            above->lastRow = row;
        } else {
            rectangles.push_back({row, column, row, column + width - 1});
        }
        first = end;
    }
    return rectangles;
}

std::vector<FormatGroup> formatGroups(std::vector<FormatRequest> requests) {
    std::sort(requests.begin(), requests.end(), [](const FormatRequest& a, const FormatRequest& b) {
        return std::tie(a.format, a.value, a.column, a.row) <
               std::tie(b.format, b.value, b.column, b.row);
    });
    struct Rectangle {
        CellFormat format;
        int value;
        CellRange range;
    };
    std::vector<Rectangle> runs;
    for (const FormatRequest& request : requests) {
        if (!runs.empty()) {
            Rectangle& open = runs.back();
            // A repeated request has row == lastRow and is absorbed: rows 2, 3, 3, 4 give one run,
            // 2 to 4.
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
    std::vector<FormatGroup> groups;
    for (const Rectangle& run : runs) {
        // Sorting made equal kinds and values adjacent, so checking the last group is enough.
        if (groups.empty() || groups.back().format != run.format ||
            groups.back().value != run.value) {
            groups.push_back({run.format, run.value, {}});
        }
        std::vector<CellRange>& ranges = groups.back().ranges;
        if (!ranges.empty()) {
            CellRange& open = ranges.back();
            if (open.lastColumn + 1 == run.range.firstColumn &&
                open.firstRow == run.range.firstRow && open.lastRow == run.range.lastRow) {
                // A run is one column wide, so its first column is also its last.
                open.lastColumn = run.range.firstColumn;
                continue;
            }
        }
        ranges.push_back(run.range);
    }
    return groups;
}

}  // namespace verdaxo
