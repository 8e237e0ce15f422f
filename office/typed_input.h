#pragma once
// Typed input: what a cell holds after a text is entered into it, the same for every
// office of ours. A text that reads as a plain decimal number becomes that number;
// any other non-empty text stays text, exactly as given; an empty text leaves the
// cell empty. Nothing ever becomes a formula: "=…", "+…", "-…" and "@…" texts that
// are not plain numbers arrive as inert text.

#include <cstddef>
#include <utility>

#include "core/text.h"

namespace verdaxo {

// The most characters (UTF-16 units) one cell can hold.
inline constexpr std::size_t kCellTextLimit = 32767;

struct CellInput {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;  // Kind::Number
    Text text;          // Kind::Text: never longer than kCellTextLimit
};

// A number is, apart from leading and trailing blanks (U+0020 only), an optional
// "+" or "-", one or more ASCII digits and optionally one decimal separator ("," or
// ".") followed by one or more digits. A text of blanks only stays text. As office
// programs keep typed numbers, only the first 15 significant digits count: later
// digits are taken as zeros (so that every file format holds the number exactly).
// A number too large for a double stays text; one whose magnitude is below the
// smallest normal double is zero. Minus zero is zero.
CellInput typedInput(TextView text);

// The typed input of `text` as a target keeps it, in the target's own cell type (a
// `kind` with Empty, Number and Text among its values, a `number` and a `text`), its
// text converted by `convert` into what the target's office takes.
template <typename Cell, typename Convert>
Cell typedCell(TextView text, Convert&& convert) {
    CellInput input = typedInput(text);
    Cell cell;
    switch (input.kind) {
        case CellInput::Kind::Empty:
            break;
        case CellInput::Kind::Number:
            cell.kind = Cell::Kind::Number;
            cell.number = input.number;
            break;
        case CellInput::Kind::Text:
            cell.kind = Cell::Kind::Text;
            cell.text = convert(std::move(input.text));
            break;
    }
    return cell;
}

// A text longer than a cell holds is shortened visibly: as many of its first
// characters as fit with "…" after them (never half a surrogate pair). A literal
// escape "_xH_" to "_xHHHH_" takes 6 characters more than it shows (the .xlsx file
// stores it escaped), so that every office of ours holds the same text.
Text fitCellText(TextView text);

// A number as a Russian office shows it in a General cell: the shortest form that
// reads back to the same double, with "," as the decimal separator ("12", "7,5").
Text shownNumber(double number);

}  // namespace verdaxo
