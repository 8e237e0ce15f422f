#pragma once
// The summary sheet: heading, header row, data cells and footer, written through
// the office interface only, in the order the run calls them.

#include "office/office.h"
#include "results/text.h"
#include "summary/class_statistics.h"
#include "summary/summary_layout.h"

namespace verdaxo {

class SummarySheet {
  public:
    explicit SummarySheet(OfficeApplication& office);

    // Shows the office, adds a workbook, names its sheet "Сводка", sets the document's
    // properties (titled by the heading, or "Сводка" when none shows), keeps rows 1-4
    // in view, wraps the recommended fields (column 13), then writes the heading
    // (unless the title holds "{"; D2 is formatted either way) and the header row 4.
    void startSheet(const Text& title);
    void writeDataCell(int row, int column, const Text& text);
    // Column width, the averages row (shown with one decimal), an autofilter over the
    // header and data rows (when there are any), the print layout (A1 to M of the last
    // legend row, row 4 on every page) and the legend below the data
    // (nextRow = 5 + files).
    void writeFooter(int nextRow);
    // After the footer: the sheet "Статистика" behind this one, of the pupils in its
    // data rows (summary/statistics_sheet.h); the summary stays the sheet shown.
    void writeStatistics(const ClassStatistics& statistics);

  private:
    OfficeApplication& office_;
    OfficeSheet* sheet_ = nullptr;
    int footerRow_ = 0;  // nextRow of the footer written; 0 before
};

}  // namespace verdaxo
