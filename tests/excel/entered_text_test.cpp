// Which texts go to Excel behind an apostrophe: those Excel would read as something
// other than the text they are.

#include "office/excel/entered_text.h"

#include <gtest/gtest.h>

namespace verdaxo {
namespace {

struct EnteredCase {
    const char* name;
    const char16_t* text;
    const char16_t* entered;
};

void PrintTo(const EnteredCase& entered, std::ostream* out) { *out << entered.name; }

class EnteredText : public ::testing::TestWithParam<EnteredCase> {};

TEST_P(EnteredText, is_quoted_only_when_excel_would_read_it_otherwise) {
    EXPECT_EQ(excelEnteredText(GetParam().text), Text(GetParam().entered));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EnteredText,
    ::testing::Values(
        EnteredCase{"surname", u"Иванов", u"Иванов"},
        EnteredCase{"code_with_hyphen", u"е-н", u"е-н"}, EnteredCase{"empty", u"", u""},
        EnteredCase{"class_with_digit", u"9А", u"'9А"}, EnteredCase{"formula", u"=1+1", u"'=1+1"},
        EnteredCase{"plus_sign", u"+7 школа", u"'+7 школа"}, EnteredCase{"minus_sign", u"-", u"'-"},
        EnteredCase{"at_sign", u"@имя", u"'@имя"}, EnteredCase{"error_literal", u"#Н/Д", u"'#Н/Д"},
        EnteredCase{"apostrophe_kept", u"'кавычка", u"''кавычка"},
        EnteredCase{"exponent", u"1e5", u"'1e5"}, EnteredCase{"percentage", u"50%", u"'50%"},
        EnteredCase{"date", u"1.09.2025", u"'1.09.2025"}, EnteredCase{"time", u"10:30", u"'10:30"},
        EnteredCase{"truth_english", u"TRUE", u"'TRUE"},
        EnteredCase{"truth_russian_lower", u"ложь", u"'ложь"},
        EnteredCase{"word_with_truth_inside", u"Истинакова", u"Истинакова"}),
    [](const ::testing::TestParamInfo<EnteredCase>& info) { return std::string(info.param.name); });

// The apostrophe counts towards the cell's limit of 32,767 characters as Excel takes
// the text in: what would pass it is shortened visibly, a pair of surrogates kept whole.
TEST(EnteredText, stays_within_the_cells_limit_with_its_apostrophe) {
    const auto ofLength = [](std::size_t length, char16_t first) {
        Text text(length, u'ж');
        text[0] = first;
        return text;
    };
    struct Case {
        const char* name;
        Text text;
        Text entered;
    };
    const Text atLimit = ofLength(32767, u'9');
    Text pairAtCut = ofLength(32767, u'9');
    pairAtCut[32764] = u'\xD83D';  // 😀 across the place of the cut
    pairAtCut[32765] = u'\xDE00';
    const Case cases[] = {
        {"quoted_below_the_limit", ofLength(32766, u'9'), u"'" + ofLength(32766, u'9')},
        {"plain_at_the_limit", ofLength(32767, u'ж'), ofLength(32767, u'ж')},
        {"quoted_at_the_limit", atLimit, u"'" + atLimit.substr(0, 32765) + u"…"},
        {"pair_at_the_cut", pairAtCut, u"'" + pairAtCut.substr(0, 32764) + u"…"},
    };
    for (const Case& c : cases) {
        const Text entered = excelEnteredText(c.text);
        EXPECT_LE(entered.size(), 32767u) << c.name;
        EXPECT_EQ(entered, c.entered) << c.name;
    }
}

}  // namespace
}  // namespace verdaxo
