#pragma once
// The window's font and the factor by which its 96-dpi design is scaled: the font's
// line height on this screen over its line height at 96 dpi, so the design's sizes
// hold exactly at 96 dpi and grow with the font elsewhere.

#include <QFont>

class QPaintDevice;

namespace verdaxo {

// Arial 8 pt where it is installed, else its metric twin Liberation Sans.
QFont windowFont();

double layoutScale(const QFont& font, QPaintDevice* screenDevice);

}  // namespace verdaxo
