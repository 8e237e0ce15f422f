#include "summary/column_widths.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace verdaxo {
namespace {

// Where each word of a title starts and ends (words lie between blanks).
std::vector<std::pair<std::size_t, std::size_t>> titleWords(TextView title) {
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (std::size_t start = 0; start < title.size();) {
        const std::size_t blank = std::min(title.find(u' ', start), title.size());
        if (blank > start) words.emplace_back(start, blank);
        start = blank + 1;
    }
    return words;
}

}  // namespace

bool titleClearsFilterButton(TextView title, int width) {
    const TextWidth clear = lineRoom(width) - kFilterButtonWidth;
    const auto words = titleWords(title);
    for (std::size_t first = 0; first < words.size(); ++first) {
        for (std::size_t last = first; last < words.size(); ++last) {
            const TextView run =
                title.substr(words[first].first, words[last].second - words[first].first);
            if (textWidth(run) <= clear) continue;
            // A single word is always on a line; several share one only where even
            // the narrowest of the fonts (the file's) fits them in the column, whose
            // line may hold up to a digit more (the file's widths carry 0.7 of a digit
            // beside the digits).
            if (first == last || textWidth(run, Fonts::File) <= lineRoom(width) + kDigitWidth) {
                return false;
            }
        }
    }
    return true;
}

int narrowestSummaryColumn(int column) {
    const TextView title = kColumnTitles[static_cast<std::size_t>(column - 1)];
    int width = kStandardColumnWidth;
    while (width < kWidestColumn && !titleClearsFilterButton(title, width)) ++width;
    return width;
}

SummaryWidths startingSummaryWidths() {
    SummaryWidths widths{};
    for (int column = 1; column <= kSummaryColumns; ++column) {
        widths[column - 1] = narrowestSummaryColumn(column);
    }
    widths[kRecommendedFieldsColumn - 1] =
        std::max(kRecommendedFieldsWidest, narrowestSummaryColumn(kRecommendedFieldsColumn));
    return widths;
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
