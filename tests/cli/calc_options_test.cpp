// --calc and --connect: the live document instead of an .xlsx file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace verdaxo {
namespace {

using Arguments = std::vector<std::string>;

TEST(CalcOptions, CalcTakesThePlaceOfOutput) {
    const CliOptions plain = parseCliArguments({"--calc", "--folder", "class"});
    EXPECT_TRUE(plain.calc);
    EXPECT_EQ(plain.output, "");
    EXPECT_FALSE(plain.connect);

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

}  // namespace
}  // namespace verdaxo
