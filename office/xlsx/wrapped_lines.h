#pragma once
// How tall a row must be to show a wrapped text whole, for a target that writes rows
// once and for good: the file format stores no computed row heights, and an office
// that does not compute them on opening (LibreOffice Calc does not) would otherwise
// show a wrapped text cramped into a row of one line. Estimated from the widths of
// the letters of the file's standard font, bold or not, rounded up: a printed row
// must show its text whole.

#include "core/text.h"

namespace verdaxo {

// The lines `text` takes in a column `columnWidth` digit widths wide, measured in the
// file's standard font (office/text_width.h), broken where an office breaks it: at
// line feeds, after blanks and hyphens, and inside a word longer than a line. At
// least 1; exactly 1 for a text no wider than columnWidthFor() of either measure gives
// a column of this width.
int wrappedLineCount(TextView text, double columnWidth);

// The height in points of a row whose tallest wrapped text takes `lines` lines of a
// `fontSize`-point font; within the largest row height an office allows.
double wrappedRowHeight(int lines, double fontSize);

}  // namespace verdaxo
