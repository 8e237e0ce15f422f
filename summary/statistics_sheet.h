#pragma once
// The sheet "Статистика" behind the summary: the tables of ClassStatistics with a
// chart beside three of them, printed on A4 landscape pages like the summary.
//
// Every count and average is a formula over the summary's data rows with the result
// it has now, so that the tables follow the user's corrections of the summary. A
// formula compares the summary's cells with a label cell of its own row (a code or a
// class, written as typed input like the summary's cells), never with a criterion
// built from a pupil's text: no text of a result file can act as a wildcard, a
// comparison or a formula. The recommended fields and the desired field among them
// are split out of texts, which no formula can do: they are written as values.
//
// Top to bottom, in columns A to F: the number of pupils; the temperaments,
// personality types and social orientations (code, meaning, pupils, share), each
// with "другое" for any other value; the desired field among the recommended ones;
// the classes (class, pupils, the four averages); the recommended fields (field,
// pupils, share). Columns A and B, which hold the texts, are as wide as their widest
// text up to 42 digit widths (a longer one wraps), the others 18. The charts of the
// temperaments, the classes and the recommended fields stand below their table's
// title, above the table, from column A (four columns of 18 wide), so that a window
// of any width shows them; the classes and the fields each begin a printed page.
// Without pupils the counts are 0 and there are no charts.

#include "office/office.h"
#include "summary/class_statistics.h"

namespace verdaxo {

inline constexpr TextView kStatisticsSheetName = u"Статистика";
// The most fields the chart of recommended fields shows.
inline constexpr int kChartedFields = 10;

// Adds the sheet behind the summary of the workbook added last, whose data rows are
// rows 5 to 4 + statistics.pupils().
void writeStatisticsSheet(OfficeApplication& office, const ClassStatistics& statistics);

}  // namespace verdaxo
