#include "office/xlsx/xlsx_text.h"

#include <gtest/gtest.h>

#include <string>

namespace verdaxo {
namespace {

struct StoredCase {
    const char* name;
    Text text;
    std::string stored;  // the cell's text as the file holds it (UTF-8)
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class XlsxCellText : public ::testing::TestWithParam<StoredCase> {};

TEST_P(XlsxCellText, EscapesWhatReadersWouldDecode) {
    EXPECT_EQ(xlsxCellText(GetParam().text), GetParam().stored);
}

// LibreOffice decodes one to three hex digits too ("_x1E_" became a control
// character, "_x5F_" an underscore), so those are escaped as well.
INSTANTIATE_TEST_SUITE_P(
    Escapes, XlsxCellText,
    ::testing::Values(StoredCase{"FourDigits", u"_x0041_", "_x005F_x0041_"},
                      StoredCase{"OneDigit", u"_x7_", "_x005F_x7_"},
                      StoredCase{"TwoDigits", u"a_x1E_b", "a_x005F_x1E_b"},
                      StoredCase{"ThreeDigits", u"_x05F_", "_x005F_x05F_"},
                      StoredCase{"Overlapping", u"_x1_x2_", "_x005F_x1_x005F_x2_"},
                      StoredCase{"FiveDigitsAreNoEscape", u"_x00041_", "_x00041_"},
                      StoredCase{"NoDigitsAreNoEscape", u"_x_", "_x_"},
                      StoredCase{"CapitalXIsNoEscape", u"_X1E_", "_X1E_"},
                      StoredCase{"UnclosedIsNoEscape", u"_x1E", "_x1E"},
                      StoredCase{"ControlBecomesReplacement", u"a\u0001b",
                                 "a\xEF\xBF\xBD"
                                 "b"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
