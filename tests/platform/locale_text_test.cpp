// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/locale.h"

namespace verdaxo {
namespace {

enum class Direction { kToUtf8, kFromUtf8 };

// The two strings are in different encodings: for kToUtf8 the input holds the locale's bytes and
// expected holds UTF-8, and for kFromUtf8 it is the other way round.
struct Conversion {
    const char* name;
    const char* locale;
    Direction direction;
    std::string input;
    std::string expected;
};

void PrintTo(const Conversion& c, std::ostream* out) { *out << c.name; }

// Makes texts whose size changes in conversion: 3000 bytes of "\xDF" become 6000 bytes of UTF-8,
// and 3000 times "Я中" shrinks from 15000 bytes to 6000.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// LC_CTYPE set to the case's locale for the test, and put back after it.
class UnderLocale : public testing::TestWithParam<Conversion> {
  protected:
    void SetUp() override {
        // A null locale only queries. The returned string may be overwritten by the next setlocale
        // call, so it is copied first.
        saved_ = std::setlocale(LC_CTYPE, nullptr);
        // If this fails, the test body is skipped, but TearDown still runs and restores the saved
        // name.
        ASSERT_NE(std::setlocale(LC_CTYPE, GetParam().locale), nullptr)
            << GetParam().locale << " is not generated (scripts/install-deps.sh does it)";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

  private:
    std::string saved_;
};

TEST_P(UnderLocale, ConvertsThroughTheCLibrary) {
    const Conversion& c = GetParam();
    const std::string converted =
        c.direction == Direction::kToUtf8 ? localeToUtf8(c.input) : utf8ToLocale(c.input);
    EXPECT_EQ(converted, c.expected);
}

const Conversion kConversions[] = {
    {"cp1251_heading_in", "ru_RU.CP1251", Direction::kToUtf8, "\xC8\xF2\xEE\xE3\xE8 9\xC0 \xB8",
     "Итоги 9А ё"},
    {"cp1251_undefined_byte_in", "ru_RU.CP1251", Direction::kToUtf8, "a\x98z", "a\uFFFDz"},
    {"cp1251_message_out", "ru_RU.CP1251", Direction::kFromUtf8, "Файл «x» — №1",
     "\xD4\xE0\xE9\xEB \xABx\xBB \x97 \xB9"
     "1"},
    {"cp1251_missing_character_out", "ru_RU.CP1251", Direction::kFromUtf8, "a中b", "a?b"},
    {"cp1251_malformed_utf8_out", "ru_RU.CP1251", Direction::kFromUtf8, "a\xFF\xD0z", "a??z"},
    {"cp1251_long_text_in", "ru_RU.CP1251", Direction::kToUtf8, repeated("\xDF", 3000),
     repeated("Я", 3000)},
    {"cp1251_long_text_out", "ru_RU.CP1251", Direction::kFromUtf8, repeated("Я中", 3000),
     repeated("\xDF?", 3000)},
    {"koi8r_heading_in", "ru_RU.KOI8-R", Direction::kToUtf8, "\xE9\xD4\xCF\xC7\xC9", "Итоги"},
    {"koi8r_guillemets_transliterated_out", "ru_RU.KOI8-R", Direction::kFromUtf8, "«Я»",
     "<<\xF1>>"},
    {"utf8_passes_in", "ru_RU.UTF-8", Direction::kToUtf8, "Итоги \xFF", "Итоги \xFF"},
    {"utf8_passes_out", "ru_RU.UTF-8", Direction::kFromUtf8, "Итоги «x»", "Итоги «x»"},
    {"c_locale_passes_utf8_in", "C", Direction::kToUtf8, "Итоги", "Итоги"},
    {"c_locale_passes_utf8_out", "C", Direction::kFromUtf8, "Итоги", "Итоги"},
};

INSTANTIATE_TEST_SUITE_P(LocaleText, UnderLocale, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<Conversion>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace verdaxo
