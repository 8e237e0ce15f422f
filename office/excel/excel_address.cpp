/*
 * Joins column letters and decimal row numbers into reference texts without checking them, so
 * callers must pass rows and columns that exist.
 */
#include "office/excel/excel_address.h"

#include <string>

#include "office/average_formula.h"

namespace verdaxo {
namespace {

// Widens char by char, which holds only for ASCII; the letters, digits, "$" and ":" passed here
// qualify.
Text ascii(const std::string& text) { return Text(text.begin(), text.end()); }

}  // namespace

Text excelCellAddress(int row, int column) {
    return ascii(columnLetters(column) + std::to_string(row));
}

Text excelRangeAddress(const CellRange& range) {
    Text address = excelCellAddress(range.firstRow, range.firstColumn);
    // One differing coordinate is enough: row 7, columns 2 to 4 give "B7:D7".
    if (range.lastRow != range.firstRow || range.lastColumn != range.firstColumn) {
        address += u":" + excelCellAddress(range.lastRow, range.lastColumn);
    }
    return address;
}

Text excelAbsoluteAddress(const CellRange& range) {
    return ascii("$" + columnLetters(range.firstColumn) + "$" + std::to_string(range.firstRow) +
                 ":$" + columnLetters(range.lastColumn) + "$" + std::to_string(range.lastRow));
}

Text excelColumnAddress(int column) {
    const Text letters = ascii(columnLetters(column));
    return letters + u":" + letters;
}

// A single row still needs both ends: 9 and 9 give "9:9", since a bare "9" is no reference.
Text excelRowsAddress(int firstRow, int lastRow) {
    return ascii(std::to_string(firstRow) + ":" + std::to_string(lastRow));
}

Text excelAbsoluteRowsAddress(int firstRow, int lastRow) {
    return ascii("$" + std::to_string(firstRow) + ":$" + std::to_string(lastRow));
}

}  // namespace verdaxo
