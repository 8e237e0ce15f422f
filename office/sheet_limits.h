#pragma once
// The size of a sheet, the same in every office of ours and in the .xlsx format, and
// the failure for a cell beyond it (as a live office refuses such a cell).

namespace verdaxo {

inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetColumns = 16384;

// Throws Failure naming the cell when it lies outside rows 1..kSheetRows and
// columns 1..kSheetColumns.
void checkInsideSheet(int row, int column);

}  // namespace verdaxo
