#pragma once
// Typed input: what a cell holds after a text is entered into it, the same for every
// office of ours. A text that reads as a plain decimal number becomes that number;
// any other non-empty text stays text, exactly as given; an empty text leaves the
// cell empty. Nothing ever becomes a formula: "=…", "+…", "-…" and "@…" texts that
// are not plain numbers arrive as inert text.

#include <cstddef>

#include "results/text.h"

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
// ".") followed by one or more digits. A text of blanks only stays text. A number
// too large for a double, or so small that a double holds only zero, stays text.
// Minus zero is zero. A number keeps 15 significant digits, rounded (as a double):
// all that a double holds of any decimal, and all that every office of ours stores
// alike (an .xlsx file keeps 16 of a double's up to 17).
CellInput typedInput(TextView text);

// A text longer than a cell holds is shortened visibly: as many of its first
// characters as fit with "…" after them (never half a surrogate pair). A literal
// escape "_xH_" to "_xHHHH_" takes 6 characters more than it shows (the .xlsx file
// stores it escaped), so that every office of ours holds the same text.
Text fitCellText(TextView text);

// A number as a Russian office shows it in a General cell: the shortest form that
// reads back to the same double, with "," as the decimal separator ("12", "7,5").
Text shownNumber(double number);

}  // namespace verdaxo
