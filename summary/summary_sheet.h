#pragma once
// The summary sheet: heading, header row, data cells and footer, written through
// the office interface only, in the order the run calls them.

#include "results/text.h"
#include "summary/office.h"

namespace verdaxo {

class SummarySheet {
public:
    explicit SummarySheet(OfficeApplication& office);

    // Shows the office, adds a workbook, writes the heading (unless the title holds
    // "{"; D2 is formatted either way) and the header row 4.
    void startSheet(const Text& title);
    void writeDataCell(int row, int column, const Text& text);
    // Column width, the averages row and the legend below the data (nextRow = 5 + files).
    void writeFooter(int nextRow);

private:
    OfficeApplication& office_;
    OfficeSheet* sheet_ = nullptr;
};

}  // namespace verdaxo
