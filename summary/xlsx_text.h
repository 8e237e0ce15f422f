#pragma once
// Cell texts as an .xlsx file holds them, so that every reader shows what was typed.

#include <cstddef>
#include <string>

#include "results/text.h"

namespace verdaxo {

// A cell text with the characters that readers decode differently, or cannot carry
// at all, replaced by U+FFFD: control characters other than tab and line feed,
// U+FFFE, U+FFFF and unpaired surrogates. Every office of ours stores this form.
Text readableCellText(TextView text);

// The length of a literal escape "_xH_" to "_xHHHH_" (one to four hex digits)
// starting at text[at], or 0. Readers of the file decode such a text as the character
// HHHH (LibreOffice the shorter forms too, for control characters and "_"), so the
// file escapes its "_" as "_x005F_", 6 characters more.
std::size_t literalEscapeAt(TextView text, std::size_t at);

// The UTF-8 of a text for any other part of the file (document properties, sheet
// name, page footer): characters XML cannot carry become U+FFFD, as readableCellText() does.
std::string xlsxPlainText(TextView text);

// The UTF-8 of a cell text (at most kCellTextLimit characters) for the file:
// - the characters that readableCellText() replaces become U+FFFD;
// - the "_" of each literal escape (literalEscapeAt()) is written as the escape
//   "_x005F_" (as long as the text stays within the cell limit, which it does when
//   fitCellText() made it).
std::string xlsxCellText(TextView text);

}  // namespace verdaxo
