#pragma once
// The cell texts every office of ours holds alike: what a reader can show of a text,
// and the literal escapes that the file format would decode unless escaped, which
// count towards the cell's limit in every target so that all hold the same text.

#include <cstddef>

#include "core/text.h"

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

}  // namespace verdaxo
