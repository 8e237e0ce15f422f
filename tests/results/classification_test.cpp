/*
 * Pins down how names, score texts and result lines become the normalised names, short codes and
 * field lists the program reports. The table-driven suites hold UTF-8 rows, convert them with
 * fromUtf8, call one function and compare its answer, as UTF-8 again where it is text. The plain
 * tests use input that cannot be converted, so that the exception shows which number was read and
 * in what order. The personality and orientation rows rest on the rule the IndexOfLargest rows
 * show on bare bytes: a percentage shrinks to one byte, and the earliest of equal maxima wins.
 */
#include "results/classification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "test_support.h"

namespace verdaxo {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// case type. Without it a failing row would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << testing::quoted(c.input) << " -> " << testing::quoted(c.expected);
}

class NameCase : public ::testing::TestWithParam<TextCase> {};

// "First character" is meant literally: a leading space or digit uses up the raise, so " пЕТРОВ"
// comes out as " петров". A hyphen or an inner space starts no new word either, hence
// "Иванова-петрова".
TEST_P(NameCase, RaisesOnlyTheFirstCharacter) {
    EXPECT_EQ(toUtf8(normaliseName(fromUtf8(GetParam().input))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameCase,
    ::testing::Values(TextCase{"иВАНОВА-пЕТРОВА", "Иванова-петрова"}, TextCase{"ёлкина", "Ёлкина"},
                      TextCase{"ЁЛКИНА", "Ёлкина"}, TextCase{"а", "А"}, TextCase{"", ""},
                      TextCase{" пЕТРОВ", " петров"}, TextCase{"анна мария", "Анна мария"},
                      TextCase{"mcDONALD", "Mcdonald"}, TextCase{"9а КЛАСС", "9а класс"},
                      TextCase{"ґАНДЗЮК", "Ґандзюк"}, TextCase{"їЖАКОВА", "Їжакова"},
                      // Every other Cyrillic letter of the code page, both ways.
                      TextCase{"ђЃЂЄЅІЇЈЉЊЋЌЎЏҐЁ", "Ђѓђєѕіїјљњћќўџґё"},
                      TextCase{"ѓђєѕіїјљњћќўџґё", "Ѓђєѕіїјљњћќўџґё"},
                      // Letters that the code page does not hold keep their case.
                      TextCase{"ѝЍÀàµ", "ѝЍÀàµ"}));

struct TemperamentCase {
    std::string first;
    std::string second;
    std::string code;
};
void PrintTo(const TemperamentCase& c, std::ostream* out) {
    *out << testing::quoted(c.first) << ", " << testing::quoted(c.second) << " -> " << c.code;
}

// The table runs under the name "Cases/Temperament", so the plain tests below can be called
// Temperament too without sharing this fixture.
class Temperament : public ::testing::TestWithParam<TemperamentCase> {};

// The rows fix the borders. A first score of 11 to 13 gives "А" whatever the second is. At 10 or
// less, a second score up to 12 gives "Ф" and from 13 on "М"; at 14 or more the same border parts
// "С" from "Х".
TEST_P(Temperament, FollowsTheTwoScales) {
    const auto& param = GetParam();
    EXPECT_EQ(toUtf8(temperamentCode(fromUtf8(param.first), fromUtf8(param.second))), param.code)
        << param.first << " / " << param.second;
}

// "много", "" and "20 " are no numbers, yet their rows pass: with the first score in the middle
// the second is never converted. Scores may have a leading space or be hexadecimal after "$": "$E"
// is 14 and "$C" is 12, which gives "С".
INSTANTIATE_TEST_SUITE_P(
    Cases, Temperament,
    ::testing::Values(TemperamentCase{"11", "много", "А"}, TemperamentCase{" 12", "", "А"},
                      TemperamentCase{"13", "20 ", "А"}, TemperamentCase{"10", "12", "Ф"},
                      TemperamentCase{"10", "13", "М"}, TemperamentCase{"14", "12", "С"},
                      TemperamentCase{"14", "13", "Х"}, TemperamentCase{"0", "13", "М"},
                      TemperamentCase{"-5", "-100", "Ф"},
                      TemperamentCase{"2147483647", "2147483647", "Х"},
                      TemperamentCase{"$E", "$C", "С"}));

// The second score is a valid number, so only the first can cause the throw. A trailing space is
// refused, although the table accepts a leading one.
TEST(Temperament, FirstScoreIsAlwaysConverted) {
    EXPECT_THROW(temperamentCode(u"15 ", u"9"), IntegerConversionError);
}

TEST(Temperament, SecondScoreIsConvertedOutsideTheMiddle) {
    try {
        temperamentCode(u"10", u"девять");
        // Reached only when nothing was thrown; without it a missing exception would let the test
        // pass.
        FAIL();
    } catch (const IntegerConversionError& failure) {
        // The std::string makes EXPECT_EQ compare characters; two C strings would be compared by
        // address.
        EXPECT_EQ(std::string(failure.what()), "'девять' is not a valid integer value");
    }
}

struct LargestCase {
    std::vector<std::uint8_t> values;
    // Counted from one, not a vector index.
    int position;
};
void PrintTo(const LargestCase& c, std::ostream* out) {
    // A std::uint8_t would be streamed as a character, so the cast is what prints a number.
    for (const std::uint8_t value : c.values) *out << int(value) << ' ';
    *out << "-> " << c.position;
}

class IndexOfLargest : public ::testing::TestWithParam<LargestCase> {};

TEST_P(IndexOfLargest, EarliestStrictlyLargestWins) {
    EXPECT_EQ(indexOfLargest(GetParam().values), GetParam().position);
}

// In {30, 45, 45} the first 45 beats 30 and takes position 2; the second 45 is not larger and
// changes nothing. An empty list also gives 1, so the result alone does not prove that such an
// element exists.
INSTANTIATE_TEST_SUITE_P(Cases, IndexOfLargest,
                         ::testing::Values(LargestCase{{30, 45, 45}, 2}, LargestCase{{0, 0, 0}, 1},
                                           LargestCase{{0, 0, 7}, 3},
                                           LargestCase{{255, 254, 255}, 1},
                                           LargestCase{{1, 2, 3, 4}, 4}, LargestCase{{}, 1}));

struct PersonalityCase {
    std::vector<std::string> lines;
    std::string code;
};
void PrintTo(const PersonalityCase& c, std::ostream* out) {
    *out << testing::joinedLines(c.lines) << " -> " << testing::quoted(c.code);
}

class Personality : public ::testing::TestWithParam<PersonalityCase> {};

TEST_P(Personality, CodesTheWinningLine) {
    const auto& lines = GetParam().lines;
    // The indexing is unchecked: a row must list at least three lines.
    const Text a = fromUtf8(lines[0]), b = fromUtf8(lines[1]), c = fromUtf8(lines[2]);
    EXPECT_EQ(toUtf8(personalityCode({a, b, c})), GetParam().code);
}

// The code is the first character, the hyphen and the character after it: "социально-гуманитарный"
// gives "с-г". With no hyphen, or one at the very start, it is the first three characters, or
// fewer if the line is shorter: "физ", "-гу", "5%". Case is kept. In the wrapped rows 44 loses to
// 50, while 255 beats 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, Personality,
    ::testing::Values(PersonalityCase{{"естественно-научный (30%)", "социально-гуманитарный (45%)",
                                       "физико-математический (45%)"},
                                      "с-г"},
                      PersonalityCase{{"естественно-научный (0%)", "социально-гуманитарный (0%)",
                                       "физико-математический (0%)"},
                                      "е-н"},
                      // Only the low eight bits count: 256 is 0, 300 is 44, -1 is 255.
                      PersonalityCase{{"естественно-научный (256%)", "социально-гуманитарный (10%)",
                                       "физико-математический (20%)"},
                                      "ф-м"},
                      PersonalityCase{{"естественно-научный (300%)", "социально-гуманитарный (50%)",
                                       "физико-математический (1%)"},
                                      "с-г"},
                      PersonalityCase{{"естественно-научный (99%)", "социально-гуманитарный (-1%)",
                                       "физико-математический (1%)"},
                                      "с-г"},
                      PersonalityCase{{"физмат (50%)", "b (1%)", "c (1%)"}, "физ"},
                      PersonalityCase{{"-гуманитарный (50%)", "b (1%)", "c (1%)"}, "-гу"},
                      PersonalityCase{{"Естественно-Научный (50%)", "b (1%)", "c (1%)"}, "Е-Н"},
                      PersonalityCase{{"ab-(50%)", "b (1%)", "c (1%)"}, "a-("},
                      PersonalityCase{{"5%", "1%", "0%"}, "5%"}));

// The third line is bad as well, so the message proves that lines are converted in order and the
// first failure ends the work. The quoted '2 ' shows that the text before the percent sign is not
// trimmed.
TEST(Personality, FirstFailingPercentageIsReported) {
    try {
        personalityCode({u"a (1%)", u"b (2 %)", u"c (x%)"});
        FAIL();
    } catch (const IntegerConversionError& failure) {
        EXPECT_EQ(std::string(failure.what()), "'2 ' is not a valid integer value");
    }
}

struct OrientationCase {
    std::vector<std::string> lines;
    std::string code;
};
void PrintTo(const OrientationCase& c, std::ostream* out) {
    *out << testing::joinedLines(c.lines) << " -> " << testing::quoted(c.code);
}

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

// The character is taken as it stands: a winning line that begins with a space gives a space as
// its code.
TEST_P(Orientation, IsTheFirstCharacterOfTheWinningLine) {
    const auto& lines = GetParam().lines;
    const Text a = fromUtf8(lines[0]), b = fromUtf8(lines[1]), c = fromUtf8(lines[2]),
               d = fromUtf8(lines[3]);
    EXPECT_EQ(toUtf8(orientationCode({a, b, c, d})), GetParam().code);
}

// The tie at 35 goes to the earlier line, "С". In the third row 256 shrinks to 0, so 1% is enough
// for the fourth line to win.
INSTANTIATE_TEST_SUITE_P(
    Cases, Orientation,
    ::testing::Values(OrientationCase{{"Реалистический (20%)", "Социальный (35%)",
                                       "Предприимчивый (35%)", "Артистический (10%)"},
                                      "С"},
                      OrientationCase{{"Реалистический (0%)", "Социальный (0%)",
                                       "Предприимчивый (0%)", "Артистический (0%)"},
                                      "Р"},
                      OrientationCase{{"Реалистический (256%)", "Социальный (0%)",
                                       "Предприимчивый (0%)", "Артистический (1%)"},
                                      "А"},
                      OrientationCase{{"Реалистический (1%)", " Социальный (90%)",
                                       "Предприимчивый (2%)", "Артистический (3%)"},
                                      " "}));

// Two good lines come before the bad one and another bad one follows, so neither the first nor the
// last line is favoured by chance.
TEST(Orientation, FirstFailingPercentageIsReported) {
    try {
        orientationCode({u"a (1%)", u"b (2%)", u"c (три%)", u"d (x%)"});
        FAIL();
    } catch (const IntegerConversionError& failure) {
        EXPECT_EQ(std::string(failure.what()), "'три' is not a valid integer value");
    }
}

struct FieldsCase {
    // Also becomes the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    std::string markerLine;
    std::vector<std::string> lines;  // up to six; the rest are empty
    std::string expected;
};
void PrintTo(const FieldsCase& c, std::ostream* out) { *out << c.name; }

class RecommendedFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(RecommendedFields, AssemblesTailAndLines) {
    std::vector<Text> lines(6);
    // Slots a row does not fill stay empty and add nothing. The loop writes into six slots
    // unchecked, so a row may list six lines at most.
    for (std::size_t i = 0; i < GetParam().lines.size(); ++i) {
        lines[i] = fromUtf8(GetParam().lines[i]);
    }
    const Text text =
        recommendedFieldsText(fromUtf8(GetParam().markerLine),
                              {lines[0], lines[1], lines[2], lines[3], lines[4], lines[5]});
    EXPECT_EQ(toUtf8(text), GetParam().expected);
}

// The tail after the first marker comes first, then the lines, joined without a separator until
// one holds a full stop; that line is cut there. A full stop already in the tail keeps the lines
// out but does not cut the tail. The closing step drops the last character, whatever it is:
// "право. Экономика" loses its "а", while a lone "." stays. With no space after the marker word,
// the tail is that word less its first letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecommendedFields,
    ::testing::Values(
        FieldsCase{"TailWithFullStop",
                   "Рекомендуемые направления: информатика, экономика.",
                   {"техника."},
                   "информатика, экономика"},
        FieldsCase{"OneLineAppended",
                   "Рекомендуемые направления: информатика,",
                   {"экономика."},
                   "информатика,экономика"},
        FieldsCase{"StopsAtFirstFullStop",
                   "Рекомендуемые направления: информатика,",
                   {"экономика,", "техника. Прочее", "право."},
                   "информатика,экономика,техника"},
        FieldsCase{"EmptyLinesAddNothing",
                   "Рекомендуемые направления: медицина,",
                   {"", "биология,", "", "химия."},
                   "медицина,биология,химия"},
        FieldsCase{"FullStopInsideTailTakesTailWhole",
                   "Рекомендуемые направления: право. Экономика",
                   {"техника."},
                   "право. Экономик"},
        FieldsCase{"NoSpaceAfterMarkerWord",
                   "Рекомендуемые направления",
                   {"информатика."},
                   "аправленияинформатика"},
        FieldsCase{
            "MarkerLineEndingInSpace", "Рекомендуемые направления: ", {"экономика."}, "экономика"},
        FieldsCase{"SingleFullStopStays", "Рекомендуемые направления: ", {"."}, "."},
        FieldsCase{"FirstMarkerCounts", "направления: а направления: б.", {}, "а направления: б"},
        // Without any full stop the text is kept as it stands, nothing removed.
        FieldsCase{"NoFullStopAnywhere",
                   "Рекомендуемые направления: спорт,",
                   {"туризм,", "", "", "", "", "педагогика"},
                   "спорт,туризм,педагогика"},
        FieldsCase{"NoFullStopAndNothingElse", "Рекомендуемые направления: ", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
