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
    EXPECT_EQ(classes[0].label, ClassAverages::Label::Number);
    EXPECT_EQ(classes[0].text, u"9");
    EXPECT_EQ(classes[0].pupils, 2);
    EXPECT_EQ(classes[0].averages[0], 80.0);  // the text "н/д" is no number
    EXPECT_EQ(classes[1].text, u"9А");
    EXPECT_EQ(classes[1].pupils, 2);
    EXPECT_EQ(classes[1].averages[0], 50.0);
    EXPECT_EQ(classes[2].label, ClassAverages::Label::Empty);
    EXPECT_EQ(classes[3].label, ClassAverages::Label::Number);  // 0 is not "no class"
    EXPECT_EQ(classes[3].pupils, 1);
    EXPECT_FALSE(classes[3].averages[0].has_value());
}

}  // namespace
}  // namespace verdaxo
