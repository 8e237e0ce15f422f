// --excel: a new workbook of the user's Excel instead of an .xlsx file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace verdaxo {
namespace {

using Arguments = std::vector<std::string>;

// As with --calc, no --output is needed and its field stays empty; the two live targets have
// separate flags, and one must not set the other.
TEST(ExcelOptions, ExcelTakesThePlaceOfOutput) {
    const CliOptions folder = parseCliArguments({"--excel", "--folder", "class"});
    EXPECT_TRUE(folder.excel);
    EXPECT_FALSE(folder.calc);
    EXPECT_EQ(folder.output, "");

    const CliOptions files = parseCliArguments({"--title", "Итоги", "--excel", "a.txt", "b.txt"});
    EXPECT_TRUE(files.excel);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(files.files, (Arguments{"a.txt", "b.txt"}));

    // After "--" it is a file name like any other.
    const CliOptions file = parseCliArguments({"--output", "o.xlsx", "--", "--excel"});
    EXPECT_FALSE(file.excel);
    EXPECT_EQ(file.files, Arguments{"--excel"});
}

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Misuse {
    const char* name;
    Arguments arguments;
    std::string reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the raw
// bytes of the struct.
void PrintTo(const Misuse& misuse, std::ostream* out) { *out << misuse.name; }

class ExcelMisuses : public ::testing::TestWithParam<Misuse> {};

// Each case runs as a test of its own, so it can be run alone by its name.
TEST_P(ExcelMisuses, AreUsageErrors) {
    try {
        parseCliArguments(GetParam().arguments);
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.what(), GetParam().reason);
    }
}

// With --connect the reason is the missing --calc, not a clash with --excel. The lambda at the end
// names the tests, which would otherwise be numbered.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExcelMisuses,
    ::testing::Values(
        Misuse{"with_output",
               {"--excel", "--output", "o.xlsx", "a.txt"},
               "Параметры --excel и --output исключают друг друга"},
        Misuse{"with_calc",
               {"--excel", "--calc", "a.txt"},
               "Параметры --excel и --calc исключают друг друга"},
        Misuse{"with_connect",
               {"--excel", "--connect", "pipe,name=x", "a.txt"},
               "Параметр --connect действует только вместе с --calc"},
        Misuse{"without_files", {"--excel"}, "Не указаны файлы результатов или папка (--folder)"}),
    [](const ::testing::TestParamInfo<Misuse>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
