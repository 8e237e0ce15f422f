#include "summary/class_statistics.h"

#include <gtest/gtest.h>

#include "summary/letter_case.h"

namespace verdaxo {
namespace {

PupilRow pupil(Text classCell, Text temperament, Text desired, Text fields, Text analyticity = {}) {
    PupilRow row;
    row[kClassColumn - 1] = std::move(classCell);
    row[kTemperamentColumn - 1] = std::move(temperament);
    row[kDesiredFieldColumn - 1] = std::move(desired);
    row[kRecommendedFieldsColumn - 1] = std::move(fields);
    row[kAnalyticityColumn - 1] = std::move(analyticity);
    return row;
}

TEST(LetterCase, IgnoresCaseOfEveryAlphabetInUseAndNothingElse) {
    EXPECT_TRUE(equalIgnoringCase(u"ЁЛКА Ӕ Ω Ä Z", u"ёлка ӕ ω ä z"));
    EXPECT_FALSE(equalIgnoringCase(u"ёлка", u"елка"));
    EXPECT_FALSE(equalIgnoringCase(u"Х", u"X"));  // Cyrillic against Latin
    EXPECT_FALSE(equalIgnoringCase(u"Х ", u"Х"));
    EXPECT_EQ(lowerCase(u"×ÞЀЯĀŁŸŽ"), u"×þѐяāłÿž");
}

TEST(SplitFields, TrimsDropsEmptyPiecesAndRepeats) {
    EXPECT_EQ(splitFields(u" Биология ,\tхимия,, \u00A0 ,биология, Химия "),
              (std::vector<Text>{u"Биология", u"химия"}));
    EXPECT_TRUE(splitFields(u"").empty());
    EXPECT_TRUE(splitFields(u" , ").empty());
}

TEST(ClassStatistics, CountsCodesAsAnOfficeComparesCells) {
    ClassStatistics statistics;
    for (const Text temperament : {u"Х", u"х", u"*", u"=Х", u"", u"5", u"Ф"}) {
        statistics.addPupil(pupil(u"9А", temperament, {}, {}));
    }
    const CodeCounts& temperaments = statistics.codeCounts()[0];
    EXPECT_EQ(temperaments.codes, (std::vector<int>{2, 1, 0, 0, 0}));
    EXPECT_EQ(temperaments.other, 3);  // "*", "=Х" and the number 5; the empty cell nowhere
    EXPECT_EQ(statistics.pupils(), 7);
}

TEST(ClassStatistics, RanksFieldsByPupilsThenByFirstAppearance) {
    ClassStatistics statistics;
    statistics.addPupil(pupil({}, {}, u" химия ", u"Право, химия, физика"));
    statistics.addPupil(pupil({}, {}, u"Физика", u"физика, ХИМИЯ, химия"));
    statistics.addPupil(pupil({}, {}, u"Физика", u"Химия, право"));
    const std::vector<FieldCount> fields = statistics.recommendedFields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].field, u"химия");
    EXPECT_EQ(fields[0].pupils, 3);
    EXPECT_EQ(fields[1].field, u"Право");  // 2 pupils each: "Право" came first
    EXPECT_EQ(fields[2].field, u"физика");
    EXPECT_EQ(statistics.desiredAmongRecommended(), 2);  // not the third: not his "Физика"
}

TEST(ClassStatistics, GroupsClassesByTheirTypedValue) {
    ClassStatistics statistics;
    statistics.addPupil(pupil(u"9", {}, {}, {}, u"80"));
    statistics.addPupil(pupil(u"09", {}, {}, {}, u"н/д"));
    statistics.addPupil(pupil(u"9А", {}, {}, {}, u"60"));
    statistics.addPupil(pupil(u"9а", {}, {}, {}, u"40"));
    statistics.addPupil(pupil({}, {}, {}, {}, u"10"));
    statistics.addPupil(pupil(u"0", {}, {}, {}, {}));
    const std::vector<ClassAverages> classes = statistics.classes();
    ASSERT_EQ(classes.size(), 4u);
    EXPECT_EQ(classes[0].label, ClassAverages::Label::Number);  // 0 is not "no class"
    EXPECT_EQ(classes[0].pupils, 1);
    EXPECT_FALSE(classes[0].averages[0].has_value());
    EXPECT_EQ(classes[1].label, ClassAverages::Label::Number);
    EXPECT_EQ(classes[1].text, u"9");
    EXPECT_EQ(classes[1].pupils, 2);
    EXPECT_EQ(classes[1].averages[0], 80.0);  // the text "н/д" is no number
    EXPECT_EQ(classes[2].text, u"9А");
    EXPECT_EQ(classes[2].pupils, 2);
    EXPECT_EQ(classes[2].averages[0], 50.0);
    EXPECT_EQ(classes[3].label, ClassAverages::Label::Empty);
}

// Classes as they come in (one pupil each, the empty text for "no class") and the
// order a person puts them in.
struct ClassOrderCase {
    const char* name;
    std::vector<Text> given;
    std::vector<Text> sorted;
};

void PrintTo(const ClassOrderCase& c, std::ostream* out) { *out << c.name; }

class ClassOrder : public testing::TestWithParam<ClassOrderCase> {};

TEST_P(ClassOrder, SortsClassesAsAPersonDoes) {
    ClassStatistics statistics;
    for (const Text& label : GetParam().given) statistics.addPupil(pupil(label, {}, {}, {}));
    std::vector<Text> shown;
    for (const ClassAverages& c : statistics.classes()) shown.push_back(c.text);
    EXPECT_EQ(shown, GetParam().sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, ClassOrder,
    testing::Values(
        ClassOrderCase{
            "NumberThenLetter", {u"10А", u"9Б", u"10Б", u"9А"}, {u"9А", u"9Б", u"10А", u"10Б"}},
        ClassOrderCase{"LetterCaseIgnored", {u"9в", u"9Б", u"9а"}, {u"9а", u"9Б", u"9в"}},
        ClassOrderCase{"YoRightAfterYe", {u"9Ж", u"9Ё", u"9Е"}, {u"9Е", u"9Ё", u"9Ж"}},
        ClassOrderCase{"BareNumberBeforeItsLetters",
                       {u"11А", u"11", u"2", u"10"},
                       {u"2", u"10", u"11", u"11А"}},
        ClassOrderCase{
            "NumbersInsideByValue", {u"10-11", u"10-2", u"10-1"}, {u"10-1", u"10-2", u"10-11"}},
        ClassOrderCase{"ManyDigitsByValue",
                       {u"100000000000000000001А", u"99999999999999999999А", u"007Б"},
                       {u"007Б", u"99999999999999999999А", u"100000000000000000001А"}},
        ClassOrderCase{"WithoutANumberAfterNumbered",
                       {u"Подготовительный", u"11Б", u"выпуск", u"1А"},
                       {u"1А", u"11Б", u"выпуск", u"Подготовительный"}},
        ClassOrderCase{"WithoutAClassLast", {u"", u"5А", u"-", u"4А"}, {u"4А", u"5А", u"-", u""}},
        ClassOrderCase{"EqualLabelsInOrderOfFirstPupil",
                       {u"9 Б", u"9А", u"9Б", u"09 а"},
                       {u"9А", u"09 а", u"9 Б", u"9Б"}}),
    [](const testing::TestParamInfo<ClassOrderCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace verdaxo
