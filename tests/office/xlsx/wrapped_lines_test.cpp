#include "office/xlsx/wrapped_lines.h"

#include <gtest/gtest.h>

#include "office/text_width.h"

namespace verdaxo {
namespace {

// Digits are one digit width each, a blank half of one: lines of a column 15 wide
// (14.5 digits of room) come out exact.
struct Wrapping {
    const char* name;
    Text text;
    int lines;  // in a column 15 wide
};

void PrintTo(const Wrapping& value, std::ostream* out) { *out << value.name; }

class WrappedLines : public ::testing::TestWithParam<Wrapping> {};

TEST_P(WrappedLines, BreakWhereAnOfficeBreaks) {
    EXPECT_EQ(wrappedLineCount(GetParam().text, 15), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrappedLines,
    ::testing::Values(Wrapping{"Empty", u"", 1}, Wrapping{"Short", u"Биология", 1},
                      Wrapping{"FillsTheLine", u"0123456789 0123", 1},
                      Wrapping{"BreaksAfterABlank", u"0123456789 01234", 2},
                      // Blanks at the end of a line take no room.
                      Wrapping{"TrailingBlanks", u"0123456789 0123     ", 1},
                      Wrapping{"BreaksAfterAHyphen", u"0123456789-01234", 2},
                      // No break after a comma: the word is cut where the line is full.
                      Wrapping{"ACommaIsNoBreak", u"0123456789,0123456789", 2},
                      Wrapping{"ALongWordIsCutWhereTheLineIsFull", Text(30, u'0'), 3},
                      Wrapping{"LineFeeds", u"а\nб\n\nв", 4},
                      Wrapping{"SevenPictographsFit", Text(u"😀😀😀😀😀😀😀"), 1},
                      Wrapping{"EightDoNot", Text(u"😀😀😀😀😀😀😀😀"), 2}),
    [](const ::testing::TestParamInfo<Wrapping>& info) { return info.param.name; });

TEST(WrappedLines, ANarrowColumnHoldsALetterALine) { EXPECT_EQ(wrappedLineCount(u"абв", 0.5), 3); }

// A text fits on one line of the column the summary sizes for it, and of the one sized
// in the file's font, but of no narrower one: the rows a file sizes agree with the
// widths the summary gives its columns.
TEST(WrappedLines, OneLineExactlyInTheColumnSizedForTheText) {
    for (const Text& text :
         {Text(u"физическая культура и спорт,служба в силовых структурах,туризм"),
          Text(u"Соц. направленность"), Text(u"естественно-научный"),
          Text(u"медицина, биология,химия, фармацевтика")}) {
        EXPECT_EQ(wrappedLineCount(text, columnWidthFor(textWidth(text))), 1) << toUtf8(text);
        const int width = columnWidthFor(textWidth(text, Fonts::File));
        EXPECT_LE(width, columnWidthFor(textWidth(text)));
        EXPECT_EQ(wrappedLineCount(text, width), 1) << toUtf8(text);
        EXPECT_GT(wrappedLineCount(text, width - 1), 1) << toUtf8(text);
    }
}

// The widest recommended fields of the examples, in the widest column they get.
TEST(WrappedLines, ATextWiderThanTheColumnBreaksAtItsBlanks) {
    const Text fields = u"журналистика, филология,педагогика,реклама и связи с общественностью";
    EXPECT_EQ(wrappedLineCount(fields, 60), 2);
    EXPECT_EQ(wrappedLineCount(fields, 200), 1);
}

TEST(WrappedRowHeight, FifteenPointsALineOfTheStandardFontUpToTheLargestRow) {
    EXPECT_EQ(wrappedRowHeight(1, 11), 15);
    EXPECT_EQ(wrappedRowHeight(4, 11), 60);
    EXPECT_EQ(wrappedRowHeight(2, 14), 39);
    EXPECT_EQ(wrappedRowHeight(1000, 11), 409);
}

}  // namespace
}  // namespace verdaxo
