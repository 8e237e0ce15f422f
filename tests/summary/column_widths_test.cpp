#include "summary/column_widths.h"

#include <gtest/gtest.h>

#include <numeric>

namespace verdaxo {
namespace {

int total(const SummaryWidths& widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

// The header row wraps its titles at their blanks: at the narrowest its column may
// be, every word of a title fits on a line beside the filter button, and no column is
// below the standard 15.
TEST(SummaryColumns, EveryTitleWordFitsItsNarrowestColumn) {
    for (int column = 1; column <= kSummaryColumns; ++column) {
        const int narrowest = narrowestSummaryColumn(column);
        EXPECT_GE(narrowest, kStandardColumnWidth) << column;
        const TextView title = kColumnTitles[static_cast<std::size_t>(column - 1)];
        std::size_t start = 0;
        while (start < title.size()) {
            const std::size_t blank = std::min(title.find(u' ', start), title.size());
            const TextView word = title.substr(start, blank - start);
            EXPECT_LE(textWidth(word) + kFilterButtonWidth, lineRoom(narrowest)) << toUtf8(word);
            start = blank + 1;
        }
    }
    // Each title ends up whole on one line beside its button, "Соц. направленность"
    // too (in the file's font it could not be kept on two): the header is a line tall.
    for (int column = 1; column <= kSummaryColumns; ++column) {
        EXPECT_LE(
            textWidth(kColumnTitles[static_cast<std::size_t>(column - 1)]) + kFilterButtonWidth,
            lineRoom(narrowestSummaryColumn(column)))
            << column;
    }
}

// Every line a title may take stays left of the button: a word on its own, and words
// that an office in a narrower font could keep on one line.
struct TitleCase {
    const char* name;
    TextView title;
    int width;
    bool clear;
};

void PrintTo(const TitleCase& title, std::ostream* out) { *out << title.name; }

class FilterButton : public ::testing::TestWithParam<TitleCase> {};

TEST_P(FilterButton, LeavesEveryLineOfATitleWhole) {
    EXPECT_EQ(titleClearsFilterButton(GetParam().title, GetParam().width), GetParam().clear);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, FilterButton,
    ::testing::Values(
        TitleCase{"AShortWordIsClear", u"Класс", 15, true},
        TitleCase{"AWordReachingTheButton", u"Аналитичность,%", 18, false},
        TitleCase{"AWordBesideTheButton", u"Аналитичность,%", 19, true},
        // On one line at 15 it would reach under the button.
        TitleCase{"TwoWordsOnALineUnderTheButton", u"Тип личности", 15, false},
        TitleCase{"TwoWordsOnALineBesideTheButton", u"Тип личности", 16, true},
        // Never on one line at 19: each word on a line of its own, beside
        // the button.
        TitleCase{"TwoWordsThatNeverShareALine", u"Аналитичность,% Креативность,%", 19, true},
        // At 18 its long word fits beside the button, but in the file's
        // font both words may take one line, which reaches under it; at 23
        // that line is clear too.
        TitleCase{"TwoWordsThatMayShareALineUnderTheButton", u"Соц. направленность", 18, false},
        TitleCase{"TwoWordsThatMayShareALineBesideTheButton", u"Соц. направленность", 23, true},
        TitleCase{"ItsLongWordUnderTheButton", u"Соц. направленность", 17, false}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

struct Widest {
    const char* name;
    std::vector<std::pair<int, Text>> texts;  // column, its widest text
    std::vector<std::pair<int, int>> widths;  // column, the width it gets
};

void PrintTo(const Widest& widest, std::ostream* out) { *out << widest.name; }

class SummaryColumnWidths : public ::testing::TestWithParam<Widest> {};

TEST_P(SummaryColumnWidths, FollowTheWidestTexts) {
    std::array<TextWidth, kSummaryColumns> widest{};
    for (const auto& [column, text] : GetParam().texts) widest[column - 1] = textWidth(text);
    const SummaryWidths widths = summaryColumnWidths(widest);
    for (int column = 1; column <= kSummaryColumns; ++column) {
        EXPECT_GE(widths[column - 1], narrowestSummaryColumn(column)) << column;
    }
    for (const auto& [column, width] : GetParam().widths) {
        EXPECT_EQ(widths[column - 1], width) << "column " << column;
    }
    EXPECT_LE(total(widths), kSummaryWidthBudget);
}

const Text kLongFields = u"журналистика, филология,педагогика,реклама и связи с общественностью";

INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryColumnWidths,
    ::testing::Values(Widest{"NoPupilsTheNarrowest", {}, {{1, 15}, {5, 16}, {8, 19}, {13, 15}}},
                      Widest{"ShortTextsKeepTheNarrowestWidth",
                             {{1, u"9А"}, {2, u"Иванов"}, {5, u"медицина"}, {13, u"химия"}},
                             {{1, 15}, {2, 15}, {5, 16}, {13, 15}}},
                      Widest{"ADesiredFieldGrowsToItsText",
                             {{5, u"программирование"}},
                             {{5, 19}, {4, 15}}},  // 17.58 digits and the cell's room,
                      Widest{"RecommendedFieldsAsWideAsTheirText",
                             {{13, u"информатика, программирование, техника"}},
                             {{13, 40}}},  // 39.04 digits,
                      Widest{"RecommendedFieldsAtMostTheirWidest",
                             {{13, kLongFields}},
                             {{13, kRecommendedFieldsWidest}}},
                      Widest{"OtherColumnsShareWhatTheBudgetLeaves",
                             {{2, Text(100, u'0')}, {3, Text(100, u'0')}, {13, kLongFields}},
                             {{13, kRecommendedFieldsWidest}, {1, 15}}}),
    [](const ::testing::TestParamInfo<Widest>& info) { return info.param.name; });

TEST(SummaryColumnWidths, TheBudgetIsSharedInProportionAndTheRecommendedFieldsKeepTheirs) {
    std::array<TextWidth, kSummaryColumns> widest{};
    widest[1] = 30000;  // surnames of 300 digits
    widest[2] = 10000;  // first names of 100
    widest[12] = textWidth(kLongFields);
    const SummaryWidths widths = summaryColumnWidths(widest);
    // Within it, short of it by what the shares' rounding leaves at most.
    EXPECT_LE(total(widths), kSummaryWidthBudget);
    EXPECT_GE(total(widths), kSummaryWidthBudget - 2);
    EXPECT_EQ(widths[12], kRecommendedFieldsWidest);
    // The surnames asked for three times what the first names did beyond 15.
    EXPECT_NEAR(widths[1] - 15, 3 * (widths[2] - 15), 3);
}

}  // namespace
}  // namespace verdaxo
