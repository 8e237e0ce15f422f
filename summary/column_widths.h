#pragma once
// How wide the summary's columns are: each as wide as the widest text of its data
// rows, within what a landscape A4 page holds at a readable scale.
//
// A column is at least the standard width, and wide enough for its title beside the
// autofilter's button: the header row wraps its titles at their blanks, so every word
// of a title must fit on a line left of the button, and so must any words an office
// keeps together on a line. These lower bounds hold from the first row on, so that a
// summary cut short is laid out as a finished one. The recommended fields grow up to
// kRecommendedFieldsWidest; a longer
// text wraps there, at its blanks. The other columns grow to their widest value
// (a desired field such as "программирование") as long as all thirteen together stay
// within kSummaryWidthBudget; beyond it, what they grow is cut back in proportion.
// The recommended fields' width is never cut back: rows written before the end were
// sized for it.

#include <array>

#include "office/text_width.h"
#include "summary/summary_layout.h"

namespace verdaxo {

inline constexpr int kStandardColumnWidth = 15;
inline constexpr int kRecommendedFieldsWidest = 60;
// The thirteen columns together, in digit widths: the 267 mm between the margins of
// a landscape A4 page hold them at 50 %, where the standard 11-point font prints at
// 5.5 points. Twelve columns as narrow as their titles allow and the recommended
// fields at their widest take 266; the rest is room for values that need more.
inline constexpr int kSummaryWidthBudget = 276;

// The autofilter's button covers the right end of each title's cell, about 17 pixels
// at 100 %: 2.3 digits of either office's standard font.
inline constexpr TextWidth kFilterButtonWidth = 250;

using SummaryWidths = std::array<int, kSummaryColumns>;  // column 1 first

// The narrowest the column (1 to 13) may be: its width before any value is known.
int narrowestSummaryColumn(int column);

// Whether `title`, wrapped at its blanks in a column `width` digits wide, keeps every
// line clear of the filter button, left-aligned: each word fits left of it, and so
// does each run of words that an office in any of its fonts might keep on one line.
bool titleClearsFilterButton(TextView title, int width);

// The widths a sheet starts with, before any value is known: each column its
// narrowest, the recommended fields at their widest, where rows are sized to wrap them.
SummaryWidths startingSummaryWidths();

// The widths of the columns whose data rows' widest texts are `widest`
// (text_width.h; column 1 first).
SummaryWidths summaryColumnWidths(const std::array<TextWidth, kSummaryColumns>& widest);

}  // namespace verdaxo
