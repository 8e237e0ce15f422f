#pragma once
// Cells, ranges and texts as Excel's object model takes them in A1 notation.

#include "core/text.h"
#include "office/cell_range.h"

namespace verdaxo {

// "B7".
Text excelCellAddress(int row, int column);
// "B7" for one cell, "B7:D9" for more.
Text excelRangeAddress(const CellRange& range);
// "$B$7:$D$9", also for one cell.
Text excelAbsoluteAddress(const CellRange& range);
// "B:B", the whole column.
Text excelColumnAddress(int column);
// "1:9", the whole rows.
Text excelRowsAddress(int firstRow, int lastRow);
// "$1:$9".
Text excelAbsoluteRowsAddress(int firstRow, int lastRow);

}  // namespace verdaxo
