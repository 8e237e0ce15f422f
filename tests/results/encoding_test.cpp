// The encoding of a result file, decided per file before reading: the rule on its own,
// then the reader on files saved again as an editor saves them, and on broken ones.

#include "results/encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "results/result_reader.h"
#include "test_support.h"
#include "tests/support/reencoded_text.h"

namespace verdaxo {
namespace {

using test::SavedAs;
using testing::Deliveries;
using testing::fixture;
using testing::Reading;
using testing::readRecorded;
using testing::sampleDeliveries;
using testing::SampleLines;
using testing::sampleWith;

struct ChoiceCase {
    const char* name;
    std::string bytes;
    bool wholeFile;
    ResultEncoding encoding;
    std::size_t markLength;
};
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

const ChoiceCase kChoiceCases[] = {
    {"Empty", "", true, ResultEncoding::windows1251, 0},
    {"AsciiOnly", "Test 1.\r\n15\r\n", true, ResultEncoding::windows1251, 0},
    {"Utf8Mark", "\xEF\xBB\xBFTest", true, ResultEncoding::utf8, 3},
    // The mark decides whatever follows.
    {"Utf8MarkBeforeWindows1251", "\xEF\xBB\xBF\xD2\xE5\xF1\xF2", true, ResultEncoding::utf8, 3},
    {"Utf16LeMark", std::string("\xFF\xFET\0", 4), true, ResultEncoding::utf16le, 2},
    {"Utf16BeMark", std::string("\xFE\xFF\0T", 4), true, ResultEncoding::utf16be, 2},
    {"Utf16MarkAlone", "\xFF\xFE", true, ResultEncoding::utf16le, 2},
    // "яю" in Windows-1251 are the bytes of the mark: a file would have to begin so.
    {"Windows1251BeginningWithTheMarkBytes", "\xFF\xFE\xEC", true, ResultEncoding::utf16le, 2},
    {"Utf8Russian",
     "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82"
     "1.",
     true, ResultEncoding::utf8, 0},
    {"Utf8ThreeAndFourBytes", "\xE2\x84\x96 \xF0\x9F\x98\x80", true, ResultEncoding::utf8, 0},
    {"Windows1251Marker",
     "\xD2\xE5\xF1\xF2"
     "1.",
     true, ResultEncoding::windows1251, 0},
    // An upper-case letter and ё: valid UTF-8, the most Windows-1251 ever is ("Пё").
    {"Windows1251TwoLettersAreValidUtf8", "\xCF\xB8", true, ResultEncoding::utf8, 0},
    {"Windows1251ThreeLettersAreNot", "\xCF\xB8\xF2", true, ResultEncoding::windows1251, 0},
    {"Utf8ThenOneWindows1251Letter", "\xD0\xA2\xD0\xB5 \xE0", true, ResultEncoding::windows1251, 0},
    {"OverlongSlash", "\xD0\xA2\xC0\xAF", true, ResultEncoding::windows1251, 0},
    {"EncodedSurrogate", "\xD0\xA2\xED\xA0\x80", true, ResultEncoding::windows1251, 0},
    {"AboveTheLastCharacter", "\xD0\xA2\xF4\x90\x80\x80", true, ResultEncoding::windows1251, 0},
    {"StrayContinuationByte", "\xD0\xA2\xA2", true, ResultEncoding::windows1251, 0},
    {"SequenceCutAtTheEndOfTheFile", "\xD0\xA2\xD0", true, ResultEncoding::windows1251, 0},
    // Of a longer file the rest of the sequence lies beyond the bytes looked at.
    {"SequenceCutByTheEndOfTheLookAhead", "\xD0\xA2\xE2\x84", false, ResultEncoding::utf8, 0},
    {"MalformedBeforeTheEndOfTheLookAhead", "\xD0\xA2\xE2\x84 ", false, ResultEncoding::windows1251,
     0},
    // Cut off, yet no sequence begins so: an overlong form, a surrogate, past U+10FFFF.
    {"CutOverlongBeginning", "\xD0\xA2\xE0\x80", false, ResultEncoding::windows1251, 0},
    {"CutSurrogateBeginning", "\xD0\xA2\xED\xA0", false, ResultEncoding::windows1251, 0},
    {"CutBeginningPastTheLastCharacter", "\xD0\xA2\xF4\x90", false, ResultEncoding::windows1251, 0},
    {"CutLeadOfFourBytes", "\xD0\xA2\xF0", false, ResultEncoding::utf8, 0},
    {"CutLeadThatLeadsNothing", "\xD0\xA2\xC1", false, ResultEncoding::windows1251, 0},
};

class EncodingChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EncodingChoiceTest, FollowsTheRule) {
    const EncodingChoice choice = chooseEncoding(GetParam().bytes, GetParam().wholeFile);
    EXPECT_EQ(choice.encoding, GetParam().encoding);
    EXPECT_EQ(choice.markLength, GetParam().markLength);
}

INSTANTIATE_TEST_SUITE_P(Bytes, EncodingChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every Windows-1251 file the tree holds stays Windows-1251, whole and line by line the
// Russian text stops being UTF-8 long before a file ends.
TEST(EncodingChoice, EveryWindows1251FileOfTheTreeStaysWindows1251) {
    int files = 0;
    for (const char* folder : {"examples", "tests/fixtures", "tests/cli/fixtures",
                               "tests/hostile/fixtures/result_reader"}) {
        for (const auto& entry : std::filesystem::directory_iterator(testing::sourcePath(folder))) {
            if (entry.path().extension() != ".txt") continue;
            ++files;
            SCOPED_TRACE(entry.path().filename().string());
            const std::string bytes = testing::readBytes(entry.path());
            EXPECT_EQ(chooseEncoding(bytes, true).encoding, ResultEncoding::windows1251);
        }
    }
    EXPECT_GE(files, 20);
}

const SavedAs kEveryForm[] = {SavedAs::windows1251, SavedAs::utf8, SavedAs::utf8WithMark,
                              SavedAs::utf16le, SavedAs::utf16be};

// One reading of `bytes` in each way the reader takes them; all must agree.
std::vector<std::pair<std::string, Reading>> readEveryWay(const std::string& bytes) {
    std::vector<std::pair<std::string, Reading>> readings;
    readings.emplace_back("memory", readRecorded(std::string_view(bytes)));
    std::istringstream stream(bytes);
    readings.emplace_back("stream", readRecorded(static_cast<std::istream&>(stream)));
    for (const std::size_t chunk : {1, 2, 3, 7, 4093}) {
        testing::ChunkedSource source(bytes, chunk);
        readings.emplace_back("chunks of " + std::to_string(chunk),
                              readRecorded(static_cast<ByteSource&>(source)));
    }
    return readings;
}

class SavedAgainTest : public ::testing::TestWithParam<SavedAs> {};

// The fixtures show the line rules (lone carriage returns, one inside a marker; no final
// line break) and the failures; saved again, each reads as its Windows-1251 original.
TEST_P(SavedAgainTest, EveryFixtureReadsAsItsWindows1251Original) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing::sourcePath("tests/fixtures"))) {
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string original = testing::readBytes(entry.path());
        const Reading expected = readRecorded(std::string_view(original));
        for (const auto& [way, reading] : readEveryWay(test::savedAgain(original, GetParam()))) {
            EXPECT_EQ(reading.deliveries, expected.deliveries) << way;
            EXPECT_EQ(reading.failure, expected.failure) << way;
        }
    }
    EXPECT_GE(files, 6);
}

TEST_P(SavedAgainTest, SampleGivesItsThirteenValues) {
    for (const auto& [way, reading] :
         readEveryWay(test::savedAgain(fixture("sample.txt"), GetParam()))) {
        EXPECT_EQ(reading.deliveries, sampleDeliveries()) << way;
        EXPECT_EQ(reading.failure, "") << way;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SavedAgainTest, ::testing::ValuesIn(kEveryForm),
                         [](const auto& info) { return std::string(test::formName(info.param)); });

// Files in UTF-16 or UTF-8 with what only they can hold, or broken.
struct UnicodeCase {
    const char* name;
    std::string bytes;
    Deliveries deliveries;
    std::string failure;
};
void PrintTo(const UnicodeCase& c, std::ostream* out) { *out << c.name; }

const std::string kBrokenUtf16 = "Файл результатов в кодировке UTF-16 повреждён: ";

std::string utf16le(const std::string& utf8) {
    return "\xFF\xFE" + test::utf16Bytes(test::fromWellFormedUtf8(utf8), false);
}
std::string utf16be(const std::string& utf8) {
    return "\xFE\xFF" + test::utf16Bytes(test::fromWellFormedUtf8(utf8), true);
}

// A high surrogate (U+D800) and a low one (U+DC00), each alone, written as UTF-8 would
// if it could: the test's own encoder turns them into one unpaired unit each.
const std::string kLoneHigh = "\xED\xA0\x80";
const std::string kLoneLow = "\xED\xB0\x80";

// A line the reader passes over, long enough that what follows it lies past the
// encoding's look-ahead.
const std::string kLongLine(kEncodingLookAhead, 'x');

std::vector<UnicodeCase> unicodeCases() {
    return {
        {"Utf16CharacterBeyondTheBmpInTheFirstName",
         utf16le(SampleLines().set(5, "анна\xF0\x9F\x98\x80").utf8Bytes()),
         sampleWith({{3, "Анна\xF0\x9F\x98\x80"}}), ""},
        {"Utf16LeOddByteCount",
         utf16le(SampleLines().utf8Bytes()) + "x",
         {},
         kBrokenUtf16 + "в нём нечётное число байтов"},
        {"Utf16LeLoneLowSurrogateOnLine5",
         utf16le(SampleLines().set(5, "ан" + kLoneLow + "на").utf8Bytes()),
         {},
         kBrokenUtf16 + "в строке 5 непарный суррогат"},
        {"Utf16BeHighSurrogateEndingLine4",
         utf16be(SampleLines().set(4, "пРИМЕРОВА" + kLoneHigh).utf8Bytes()),
         {},
         kBrokenUtf16 + "в строке 4 непарный суррогат"},
        {"Utf16HighSurrogateAtTheEndOfTheFile",
         utf16le(SampleLines().utf8Bytes() + kLoneHigh),
         {},
         kBrokenUtf16 + "в строке 41 непарный суррогат"},
        // Past the look-ahead a fault is met when the reading gets there: here the search
        // for "Тест1.", after the five columns of the head.
        {"Utf16FaultPastTheLookAheadAfterTheHead",
         utf16le(
             SampleLines().insertBefore(10, kLongLine).set(11, kLoneLow + "Тест1.").utf8Bytes()),
         sampleWith({}, 5), kBrokenUtf16 + "в строке 11 непарный суррогат"},
        // ... and a fault below every line the reader takes (the 6th after the
        // recommendations' marker line, line 45) is never met.
        {"Utf16FaultBelowTheLinesReadGoesUnmet",
         utf16le(SampleLines().utf8Bytes() + "41\r\n42\r\n43\r\n44\r\n45\r\n" + kLongLine) + "x",
         sampleDeliveries(), ""},
        // ... even when the text after the lines read is converted with them.
        {"Utf16FaultPastTheLookAheadBelowTheLinesReadGoesUnmet",
         utf16le(SampleLines().insertBefore(10, kLongLine).utf8Bytes() +
                 "41\r\n42\r\n43\r\n44\r\n45\r\n" + kLoneLow + "\r\n"),
         sampleDeliveries(), ""},
        {"Utf8WithMarkAndAWindows1251Word",
         "\xEF\xBB\xBF" + SampleLines().set(9, "\xE8\xED\xF4").utf8Bytes(),
         sampleWith({{5, "\uFFFD\uFFFD\uFFFD"}}), ""},
        // The carriage return ends the sequence begun before it, as in the text it would.
        {"Utf8CarriageReturnInsideASequence",
         "\xEF\xBB\xBF" + SampleLines().set(9, "инф\xD0\r\xBEрматика").utf8Bytes(),
         sampleWith({{5, "инф\uFFFD\uFFFDрматика"}}), ""},
        {"Utf8CarriageReturnsInsideAMarker", SampleLines().set(10, "Те\rст\r1.").utf8Bytes(),
         sampleDeliveries(), ""},
        // A line longer than the pieces a search takes: a marker split between two
        // pieces is found, one broken by a carriage return inside a sequence is not.
        {"Utf8MarkerAcrossThePiecesOfALongLine",
         SampleLines().set(10, kLongLine.substr(1) + "Тест1.").utf8Bytes(), sampleDeliveries(), ""},
        {"Utf8CarriageReturnBreakingAMarkerOfALongLine",
         SampleLines().set(10, kLongLine.substr(1) + "\xD0\r\xA2ест1.").utf8Bytes(),
         sampleWith({}, 5), "В файле результатов не найден раздел «Тест1.»"},
        {"Utf8DirectionsAcrossThePiecesOfALongLine",
         SampleLines()
             .set(39, kLongLine.substr(1) + "направления: инфор\rматика, экономика,")
             .utf8Bytes(),
         sampleDeliveries(), ""},
        // The first bytes decide: a stray byte far below keeps the file UTF-8 ...
        {"Utf8WithAStrayBytePastTheLookAhead", SampleLines().utf8Bytes() + kLongLine + "\xFF",
         sampleDeliveries(), ""},
    };
}

class UnicodeFileTest : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(UnicodeFileTest, ReadsAsTheRulesSayEveryWay) {
    for (const auto& [way, reading] : readEveryWay(GetParam().bytes)) {
        EXPECT_EQ(reading.deliveries, GetParam().deliveries) << way;
        EXPECT_EQ(reading.failure, GetParam().failure) << way;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnicodeFileTest, ::testing::ValuesIn(unicodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ... while one stray byte among the first bytes makes it Windows-1251: the head reads
// as the garbage it then is, and no marker is found.
TEST(UnicodeFile, Utf8WithAStrayByteOnLine2IsWindows1251) {
    for (const auto& [way, reading] : readEveryWay(SampleLines().set(2, "\xFF").utf8Bytes())) {
        ASSERT_EQ(reading.deliveries.size(), 5u) << way;
        EXPECT_EQ(reading.deliveries[0].second, "9Р‘") << way;  // "9Б" as UTF-8 bytes
        EXPECT_EQ(reading.failure, "В файле результатов не найден раздел «Тест1.»") << way;
    }
}

}  // namespace
}  // namespace verdaxo
