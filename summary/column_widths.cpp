/*
 * Each column first gets the width its texts ask for; if the growth beyond the narrowest widths
 * exceeds what the budget leaves, a second pass scales that growth down, leaving the recommended
 * fields alone.
 */
#include "summary/column_widths.h"

#include <algorithm>

namespace verdaxo {

int narrowestSummaryColumn(int column) {
    const TextView title = kColumnTitles[static_cast<std::size_t>(column - 1)];
    return std::max(kStandardColumnWidth, columnWidthFor(widestWordWidth(title)));
}

SummaryWidths summaryColumnWidths(const std::array<TextWidth, kSummaryColumns>& widest) {
    SummaryWidths widths{};
    int narrowestTotal = 0;
    for (int column = 1; column <= kSummaryColumns; ++column) {
        const int narrowest = narrowestSummaryColumn(column);
        narrowestTotal += narrowest;
        widths[column - 1] = std::max(narrowest, columnWidthFor(widest[column - 1]));
    }
    int& fields = widths[kRecommendedFieldsColumn - 1];
    // The inner max lets a long title word win over the cap, so the column never falls below its
    // narrowest width.
    fields = std::min(fields, std::max(kRecommendedFieldsWidest,
                                       narrowestSummaryColumn(kRecommendedFieldsColumn)));

    // What the other columns may grow by together, and what they would.
    const int room = std::max(0, kSummaryWidthBudget - narrowestTotal -
                                     (fields - narrowestSummaryColumn(kRecommendedFieldsColumn)));
    long long growth = 0;
    for (int column = 1; column <= kSummaryColumns; ++column) {
        if (column == kRecommendedFieldsColumn) continue;
        growth += widths[column - 1] - narrowestSummaryColumn(column);
    }
    if (growth > room) {
        for (int column = 1; column <= kSummaryColumns; ++column) {
            if (column == kRecommendedFieldsColumn) continue;
            const int narrowest = narrowestSummaryColumn(column);
            const long long grown = widths[column - 1] - narrowest;
            // Multiplying first keeps the precision, and rounding down keeps the total within
            // `room`: growth 10 of 40 with room 16 becomes 4. With no room, every column here
            // returns to its narrowest.
            widths[column - 1] = narrowest + static_cast<int>(grown * room / growth);
        }
    }
    return widths;
}

}  // namespace verdaxo
