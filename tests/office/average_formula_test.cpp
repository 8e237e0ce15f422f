#include "office/average_formula.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace verdaxo {
namespace {

struct Translation {
    Text local;
    std::string invariant;
};

void PrintTo(const Translation& t, std::ostream* os) { *os << t.invariant; }

class FormulaTranslation : public ::testing::TestWithParam<Translation> {};

TEST_P(FormulaTranslation, GivesTheInvariantFormWithANormalisedRange) {
    EXPECT_EQ(invariantFormula(parseLocalFormula(GetParam().local)), GetParam().invariant);
}

INSTANTIATE_TEST_SUITE_P(Averages, FormulaTranslation,
                         ::testing::Values(Translation{u"=СРЗНАЧ(H5:H14)", "AVERAGE(H5:H14)"},
                                           Translation{u"=СРЗНАЧ(H5:H5)", "AVERAGE(H5:H5)"},
                                           Translation{u"=СРЗНАЧ(H5:H4)", "AVERAGE(H4:H5)"},
                                           Translation{u"=СРЗНАЧ(L5:L32786)", "AVERAGE(L5:L32786)"},
                                           Translation{u"=СРЗНАЧ(B3:A1)", "AVERAGE(A1:B3)"},
                                           Translation{u"=СРЗНАЧ(XFD1:AA1048576)",
                                                       "AVERAGE(AA1:XFD1048576)"}));

class NotAnAverage : public ::testing::TestWithParam<Text> {};

TEST_P(NotAnAverage, IsAProgrammingError) {
    EXPECT_THROW(parseLocalFormula(GetParam()), std::invalid_argument) << toUtf8(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Refused, NotAnAverage,
                         ::testing::Values(u"", u"=AVERAGE(H5:H14)", u"СРЗНАЧ(H5:H14)",
                                           u"=СРЗНАЧ(H5)", u"=СРЗНАЧ($H$5:H14)",
                                           u"=СРЗНАЧ(H5:H14)+1", u"=СРЗНАЧ(H5:H14",
                                           u"=СРЗНАЧ(h5:h14)", u"=СРЗНАЧ(H0:H4)",
                                           u"=СРЗНАЧ(H05:H14)", u"=СРЗНАЧ(XFE1:A1)",
                                           u"=СРЗНАЧ(H5:H1048577)", u"=СРЗНАЧ(Лист1!H5:H14)",
                                           u"=СРЗНАЧ(H5:H14;I5)"));

TEST(ColumnLetters, CountLikeTheSheet) {
    const std::pair<int, const char*> cases[] = {{1, "A"},    {8, "H"},     {26, "Z"},
                                                 {27, "AA"},  {52, "AZ"},   {53, "BA"},
                                                 {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, letters] : cases) EXPECT_EQ(columnLetters(column), letters);
}

TEST(Mean, OfNothingIsTheDivisionByZeroError) {
    Mean mean;
    EXPECT_EQ(shownFormulaResult(mean.result()), u"#DIV/0!");
    mean.add(70);
    mean.add(85);
    EXPECT_EQ(shownFormulaResult(mean.result()), u"77,5");
}

}  // namespace
}  // namespace verdaxo
