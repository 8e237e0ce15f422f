#include "results/result_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/failure.h"
#include "test_support.h"

namespace verdaxo {
namespace {

using testing::Deliveries;
using testing::fixture;
using testing::Reading;
using testing::readRecorded;
using testing::sampleDeliveries;
using testing::SampleLines;
using testing::sampleWith;

const std::string kIntegerFailure = " is not a valid integer value";

std::string missing(const std::string& marker) {
    return "В файле результатов не найден раздел «" + marker + "»";
}

TEST(ResultReader, SampleFileGivesTheThirteenValuesInOrder) {
    const Reading reading = readRecorded(std::string_view(fixture("sample.txt")));
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.deliveries, sampleDeliveries());
}

TEST(ResultReader, PupilResultHoldsEachValueInItsField) {
    const PupilResult result = readPupilResult(fixture("sample.txt"));
    EXPECT_EQ(result.schoolClass, u"9Б");
    EXPECT_EQ(result.surname, u"Примерова");
    EXPECT_EQ(result.firstName, u"Анна");
    EXPECT_EQ(result.patronymic, u"Сергеевна");
    EXPECT_EQ(result.desiredField, u"информатика");
    EXPECT_EQ(result.temperament, u"С");
    EXPECT_EQ(result.personalityType, u"с-г");
    EXPECT_EQ(result.analyticity, u"62");
    EXPECT_EQ(result.creativity, u"48");
    EXPECT_EQ(result.socialOrientation, u"С");
    EXPECT_EQ(result.selfEsteem, u"70");
    EXPECT_EQ(result.selfControl, u"55");
    EXPECT_EQ(result.recommendedFields, u"информатика, экономика,техника");
    EXPECT_THROW(result.column(0), std::out_of_range);
    EXPECT_THROW(result.column(14), std::out_of_range);
}

// Whole files that show one case each; every way of handing over the bytes must give
// the same deliveries and the same failure.
struct FixtureCase {
    const char* file;
    Deliveries deliveries;
    std::string failure;
};
void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.file; }

const FixtureCase kFixtureCases[] = {
    {"sample.txt", sampleDeliveries(), ""},
    // Line 9 is also the Test 1 marker line; the scores come from lines 13 and 15.
    {"marker-on-line-9.txt", sampleWith({{5, "информатика (Тест1.)"}}), ""},
    // The failing score ends the reading after exactly the columns before it.
    {"score-with-trailing-space.txt", sampleWith({}, 5), "' 15 '" + kIntegerFailure},
    {"missing-test5-marker.txt", sampleWith({}, 7), missing("Тест5.")},
    // Seen on the 1st line after "Тест8.", not on the 3rd; its six lines are the 5th to 10th.
    {"directions-on-first-line-after-test8.txt",
     sampleWith({{13, "медицина,биология,химия,фармацевтика"}}), ""},
    // LF alone, lone CRs inside lines (one of them inside a marker), no final line break.
    {"mixed-line-endings.txt", sampleDeliveries(), ""},
};

class FixtureReading : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureReading, FromMemory) {
    const Reading reading = readRecorded(std::string_view(fixture(GetParam().file)));
    EXPECT_EQ(reading.deliveries, GetParam().deliveries);
    EXPECT_EQ(reading.failure, GetParam().failure);
}

TEST_P(FixtureReading, FromStream) {
    std::istringstream stream(fixture(GetParam().file));
    const Reading reading = readRecorded(static_cast<std::istream&>(stream));
    EXPECT_EQ(reading.deliveries, GetParam().deliveries);
    EXPECT_EQ(reading.failure, GetParam().failure);
}

TEST_P(FixtureReading, FromSourceInEverySmallChunkSize) {
    const std::string bytes = fixture(GetParam().file);
    for (const std::size_t chunk : {1, 2, 3, 5, 7, 16}) {
        testing::ChunkedSource source(bytes, chunk);
        const Reading reading = readRecorded(static_cast<ByteSource&>(source));
        EXPECT_EQ(reading.deliveries, GetParam().deliveries) << "chunk " << chunk;
        EXPECT_EQ(reading.failure, GetParam().failure) << "chunk " << chunk;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FixtureReading, ::testing::ValuesIn(kFixtureCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.file)) {
                                 if (c == '.') break;
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The sample with a few lines changed: the marker traps, the line rules and the points
// where a failure stops the reading.
struct EditCase {
    const char* name;
    std::string bytes;
    Deliveries deliveries;
    std::string failure;
};
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class SampleEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(SampleEdit, DeliversWhatTheRulesSay) {
    const Reading reading = readRecorded(std::string_view(GetParam().bytes));
    EXPECT_EQ(reading.deliveries, GetParam().deliveries);
    EXPECT_EQ(reading.failure, GetParam().failure);
}

std::string withoutFinalFeed(const SampleLines& lines) {
    std::string bytes = lines.bytes();
    bytes.pop_back();
    return bytes;
}

std::vector<EditCase> editCases() {
    const std::string head = SampleLines().keepFirst(9).bytes();
    return {
        {"Test10IsNoTest1Marker", SampleLines().insertBefore(10, "Тест10.").bytes(),
         sampleDeliveries(), ""},
        {"LinesBetweenSectionsArePassedOver",
         SampleLines()
             .insertBefore(39, "")
             .insertBefore(39, "Социальная направленность: выраженная")
             .insertBefore(39, "Направления: спорт.")
             .insertBefore(34, "Примечание: Тест7 выполнен полностью.")
             .insertBefore(28, "")
             .insertBefore(25, "-----")
             .insertBefore(22, "")
             .insertBefore(17, "Заключение: сангвиник")
             .insertBefore(10, "")
             .insertBefore(10, "Тест 1.")
             .bytes(),
         sampleDeliveries(), ""},
        // The 5th line after "Тест1." is read for Test 1, so a marker there is not seen.
        {"MarkerAboveTheReadingPointIsNotSeen",
         SampleLines().set(15, "Тесты3,4.").erase(17).bytes(), sampleWith({}, 6),
         missing("Тесты3,4.")},
        // The 6th line after "Тест1." is looked at first.
        {"Tests34MarkerOnSecondScoreLine",
         SampleLines().set(16, "Шкала 2 - 9(пояснение) Тесты3,4.").erase(17).bytes(),
         sampleDeliveries(), ""},
        // The 2nd line after "Тест7." is looked at first; the Test 8 lines are then the
        // ones read next, from the 6th line after "Тест7.": here "Тест8." and the three below.
        {"Test8MarkerOnFirstTest7Line",
         SampleLines().set(30, "Реалистический (20%) Тест8.").set(37, "Уровень (30%)").bytes(),
         sampleWith({{11, ""}, {12, "30"}}), ""},
        {"Test8MarkerOnThirdTest7LineIsNotSeen",
         SampleLines().set(31, "Социальный (35%) Тест8.").bytes(), sampleDeliveries(), ""},
        // The value of column 8 is looked at first for "Тест6.".
        {"Test6MarkerInsideColumn8",
         SampleLines().set(24, "Аналитичность (Тест6.%)").erase(25).bytes(),
         sampleWith({{8, "Тест6."}}), ""},
        {"FirstScoreWithSpacesAfterDash",
         SampleLines().set(14, "Шкала 1 -    15(пояснение)").bytes(), sampleDeliveries(), ""},
        {"SecondScoreNotConvertedForAmbivert",
         SampleLines()
             .set(14, "Шкала 1 - 12(пояснение)")
             .set(16, "Шкала 2 - много(пояснение)")
             .bytes(),
         sampleWith({{6, "А"}}), ""},
        {"SecondScoreFails", SampleLines().set(16, "Шкала 2 -9 (пояснение)").bytes(),
         sampleWith({}, 5), "'9 '" + kIntegerFailure},
        {"Test5PercentWithSpace", SampleLines().set(24, "Аналитичность (62 %)").bytes(),
         sampleWith({{8, "62 "}}), ""},
        {"Test5NumberAndPercentOnly", SampleLines().set(24, "62%").bytes(), sampleDeliveries(), ""},
        {"Test5WithoutPercent", SampleLines().set(24, "Аналитичность (62)").bytes(),
         sampleWith({{8, ""}}), ""},
        {"Test8LinesNeverFail",
         SampleLines().set(36, "Самоуважение: высокое").set(38, "Самоконтроль (средний%)").bytes(),
         sampleWith({{11, ""}, {12, "средний"}}), ""},
        {"Tests34PercentWithSpaceFails",
         SampleLines().set(19, "естественно-научный (30 %)").bytes(), sampleWith({}, 6),
         "'30 '" + kIntegerFailure},
        {"Test7PercentFails", SampleLines().set(31, "Социальный (тридцать%)").bytes(),
         sampleWith({}, 9), "'тридцать'" + kIntegerFailure},
        {"DirectionsWordWithCapitalIsNoMarker",
         SampleLines().set(39, "Рекомендуемые Направления: спорт.").bytes(), sampleWith({}, 12),
         missing("направлени")},
        {"DirectionsFromTailAlone",
         SampleLines().set(39, "Рекомендуемые направления: право, экономика.").bytes(),
         sampleWith({{13, "право, экономика"}}), ""},
        // Lines past the end read as empty: the marker line is the last line of the file.
        {"DirectionsOnLastLine", SampleLines().keepFirst(39).bytes(),
         sampleWith({{13, "информатика, экономика,"}}), ""},
        {"DirectionsMarkerMissing", SampleLines().keepFirst(38).bytes(), sampleWith({}, 12),
         missing("направлени")},
        // A lone CR inside the last line, and one at the very end with no LF after it.
        {"LoneCarriageReturnsInLastLine", withoutFinalFeed(SampleLines().set(40, "тех\rника.")),
         sampleDeliveries(), ""},
        {"NulBytesStayInTheLine", SampleLines().set(7, std::string("9\0Б", 4)).bytes(),
         sampleWith({{1, std::string("9\0Б", 4)}}), ""},
        {"EmptyFile", "", Deliveries{{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}},
         missing("Тест1.")},
        {"HeadOnly", head, sampleWith({}, 5), missing("Тест1.")},
        {"ShortHead", testing::windows1251("a\r\nb\r\nc\r\nd"),
         Deliveries{{1, ""}, {2, "D"}, {3, ""}, {4, ""}, {5, ""}}, missing("Тест1.")},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleEdit, ::testing::ValuesIn(editCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
