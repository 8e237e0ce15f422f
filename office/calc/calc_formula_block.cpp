// A block of held cells as one formula array: every cell in the form the office reads
// it as typed in English, so that values stay values. A text goes with the apostrophe
// that keeps it a text whatever it holds, a number as the shortest decimal that reads
// back to it, an empty cell as nothing.

#include <array>
#include <charconv>
#include <string>

#include "office/calc/calc_sheet.h"

namespace verdaxo {

css::uno::Sequence<css::uno::Sequence<OUString>> CalcSheet::formulaBlock(
    const CellRange& block) const {
    const int width = block.lastColumn - block.firstColumn + 1;
    css::uno::Sequence<css::uno::Sequence<OUString>> lines(block.lastRow - block.firstRow + 1);
    for (sal_Int32 i = 0; i < lines.getLength(); ++i) lines.getArray()[i].realloc(width);
    for (const auto& [row, cells] : held_) {
        OUString* const line = lines.getArray()[row - block.firstRow].getArray();
        for (const auto& [column, cell] : cells) {
            OUString& entry = line[column - block.firstColumn];
            switch (cell.kind) {
                case Cell::Kind::Empty:
                    break;
                case Cell::Kind::Number: {
                    std::array<char, 32> digits{};
                    const auto end =
                        std::to_chars(digits.data(), digits.data() + digits.size(), cell.number)
                            .ptr;
                    entry = OUString::createFromAscii(std::string(digits.data(), end).c_str());
                    break;
                }
                case Cell::Kind::Text:
                    entry = "'" + cell.text;
                    break;
                case Cell::Kind::Formula:
                    entry = cell.text;
                    break;
            }
        }
    }
    return lines;
}

}  // namespace verdaxo
