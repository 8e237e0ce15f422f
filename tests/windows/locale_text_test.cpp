// SPDX-License-Identifier: MIT
// The Windows body of the locale's charset, which is the process's ANSI code page.
// Built twice: with the programs' manifest (code page UTF-8, text passes unchanged)
// and without it under a Russian system (code page 1251, text converted).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/locale.h"

namespace verdaxo {
namespace {

struct Conversion {
    const char* name;
    bool toUtf8;
    std::string input;
    std::string expected;
};

void PrintTo(const Conversion& c, std::ostream* out) { *out << c.name; }

class InCodePage : public testing::TestWithParam<Conversion> {
  protected:
    void SetUp() override {
        ASSERT_EQ(::GetACP(), static_cast<UINT>(VERDAXO_EXPECTED_CODE_PAGE))
            << "the code page this test was built for (the manifest, or LANG=ru_RU.UTF-8 "
               "under Wine)";
    }
};

TEST_P(InCodePage, Converts) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.toUtf8 ? localeToUtf8(c.input) : utf8ToLocale(c.input), c.expected);
}

#if VERDAXO_EXPECTED_CODE_PAGE == 1251
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(LocaleCharset, NamesTheCodePage) { EXPECT_EQ(localeCharset(), "CP1251"); }

const Conversion kConversions[] = {
    {"heading_in", true, "\xC8\xF2\xEE\xE3\xE8 9\xC0 \xB8", "Итоги 9А ё"},
    {"message_out", false, "Файл «x» — №1",
     "\xD4\xE0\xE9\xEB \xABx\xBB \x97 \xB9"
     "1"},
    {"missing_character_out", false, "a中b", "a?b"},
    {"malformed_utf8_out", false,
     "a\xFF"
     "z",
     "a?z"},
    {"long_text_in", true, repeated("\xDF", 3000), repeated("Я", 3000)},
    {"long_text_out", false, repeated("Я中", 3000), repeated("\xDF?", 3000)},
    {"empty_in", true, "", ""},
};
#else
TEST(LocaleCharset, NamesUtf8) { EXPECT_EQ(localeCharset(), "UTF-8"); }

const Conversion kConversions[] = {
    {"utf8_passes_in", true, "Итоги \xFF", "Итоги \xFF"},
    {"utf8_passes_out", false, "Итоги «x» 中", "Итоги «x» 中"},
};
#endif

INSTANTIATE_TEST_SUITE_P(LocaleText, InCodePage, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<Conversion>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace verdaxo
