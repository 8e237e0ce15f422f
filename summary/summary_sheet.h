#pragma once
// The summary sheet: heading, header row, data cells and footer, written through
// the office interface only, in the order the run calls them.

#include <array>

#include "core/text.h"
#include "office/office.h"
#include "office/text_width.h"
#include "summary/class_statistics.h"
#include "summary/column_widths.h"
#include "summary/summary_layout.h"

namespace verdaxo {

class SummarySheet {
  public:
    explicit SummarySheet(OfficeApplication& office);

    // Shows the office, adds a workbook, names its sheet "Сводка", sets the document's
    // properties (titled by the heading, or "Сводка" when none shows), keeps rows 1-4
    // in view, wraps the recommended fields (column 13), gives the columns their
    // starting widths (summary/column_widths.h), then writes the heading (unless the
    // title holds "{"; D2 is formatted either way) and the header row 4, its titles
    // wrapped, left of the filter button and in the middle of the row.
    void startSheet(const Text& title);
    // A data row's cells sit in the middle of its height, once its last column (13)
    // is written. Each column's widest text is kept (summary/column_widths.h).
    void writeDataCell(int row, int column, const Text& text);
    // Column widths (15 for all, then each of A to M as wide as its texts,
    // summary/column_widths.h), the averages row (shown with one decimal), an
    // autofilter over the header and data rows (when there are any), the print layout
    // (A1 to M of the last legend row, row 4 on every page) and the legend below the
    // data (nextRow = 5 + files).
    void writeFooter(int nextRow);
    // After a run stopped at the file of `row` (no footer follows): `note`, in bold,
    // that the summary is incomplete and why. It stands under the heading (D3, in view
    // with the header), or, where rows go out once (office.h), below that row.
    void noteIncomplete(int row, const Text& note);
    // Whether this run's sheet got that note.
    bool notedIncomplete() const { return notedIncomplete_; }
    // After the footer: the sheet "Статистика" behind this one, of the pupils in its
    // data rows (summary/statistics_sheet.h); the summary stays the sheet shown.
    void writeStatistics(const ClassStatistics& statistics);

  private:
    void setWidths(const SummaryWidths& widths);

    OfficeApplication& office_;
    OfficeSheet* sheet_ = nullptr;
    int footerRow_ = 0;  // nextRow of the footer written; 0 before
    bool notedIncomplete_ = false;
    std::array<TextWidth, kSummaryColumns> widest_{};  // of the data rows, column 1 first
};

}  // namespace verdaxo
