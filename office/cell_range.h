#pragma once
// The office interface's coordinates: a rectangle of cells, counted from 1.

namespace verdaxo {

// A rectangle of cells, normalised the way an office stores it: first <= last.
struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool contains(int row, int column) const {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
};

}  // namespace verdaxo
