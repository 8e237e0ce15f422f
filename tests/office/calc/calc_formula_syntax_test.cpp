#include "office/calc/calc_formula_syntax.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace verdaxo {
namespace {

struct Syntax {
    const char* name;
    Text invariant;
    Text calc;
};

void PrintTo(const Syntax& syntax, std::ostream* os) { *os << syntax.name; }

class CalcSyntax : public ::testing::TestWithParam<Syntax> {};

TEST_P(CalcSyntax, SeparatesArgumentsAndNamesSheetsAsCalcDoes) {
    EXPECT_EQ(toUtf8(calcFormulaSyntax(GetParam().invariant)), toUtf8(GetParam().calc));
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, CalcSyntax,
    ::testing::Values(
        Syntax{"OneArgument", u"=AVERAGE(H5:H14)", u"=AVERAGE(H5:H14)"},
        Syntax{"Arguments", u"=IF($B$3=0,0,C7/$B$3)", u"=IF($B$3=0;0;C7/$B$3)"},
        Syntax{"OtherSheet", u"=ROWS('Сводка'!$F$5:$F$9)", u"=ROWS($'Сводка'.$F$5:$F$9)"},
        Syntax{"QuoteInSheetName", u"=SUM('It''s'!A1,'a,b'!B2)", u"=SUM($'It''s'.A1;$'a,b'.B2)"},
        Syntax{"TextsUnchanged", u"=SUMPRODUCT(--(A1:A3=\"a,\"\"b'!\"),--(B1:B3<>\"\"))",
               u"=SUMPRODUCT(--(A1:A3=\"a,\"\"b'!\");--(B1:B3<>\"\"))"}),
    [](const auto& info) { return std::string(info.param.name); });

class NotOurFormula : public ::testing::TestWithParam<Text> {};

TEST_P(NotOurFormula, IsAProgrammingError) {
    EXPECT_THROW(calcFormulaSyntax(GetParam()), std::invalid_argument) << toUtf8(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Refused, NotOurFormula,
                         ::testing::Values(u"=Sheet1!A1", u"=SUM({1,2})", u"=SUM(A1;B1)",
                                           u"=\"open", u"='Сводка", u"='name'+1"));

}  // namespace
}  // namespace verdaxo
