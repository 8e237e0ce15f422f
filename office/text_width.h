#pragma once
// How wide a text shows in a cell, in the unit of column widths: digit widths of the
// sheet's standard font. The font is the reader's own (an office that opens a file
// puts its stand-in for the font the file names; a live office has its own standard
// font), so by default each letter counts as in the widest of those fonts, regular or
// bold: a column sized by this measure shows its text whole in any of them. A file's
// rows are sized in the font the file names, which all its readers use or match.
// Widths are whole hundredths of a digit, so that sums compare exactly.

#include "core/text.h"

namespace verdaxo {

// Hundredths of a digit width.
using TextWidth = long long;
inline constexpr TextWidth kDigitWidth = 100;

// The room a cell keeps beside its text, within the column's width.
inline constexpr TextWidth kCellPadding = 50;

// Which fonts a width is measured in: the widest of every office's standard font, or
// the standard font an .xlsx file names (11-point Calibri, or its metric twin), which
// is never wider.
enum class Fonts { Widest, File };

// The width of the widest line of `text` (lines end at line feeds; blanks at the end
// of a line take no room, as an office shows them).
TextWidth textWidth(TextView text, Fonts fonts = Fonts::Widest);

// The width of the widest piece of `text` that an office keeps on one line when it
// wraps the text: what lies between blanks, hyphens (kept with the piece before them)
// and line feeds.
TextWidth widestWordWidth(TextView text, Fonts fonts = Fonts::Widest);

// The widest column an office has, in digit widths.
inline constexpr int kWidestColumn = 255;

// The narrowest column, in whole digit widths, that shows a line of `width` whole;
// at most kWidestColumn.
int columnWidthFor(TextWidth width);

// What a column `columnWidth` digit widths wide holds on a line.
TextWidth lineRoom(double columnWidth);

// The width of one letter, blanks included (a surrogate pair counts at its high half,
// the low half at 0).
TextWidth letterWidth(char16_t c, Fonts fonts = Fonts::Widest);

}  // namespace verdaxo
