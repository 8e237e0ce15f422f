/*
 * Lays a flat, row-by-row list of cells out as the nested string array that setFormulaArray()
 * takes for a whole range. One running index walks the list while the loops walk the rectangle, so
 * the list must hold a cell for every position, empty ones included. The array has exactly the
 * block's height and width.
 */
#include "office/calc/calc_formula_block.h"

#include <array>
#include <charconv>
#include <string>

#include "office/calc/uno_text.h"

namespace verdaxo {

css::uno::Sequence<css::uno::Sequence<OUString>> formulaArray(const CellRange& block,
                                                              const std::vector<LiveCell>& cells) {
    const int width = block.lastColumn - block.firstColumn + 1;
    css::uno::Sequence<css::uno::Sequence<OUString>> lines(block.lastRow - block.firstRow + 1);
    std::size_t next = 0;
    for (sal_Int32 row = 0; row < lines.getLength(); ++row) {
        css::uno::Sequence<OUString>& line = lines.getArray()[row];
        line.realloc(width);
        OUString* entries = line.getArray();
        for (int column = 0; column < width; ++column) {
            // For B2:D3 the width is 3, so the cell at index 3 is B3, the first of the second
            // line.
            const LiveCell& cell = cells[next++];
            switch (cell.kind) {
                // The entry stays the empty string that realloc() made.
                case LiveCell::Kind::Empty:
                    break;
                case LiveCell::Kind::Number: {
                    std::array<char, 32> digits{};
                    const auto end =
                        std::to_chars(digits.data(), digits.data() + digits.size(), cell.number)
                            .ptr;
                    entries[column] =
                        OUString::createFromAscii(std::string(digits.data(), end).c_str());
                    break;
                }
                case LiveCell::Kind::Text:
                    // A text "=A1" goes as "'=A1" and so isn't taken for a formula.
                    entries[column] = "'" + toUno(cell.text);
                    break;
                case LiveCell::Kind::Formula:
                    // Formulas were put into the office's syntax when they were held, as in
                    // doSetCellFormula().
                    entries[column] = toUno(cell.text);
                    break;
            }
        }
    }
    return lines;
}

}  // namespace verdaxo
