#include "office/text_width.h"

#include <gtest/gtest.h>

namespace verdaxo {
namespace {

struct Measured {
    const char* name;
    Text text;
    TextWidth width;
};

void PrintTo(const Measured& value, std::ostream* out) { *out << value.name; }

class TextWidths : public ::testing::TestWithParam<Measured> {};

TEST_P(TextWidths, InHundredthsOfADigit) {
    EXPECT_EQ(textWidth(GetParam().text), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWidths,
    ::testing::Values(Measured{"Empty", u"", 0}, Measured{"Digits", u"0123456789", 1000},
                      Measured{"ABlankIsHalfADigit", u"00 00", 450},
                      Measured{"BlanksAtTheEndTakeNoRoom", u"00  \t", 200},
                      Measured{"TheWidestLine", u"0\n000\n00", 300},
                      Measured{"APictographIsTwoDigits", Text(u"😀"), 200},
                      // The widest of the fonts: wider than a digit for most capitals
                      // and wide letters, narrower for slim ones.
                      Measured{"CyrillicCapitalAndWideLetters", u"Шщ", 181 + 156},
                      Measured{"SlimLetters", u"гі", 75 + 50}),
    [](const ::testing::TestParamInfo<Measured>& info) { return info.param.name; });

TEST(WidestWordWidth, IsThePieceAnOfficeKeepsOnOneLine) {
    EXPECT_EQ(widestWordWidth(u"Соц. направленность"), textWidth(u"направленность"));
    // A hyphen stays with the piece before it.
    EXPECT_EQ(widestWordWidth(u"естественно-научный"),
              std::max(textWidth(u"естественно-"), textWidth(u"научный")));
    // A comma does not end a word.
    EXPECT_EQ(widestWordWidth(u"спорт,служба в"), textWidth(u"спорт,служба"));
    EXPECT_EQ(widestWordWidth(u"00\n000 0"), 300);
    EXPECT_EQ(widestWordWidth(u""), 0);
}

TEST(ColumnWidthFor, WholeDigitsWithTheCellsRoomUpToTheWidestColumn) {
    EXPECT_EQ(columnWidthFor(0), 1);
    EXPECT_EQ(columnWidthFor(1450), 15);
    EXPECT_EQ(columnWidthFor(1451), 16);
    EXPECT_EQ(columnWidthFor(1LL << 40), kWidestColumn);
    // The room of a column is what columnWidthFor asks for it.
    for (const int width : {1, 15, 60}) {
        EXPECT_EQ(columnWidthFor(lineRoom(width)), width);
        EXPECT_EQ(columnWidthFor(lineRoom(width) + 1), width + 1);
    }
}

// Rows a file sizes in its own font hold what the widths decided in the widest allow.
TEST(LetterWidth, TheFilesFontIsNeverWiderThanTheWidest) {
    for (char16_t c = 0x20; c < 0x500; ++c) {
        EXPECT_LE(letterWidth(c, Fonts::File), letterWidth(c)) << int(c);
    }
    EXPECT_EQ(letterWidth(u'0', Fonts::File), kDigitWidth);
}

}  // namespace
}  // namespace verdaxo
