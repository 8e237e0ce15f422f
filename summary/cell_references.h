#pragma once
// Cells as the summary's formulas name them, in the invariant (English) syntax.

#include "core/text.h"

namespace verdaxo {

// "42", "-7".
Text decimalText(long long number);
// "$C$7", or "C7" when relative.
Text cellName(int row, int column, bool absolute = false);
// A sheet's name as a formula quotes it: "'Сводка'", an apostrophe doubled.
Text quotedSheet(TextView name);
// A cell of another sheet, absolute: "'Сводка'!$B$5".
Text sheetCell(TextView sheet, int row, int column);

}  // namespace verdaxo
