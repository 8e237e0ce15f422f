#pragma once
// Cell texts as an .xlsx file holds them, so that every reader shows what was typed.

#include <string>

#include "core/text.h"
#include "office/cell_text.h"

namespace verdaxo {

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
