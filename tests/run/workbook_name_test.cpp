// The name a run's workbook is saved under: one rule for every front, the characters
// the system refuses in a name replaced as that system requires.

#include "run/workbook_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace verdaxo {
namespace {

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

const std::string kStamp = "2026-12-20 14-05";
const std::string kTail = " 2026-12-20 14-05.xlsx";

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

struct NameCase {
    const char* name;
    Text heading;
    std::vector<std::string> taken;
    std::string expected;
    // Where Windows refuses more than POSIX: the name there; empty when the same.
    std::string onWindows;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class FileName : public testing::TestWithParam<NameCase> {};

TEST_P(FileName, FollowsTheRule) {
    const NameCase& c = GetParam();
    const std::set<std::string> used(c.taken.begin(), c.taken.end());
    const std::string name = workbookFileName(
        c.heading, kStamp,
        [&used](const std::string& candidate) { return used.count(candidate) > 0; });
    EXPECT_LE(name.size(), kMaxWorkbookNameBytes);
    EXPECT_EQ(name, kOnWindows && !c.onWindows.empty() ? c.onWindows : c.expected);
}

const std::string kSmile = "\xF0\x9F\x98\x80";

INSTANTIATE_TEST_SUITE_P(
    WorkbookName, FileName,
    testing::Values(
        NameCase{"Heading", u"9А класс", {}, "9А класс" + kTail, {}},
        NameCase{"Empty", u"", {}, "Сводка" + kTail, {}},
        NameCase{"BraceFirst", u"{9А", {}, "Сводка" + kTail, {}},
        NameCase{"BraceInside", u"9{А", {}, "Сводка" + kTail, {}},
        NameCase{"BraceLast", u"9А{", {}, "Сводка" + kTail, {}},
        NameCase{"SlashAndControls", Text(u"a/b\tc\u007fd\0e", 9), {}, "a_b_c_d_e" + kTail, {}},
        // Kept on POSIX, where they may stand in a name; "_" where Windows refuses them.
        NameCase{"WindowsRefused",
                 u"9А: итог \"весна\"? <1\\2> | *",
                 {},
                 "9А: итог \"весна\"? <1\\2> | *" + kTail,
                 "9А_ итог _весна__ _1_2_ _ _" + kTail},
        // The name goes on after the heading: a dot ending it is no dot ending the name.
        NameCase{"TrailingDot", u"Итог.", {}, "Итог." + kTail, {}},
        NameCase{"LeadingDots", u"..скрытый", {}, "скрытый" + kTail, {}},
        NameCase{"OnlyDotsAndBlanks", u" . . ", {}, "Сводка" + kTail, {}},
        NameCase{"OuterBlanks", u"  9А  ", {}, "9А" + kTail, {}},
        NameCase{"TakenTwice",
                 u"9А",
                 {"9А" + kTail, "9А 2026-12-20 14-05 (2).xlsx"},
                 "9А 2026-12-20 14-05 (3).xlsx",
                 {}},
        // 22 bytes of tail leave 233 for the heading: 116 two-byte letters.
        NameCase{"LongCyrillic", Text(255, u'Ж'), {}, repeated("Ж", 116) + kTail, {}},
        NameCase{"LongCyrillicTaken",
                 Text(255, u'Ж'),
                 {repeated("Ж", 116) + kTail},
                 repeated("Ж", 114) + " 2026-12-20 14-05 (2).xlsx",
                 {}},
        // Four-byte characters are cut whole: 1 + 58 * 4 = 233.
        NameCase{"SurrogatePairs",
                 u"x" + fromUtf8(repeated(kSmile, 100)),
                 {},
                 "x" + repeated(kSmile, 58) + kTail,
                 {}}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(WorkbookPath, JoinsTheFolderAndTheNameInTheSystemsForm) {
    const std::string path =
        newWorkbookPath(kOnWindows ? "C:\\Документы" : "/home/u/Документы", u"9А", kStamp);
    EXPECT_EQ(path, kOnWindows ? "C:\\Документы\\9А" + kTail : "/home/u/Документы/9А" + kTail);
}

}  // namespace
}  // namespace verdaxo
