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

}  // namespace
}  // namespace verdaxo
