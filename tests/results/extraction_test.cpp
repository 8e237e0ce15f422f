/*
 * Checks the helpers that cut a score or a percentage out of a result line and the conversion of
 * such text to a 32-bit integer. Tables of cases feed parameterized tests, written in UTF-8 and
 * passed through fromUtf8 and toUtf8 around the call. The cuts keep spaces as they find them,
 * while the conversion skips leading spaces and refuses trailing ones, so a space before the
 * closing mark decides whether a cut text converts.
 */
#include "results/extraction.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/failure.h"
#include "test_support.h"

namespace verdaxo {
namespace {

struct CutCase {
    std::string line;
    // Empty both when the marks are missing or in the wrong order and when nothing stands between
    // them; the cut does not tell these apart.
    std::string expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CutCase.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << testing::quoted(c.line) << " -> " << testing::quoted(c.expected);
}

class ScoreText : public ::testing::TestWithParam<CutCase> {};

TEST_P(ScoreText, CutsBetweenFirstDashAndFirstParenthesis) {
    EXPECT_EQ(toUtf8(scoreText(fromUtf8(GetParam().line))), GetParam().expected);
}

// Without a dash the cut starts at the line's beginning, but without a parenthesis it is empty.
// Later marks do not count: "a - 1 - 2(b(c)" gives " 1 - 2".
INSTANTIATE_TEST_SUITE_P(Cases, ScoreText,
                         ::testing::Values(CutCase{"Шкала 1 - 15(пояснение)", " 15"},
                                           CutCase{"Шкала 1 - 15 (пояснение)", " 15 "},
                                           CutCase{"15(без тире)", "15"},
                                           CutCase{"Шкала 1 - 15", ""},
                                           CutCase{"(пояснение) - 15", ""},
                                           CutCase{"Шкала 1 -(пояснение)", ""},
                                           CutCase{"a - 1 - 2(b(c)", " 1 - 2"}, CutCase{"", ""}));

class PercentText : public ::testing::TestWithParam<CutCase> {};

TEST_P(PercentText, CutsBetweenFirstParenthesisAndFirstPercent) {
    EXPECT_EQ(toUtf8(percentText(fromUtf8(GetParam().line))), GetParam().expected);
}

// In "50% (62%)" the first percent sign stands before the parenthesis, so the result is empty; the
// second sign is not tried.
INSTANTIATE_TEST_SUITE_P(Cases, PercentText,
                         ::testing::Values(CutCase{"Аналитичность (62%)", "62"},
                                           CutCase{"Аналитичность (62 %)", "62 "},
                                           CutCase{"62%", "62"}, CutCase{"Аналитичность (62)", ""},
                                           CutCase{"50% (62%)", ""},
                                           CutCase{"Аналитичность (%)", ""},
                                           CutCase{"a (1(2%3%)", "1(2"}, CutCase{"", ""}));

struct AcceptedCase {
    std::string text;
    std::int32_t value;
};
void PrintTo(const AcceptedCase& c, std::ostream* out) {
    *out << testing::quoted(c.text) << " -> " << c.value;
}

class IntegerAccepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(IntegerAccepted, GivesTheValue) {
    EXPECT_EQ(textToInteger(fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

// The value sets the limit, not the number of digits: "+02147483647" has eleven and still fits.
INSTANTIATE_TEST_SUITE_P(Decimal, IntegerAccepted,
                         ::testing::Values(AcceptedCase{"0", 0}, AcceptedCase{"15", 15},
                                           AcceptedCase{"   15", 15}, AcceptedCase{"+7", 7},
                                           AcceptedCase{" -5", -5}, AcceptedCase{"-0", 0},
                                           AcceptedCase{"0000000000000042", 42},
                                           AcceptedCase{"2147483647", INT32_MAX},
                                           AcceptedCase{"-2147483648", INT32_MIN},
                                           AcceptedCase{"+02147483647", INT32_MAX}));

// Up to eight digits are taken as a 32-bit pattern, so "0x80000000" is INT32_MIN and "$FFFFFFFF"
// is -1.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, IntegerAccepted,
                         ::testing::Values(AcceptedCase{"$FF", 255}, AcceptedCase{"xff", 255},
                                           AcceptedCase{"X1a", 26}, AcceptedCase{"0x10", 16},
                                           AcceptedCase{"  0XaBc", 0xABC}, AcceptedCase{"$0", 0},
                                           AcceptedCase{"0x7FFFFFFF", INT32_MAX},
                                           AcceptedCase{"0x80000000", INT32_MIN},
                                           AcceptedCase{"$FFFFFFFF", -1},
                                           AcceptedCase{"x00000001", 1}));

class IntegerRefused : public ::testing::TestWithParam<std::string> {};

TEST_P(IntegerRefused, FailsNamingTheTextAsGiven) {
    const std::string& text = GetParam();
    try {
        textToInteger(fromUtf8(text));
        // FAIL() returns from the test without throwing, so the handler below sees only what the
        // conversion throws.
        FAIL() << "accepted '" << text << "'";
    } catch (const IntegerConversionError& failure) {
        EXPECT_EQ(std::string(failure.what()), "'" + text + "' is not a valid integer value");
    }
}

// Hexadecimal is limited by digit count: "0x000000001" has nine digits and is refused although its
// value is 1. A sign before a prefix is refused too, and a leading tab is not skipped as a space
// is.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerRefused,
                         ::testing::Values("", "   ", "\t15", "15 ", "15\t", "+", "-", "+-1", "- 5",
                                           "1 5", "1.5", "15%", "пятнадцать", "１５", "2147483648",
                                           "-2147483649", "99999999999999999999", "$", "x", "0x",
                                           "$123456789", "0x000000001", "-$1", "+0x1", "$G", "0x1 ",
                                           "00x1", "0x-1", "$ 1"));

TEST(IntegerRefused, NulInTheTextIsShownAsReplacementCharacter) {
    try {
        // Built from single characters, since a plain string literal read as a C string would end
        // at the NUL.
        textToInteger(Text{u'1', u'\0', u'2'});
        FAIL();
    } catch (const IntegerConversionError& failure) {
        // The three bytes are U+FFFD in UTF-8. The literal is split because "2" would otherwise be
        // read as another digit of the last hex escape.
        EXPECT_EQ(std::string(failure.what()),
                  "'1\xEF\xBF\xBD"
                  "2' is not a valid integer value");
    }
}

}  // namespace
}  // namespace verdaxo
