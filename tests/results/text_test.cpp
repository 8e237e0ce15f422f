/*
 * Checks the conversions between Windows-1251 bytes, UTF-8 bytes and UTF-16 text in both
 * directions. Known characters are compared with literal text and whole strings are sent there and
 * back. Input with no counterpart must turn into a substitute, U+FFFD when decoding or writing
 * UTF-8 and a question mark when encoding to Windows-1251, without losing the characters around
 * it.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace verdaxo {
namespace {

TEST(Windows1251, UndefinedByteBecomesReplacementCharacter) {
    EXPECT_EQ(decodeWindows1251(0x98), u'\uFFFD');
    EXPECT_EQ(decodeWindows1251(std::string_view("a\x98z")), u"a\uFFFDz");
}

TEST(Windows1251, KnownLettersDecode) {
    EXPECT_EQ(decodeWindows1251(std::string_view("\xC0\xDF\xE0\xFF\xA8\xB8\xB9\xA5\xB4")),
              u"АЯаяЁё№Ґґ");
}

TEST(Windows1251, EveryDefinedByteRoundTrips) {
    for (int byte = 0; byte < 256; ++byte) {
        // Byte 0x98 decodes to U+FFFD, which encodes as '?', so it cannot come back as itself.
        if (byte == 0x98) {
            continue;
        }
        const char16_t character = decodeWindows1251(static_cast<unsigned char>(byte));
        // The cast matters where char is signed: 0xC0 would otherwise compare as -64 against 192.
        EXPECT_EQ(static_cast<unsigned char>(encodeWindows1251(character)), byte) << byte;
    }
}

TEST(Windows1251, CharactersOutsideThePageEncodeAsQuestionMark) {
    EXPECT_EQ(encodeWindows1251(u"\uFFFDÀ\u040D中"), "????");
}

TEST(Utf8, CyrillicRoundTrips) {
    const std::string utf8 = "Ёлкина Пётр, 9Б № 5 — «направления» €";
    const Text text = fromUtf8(utf8);
    EXPECT_EQ(text, u"Ёлкина Пётр, 9Б № 5 — «направления» €");
    EXPECT_EQ(toUtf8(text), utf8);
}

TEST(Utf8, SupplementaryCharacterRoundTrips) {
    const std::string utf8 = "a\xF0\x9F\x98\x80z";
    EXPECT_EQ(fromUtf8(utf8), u"a\U0001F600z");
    EXPECT_EQ(toUtf8(fromUtf8(utf8)), utf8);
}

TEST(Utf8, UnpairedSurrogateBecomesReplacementCharacter) {
    // The expected literal is split because 'b' is a hex digit and would be read as part of the
    // escape \xBD.
    EXPECT_EQ(toUtf8(Text{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(toUtf8(Text{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

struct MalformedCase {
    const char* name;
    std::string utf8;
    Text text;
};
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedUtf8 : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedUtf8, BecomesReplacementAndKeepsWhatFollows) {
    EXPECT_EQ(fromUtf8(GetParam().utf8), GetParam().text);
}

// A whole malformed sequence gives one U+FFFD, not one per byte: F4 90 80 80 would be 0x110000,
// just past the last code point, and its four bytes shrink to one character before the 'z'.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedUtf8,
    ::testing::Values(MalformedCase{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
                      MalformedCase{"InvalidLead", "\xFFz", u"\uFFFDz"},
                      MalformedCase{"TruncatedAtEnd", "a\xD0", u"a\uFFFD"},
                      MalformedCase{"TruncatedBeforeAscii", "\xE2\x82z", u"\uFFFDz"},
                      MalformedCase{"Overlong", "\xC0\x80z", u"\uFFFDz"},
                      MalformedCase{"EncodedSurrogate", "\xED\xA0\x80z", u"\uFFFDz"},
                      MalformedCase{"BeyondUnicode", "\xF4\x90\x80\x80z", u"\uFFFDz"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
