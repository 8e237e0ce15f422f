#include "office/typed_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "office/xlsx/xlsx_text.h"

namespace verdaxo {
namespace {

struct NumberCase {
    Text input;
    double number;
};

// Long inputs show their start and their length, so that every case keeps a name of
// its own.
void PrintTo(const NumberCase& c, std::ostream* os) {
    constexpr std::size_t kShown = 24;
    if (c.input.size() <= kShown) {
        *os << '"' << toUtf8(c.input) << '"';
    } else {
        *os << '"' << toUtf8(c.input.substr(0, kShown)) << "…\" (" << c.input.size()
            << " characters)";
    }
}

class TypedNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TypedNumber, BecomesThatNumber) {
    const CellInput input = typedInput(GetParam().input);
    ASSERT_EQ(input.kind, CellInput::Kind::Number) << toUtf8(GetParam().input);
    EXPECT_EQ(input.number, GetParam().number);
    EXPECT_FALSE(std::signbit(input.number) && input.number == 0) << "minus zero";
}

INSTANTIATE_TEST_SUITE_P(Digits, TypedNumber,
                         ::testing::Values(NumberCase{u"75", 75}, NumberCase{u"007", 7},
                                           NumberCase{u"0", 0}, NumberCase{u"-0", 0},
                                           NumberCase{u"  12  ", 12}, NumberCase{u"+5", 5},
                                           NumberCase{u"-5", -5}, NumberCase{u"7,5", 7.5},
                                           NumberCase{u"7.5", 7.5}, NumberCase{u" -0,25 ", -0.25},
                                           NumberCase{u"0,000000000000000000001", 1e-21}));

// Found by fuzzing: a 16th or 17th significant digit was kept in memory, but the .xlsx
// file holds 16 at most and read back another number ("0.30000000000000004" as 0.3).
// A cell keeps 15, as office programs keep typed numbers; later digits count as zeros.
INSTANTIATE_TEST_SUITE_P(
    FifteenSignificantDigits, TypedNumber,
    ::testing::Values(NumberCase{u"0.30000000000000004", 0.3},
                      NumberCase{u"12345678901234567890", 12345678901234500000.0},
                      NumberCase{u"-1234567890123456", -1234567890123450.0},
                      NumberCase{u"1,0000000000000009", 1.0},
                      NumberCase{u"0,000123456789012345678", 0.000123456789012345},
                      NumberCase{u"000999999999999999999", 999999999999999000.0},
                      NumberCase{u"123456789012345", 123456789012345.0}));

// Found by fuzzing: a number too small for a double ("0," then 400 zeros and "1") stayed
// text, as if it were too large. Below the smallest normal double it is zero.
INSTANTIATE_TEST_SUITE_P(BelowTheSmallestNormal, TypedNumber,
                         ::testing::Values(NumberCase{Text(u"0,") + Text(400, u'0') + u"1", 0},
                                           NumberCase{Text(u"-0,") + Text(308, u'0') + u"1", 0},
                                           NumberCase{Text(u"0,") + Text(306, u'0') + u"1",
                                                      1e-307}));

class TypedText : public ::testing::TestWithParam<Text> {};

TEST_P(TypedText, StaysThatText) {
    const CellInput input = typedInput(GetParam());
    ASSERT_EQ(input.kind, CellInput::Kind::Text) << toUtf8(GetParam());
    EXPECT_EQ(input.text, GetParam());
}

INSTANTIATE_TEST_SUITE_P(NotANumber, TypedText,
                         ::testing::Values(u"   ", u"9А", u"5.", u",5", u"1,2,3", u"1.2.3",
                                           u"1 000", u"1e3", u"0x10", u"+", u"-", u"+-1", u"--1",
                                           u"\t12", u"12\u00A0", u"\u0661\u0662", u"\uFF11\uFF12",
                                           u"е-н", Text(u"1") + Text(400, u'0')));

// Formula-like texts never become formulas: they arrive inert.
INSTANTIATE_TEST_SUITE_P(FormulaLike, TypedText,
                         ::testing::Values(u"=HYPERLINK(\"x\")", u"=1", u"+1+2", u"-A1",
                                           u"@SUM(A1)", u"=СРЗНАЧ(H5:H14)"));

TEST(TypedInput, EmptyTextLeavesTheCellEmpty) {
    EXPECT_EQ(typedInput(u"").kind, CellInput::Kind::Empty);
}

TEST(TypedInput, OverlongTextIsShortenedVisibly) {
    const Text longText(40000, u'ж');
    const CellInput input = typedInput(longText);
    ASSERT_EQ(input.kind, CellInput::Kind::Text);
    ASSERT_EQ(input.text.size(), kCellTextLimit);
    EXPECT_EQ(input.text.substr(0, kCellTextLimit - 1), longText.substr(0, kCellTextLimit - 1));
    EXPECT_EQ(input.text.back(), u'…');

    const Text exact(kCellTextLimit, u'a');
    EXPECT_EQ(fitCellText(exact), exact);
}

TEST(TypedInput, ShorteningNeverSplitsASurrogatePair) {
    const Text text = Text(kCellTextLimit - 2, u'a') + u"😀" + u"tail";
    EXPECT_EQ(fitCellText(text), Text(kCellTextLimit - 2, u'a') + u"…");
}

// A literal "_xHHHH_" near the end of a long text: once the file had no room left
// for its escape, readers decoded it ("A"), while the live document showed it.
TEST(TypedInput, ShorteningLeavesRoomForTheEscapesOfLiteralEscapes) {
    const Text head(kCellTextLimit - 20, u'ж');
    const Text text = head + u"_x0041_" + Text(13, u'ж');
    const Text fitted = fitCellText(text);
    EXPECT_EQ(fitted, head + u"_x0041_" + Text(6, u'ж') + u"…");
    EXPECT_NE(xlsxCellText(fitted).find("_x005F_x0041_"), std::string::npos);

    // The shorter escapes count as much.
    const Text shortEscape = head + u"_x1E_" + Text(15, u'ж');
    EXPECT_EQ(fitCellText(shortEscape), head + u"_x1E_" + Text(8, u'ж') + u"…");

    // An escape cut by the shortening is no escape: it costs nothing more.
    const Text cut = Text(kCellTextLimit - 4, u'ж') + u"_x0041_";
    EXPECT_EQ(fitCellText(cut), Text(kCellTextLimit - 4, u'ж') + u"_x0" + u"…");
}

TEST(TypedInput, NumbersShowAsARussianOfficeShowsThem) {
    EXPECT_EQ(shownNumber(12), u"12");
    EXPECT_EQ(shownNumber(7.5), u"7,5");
    EXPECT_EQ(shownNumber(-0.25), u"-0,25");
    EXPECT_EQ(shownNumber(55), u"55");
}

}  // namespace
}  // namespace verdaxo
