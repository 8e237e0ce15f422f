#include "office/xlsx/wrapped_lines.h"

#include <gtest/gtest.h>

namespace verdaxo {
namespace {

struct Wrapping {
    const char* name;
    Text text;
    int lines;  // in a column 15 wide
};

class WrappedLines : public ::testing::TestWithParam<Wrapping> {};

TEST_P(WrappedLines, BreakWhereAnOfficeBreaks) {
    EXPECT_EQ(wrappedLineCount(GetParam().text, 15), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrappedLines,
    ::testing::Values(Wrapping{"Empty", u"", 1}, Wrapping{"Short", u"Биология", 1},
                      Wrapping{"FillsTheLine", u"Биология, химия", 1},
                      Wrapping{"BreaksAfterABlank", u"Биология, химия, медицина", 2},
                      // Blanks at the end of a line take no room.
                      Wrapping{"TrailingBlanks", u"Биология, химия     ", 1},
                      Wrapping{"BreaksAfterAHyphen", u"естественно-научный", 2},
                      Wrapping{"LongWordIsCut", u"педагогика,социальная,работа", 2},
                      Wrapping{"ExactlyTwoLinesOfOneWord", Text(30, u'ж'), 2},
                      Wrapping{"LineFeeds", u"а\nб\n\nв", 4},
                      Wrapping{"Examples", u"психология, педагогика,социальная работа,медицина", 4},
                      Wrapping{"SurrogatePairsAreOneLetter", Text(u"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"), 1}),
    [](const ::testing::TestParamInfo<Wrapping>& info) { return info.param.name; });

TEST(WrappedLines, ANarrowColumnHoldsALetterALine) { EXPECT_EQ(wrappedLineCount(u"абв", 0.5), 3); }

TEST(WrappedRowHeight, FifteenPointsALineOfTheStandardFontUpToTheLargestRow) {
    EXPECT_EQ(wrappedRowHeight(1, 11), 15);
    EXPECT_EQ(wrappedRowHeight(4, 11), 60);
    EXPECT_EQ(wrappedRowHeight(2, 14), 39);
    EXPECT_EQ(wrappedRowHeight(1000, 11), 409);
}

}  // namespace
}  // namespace verdaxo
