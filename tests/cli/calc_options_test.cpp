// --calc and --connect: the live document instead of an .xlsx file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace verdaxo {
namespace {

using Arguments = std::vector<std::string>;

// Naming --calc is enough of a destination, so no --output is needed and its field stays empty.
// Without --connect that option stays unset rather than becoming an empty text.
TEST(CalcOptions, CalcTakesThePlaceOfOutput) {
    const CliOptions plain = parseCliArguments({"--calc", "--folder", "class"});
    EXPECT_TRUE(plain.calc);
    EXPECT_EQ(plain.output, "");
    EXPECT_FALSE(plain.connect);

    // The value of --connect holds an equals sign of its own, so only the first one may part name
    // from value: "--connect=pipe,name=office" must arrive as "pipe,name=office".
    const CliOptions connected =
        parseCliArguments({"--title", "Итоги", "--calc", "--connect=pipe,name=office", "a.txt"});
    EXPECT_TRUE(connected.calc);
    EXPECT_EQ(connected.connect, "pipe,name=office");
    EXPECT_EQ(connected.files, Arguments{"a.txt"});

    // After "--" it is a file name like any other.
    const CliOptions file = parseCliArguments({"--output", "o.xlsx", "--", "--calc"});
    EXPECT_FALSE(file.calc);
    EXPECT_EQ(file.files, Arguments{"--calc"});
}

TEST(CalcOptions, MisusesAreUsageErrors) {
    struct Case {
        Arguments arguments;
        std::string reason;
    };
    // The fourth case lacks files as well as the value of --connect; the missing value is the one
    // that must be reported.
    const std::vector<Case> cases = {
        {{"--calc", "--output", "o.xlsx", "a.txt"},
         "Параметры --calc и --output исключают друг друга"},
        {{"--output", "o.xlsx", "--connect", "pipe,name=x", "a.txt"},
         "Параметр --connect действует только вместе с --calc"},
        {{"--calc", "--connect=", "a.txt"}, "Не указано соединение (--connect)"},
        {{"--calc", "--connect"}, "Не указано значение параметра --connect"},
        {{"--calc"}, "Не указаны файлы результатов или папка (--folder)"},
    };
    for (const Case& c : cases) {
        try {
            parseCliArguments(c.arguments);
            // Reached only when the parser returns normally; the failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.reason << ": accepted";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), c.reason);
        }
    }
}

}  // namespace
}  // namespace verdaxo
