#pragma once
// How wide the summary's columns are: each as wide as the widest text of its data
// rows, within what a landscape A4 page holds at a readable scale.
//
// A column is at least the standard width, and at least as wide as the widest word
// of its title (the header row wraps its titles at their blanks, so no word of a
// title is cut). The recommended fields grow up to kRecommendedFieldsWidest; a longer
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
// a landscape A4 page hold them at 54 %, where the standard 11-point font prints at
// 6 points. Twelve columns of the standard width and the recommended fields at their
// widest take 240; the rest is room for titles and values that need more.
inline constexpr int kSummaryWidthBudget = 256;

using SummaryWidths = std::array<int, kSummaryColumns>;  // column 1 first

// The narrowest the column (1 to 13) may be: its width before any value is known.
int narrowestSummaryColumn(int column);

// The widths of the columns whose data rows' widest texts are `widest`
// (text_width.h; column 1 first).
SummaryWidths summaryColumnWidths(const std::array<TextWidth, kSummaryColumns>& widest);

}  // namespace verdaxo
