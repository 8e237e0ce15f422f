/*
 * Checks how a list of command-line arguments becomes a CliOptions, or a UsageError with an exact
 * reason. Two table-driven tests cover accepted lines: one compares the fields of ordinary lines,
 * the other shows when help or version ends the matter. Refused lines are Misuse records, each run
 * as its own parameterised test through UsageErrors. The cases share no state, so a new rule needs
 * only a new row, but a changed message must be changed here to the letter.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdaxo {
namespace {

using Arguments = std::vector<std::string>;

TEST(CliOptions, AcceptsBothFormsOfTheCommandLine) {
    struct Case {
        Arguments arguments;
        // Optional, to tell a title not given from an empty one: "--title=" yields "", a line
        // without the option yields no value.
        std::optional<std::string> title;
        std::string output;
        // Expected without its trailing slashes: "class///" becomes "class", while "//" keeps one
        // slash and stays the root "/".
        std::optional<std::string> folder;
        // In the order given, not sorted: b.txt stays before a.txt.
        Arguments files;
    };
    // An option that needs a value takes the next argument whatever it looks like, so "--title
    // --output --output o.xlsx" has the title "--output". A long option splits at "=", but a short
    // one takes the rest of its argument as it is: "-t=" gives the title "=". After "--"
    // everything is a file name, and a lone "-" is one even without it. The title of 255
    // characters is the longest accepted.
    const std::vector<Case> cases = {
        {{"--output", "o.xlsx", "b.txt", "a.txt"}, {}, "o.xlsx", {}, {"b.txt", "a.txt"}},
        {{"--title", "Итоги", "--output", "o.xlsx", "/abs/a.txt"},
         "Итоги",
         "o.xlsx",
         {},
         {"/abs/a.txt"}},
        {{"--title=", "--output=o.xlsx", "--folder", "class///"}, "", "o.xlsx", "class", {}},
        {{"--folder=//", "--output", "o.xlsx"}, {}, "o.xlsx", "/", {}},
        {{"--output", "o.xlsx", "--", "-a.txt", "--title"},
         {},
         "o.xlsx",
         {},
         {"-a.txt", "--title"}},
        {{"--output", "o.xlsx", "-"}, {}, "o.xlsx", {}, {"-"}},
        {{"--title", "--output", "--output", "o.xlsx", "a.txt"},
         "--output",
         "o.xlsx",
         {},
         {"a.txt"}},
        {{"-t", "Итоги", "-o", "o.xlsx", "-f", "class/"}, "Итоги", "o.xlsx", "class", {}},
        {{"-tИтоги", "-oo.xlsx", "-fclass"}, "Итоги", "o.xlsx", "class", {}},
        {{"-t=", "-o", "-x.xlsx", "a.txt"}, "=", "-x.xlsx", {}, {"a.txt"}},
        {{"--title", std::string(255, 'x'), "--output", "o.xlsx", "a.txt"},
         std::string(255, 'x'),
         "o.xlsx",
         {},
         {"a.txt"}},
    };
    for (const Case& c : cases) {
        const CliOptions options = parseCliArguments(c.arguments);
        EXPECT_FALSE(options.help);
        EXPECT_EQ(options.title, c.title);
        EXPECT_EQ(options.output, c.output);
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.files, c.files);
    }
}

TEST(CliOptions, HelpOrVersionWinsBeforeTheEndOfOptions) {
    struct Case {
        Arguments arguments;
        bool help;
        bool version;
    };
    // The first of the two options decides: "-V -h" sets only version, "-h --version" only help.
    // Mistakes around them are not reported, neither the unknown "--bogus" before "--help" nor the
    // missing value of "--output" after "-V".
    const std::vector<Case> cases = {
        {{"--help"}, true, false},
        {{"-h"}, true, false},
        {{"--bogus", "--help"}, true, false},
        {{"--version"}, false, true},
        {{"-V", "--output"}, false, true},
        {{"-V", "-h"}, false, true},
        {{"-h", "--version"}, true, false},
    };
    for (const Case& c : cases) {
        const CliOptions options = parseCliArguments(c.arguments);
        EXPECT_EQ(options.help, c.help) << testing::PrintToString(c.arguments);
        EXPECT_EQ(options.version, c.version) << testing::PrintToString(c.arguments);
    }
    // Behind "--" these are file names, so the line is an ordinary one that lacks its --output and
    // is refused.
    EXPECT_THROW(parseCliArguments({"--", "--help"}), UsageError);
    EXPECT_THROW(parseCliArguments({"--", "-V"}), UsageError);
}

// Every command line the parser refuses, of the plain form and of the live targets'
// (--calc, --connect, --excel), with the reason it gives.
struct Misuse {
    // Also becomes part of the test's name in GoogleTest, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    Arguments arguments;
    // A std::string, so that EXPECT_EQ with what() compares the characters and not two pointers.
    std::string reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Misuse;
// without it a failure would print the record's raw bytes.
void PrintTo(const Misuse& misuse, std::ostream* out) { *out << misuse.name; }

class UsageErrors : public ::testing::TestWithParam<Misuse> {};

// The rules as Linux has them, where every option works; Windows refuses --calc and
// --connect before these (CalcOptions.OnWindowsAreRefusedPointingToExcel).
TEST_P(UsageErrors, AreRefusedWithTheirReason) {
    // EXPECT_THROW would check only the type; catching the error here lets its text be compared
    // too.
    try {
        parseCliArguments(GetParam().arguments, CliSystem::Linux);
        ADD_FAILURE() << "accepted: " << testing::PrintToString(GetParam().arguments);
    } catch (const UsageError& failure) {
        EXPECT_EQ(failure.what(), GetParam().reason);
    }
}

// One character more than the longest title the first test accepts.
std::string titleOf256() {
    std::string title;
    for (int i = 0; i < 256; ++i) title += "я";  // 256 characters, 512 bytes
    return title;
}

// Rows with several mistakes fix which is reported first: "-x a.txt" also lacks an output, yet the
// unknown option is named. Short forms are reported by their long names ("-o" as --output) and
// count as the same option, so "-t a --title=b" is a repetition. Of the group "-xyz" only "-x" is
// named, and "--verbose=1" is named without its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        Misuse{"nothing", {}, "Не указан файл сводки (--output)"},
        Misuse{"no_output", {"a.txt"}, "Не указан файл сводки (--output)"},
        Misuse{"empty_output", {"--output=", "a.txt"}, "Не указан файл сводки (--output)"},
        Misuse{"no_files",
               {"--output", "o.xlsx"},
               "Не указаны файлы результатов или папка (--folder)"},
        Misuse{"files_and_folder",
               {"--output", "o.xlsx", "--folder", "d", "a.txt"},
               "Укажите либо файлы результатов, либо папку (--folder), но не то и другое"},
        Misuse{"empty_folder",
               {"--output", "o.xlsx", "--folder", ""},
               "Не указано имя папки (--folder)"},
        Misuse{"output_without_value", {"--output"}, "Не указано значение параметра --output"},
        Misuse{
            "title_without_value", {"a.txt", "--title"}, "Не указано значение параметра --title"},
        Misuse{"output_twice",
               {"--output", "o", "--output", "p", "a.txt"},
               "Параметр --output указан дважды"},
        Misuse{"folder_twice",
               {"--folder", "d", "--folder=e", "--output", "o"},
               "Параметр --folder указан дважды"},
        Misuse{"unknown_short", {"-x", "a.txt"}, "Неизвестный параметр: -x"},
        Misuse{"unknown_short_group", {"-xyz", "a.txt"}, "Неизвестный параметр: -x"},
        Misuse{"short_output_without_value", {"-o"}, "Не указано значение параметра --output"},
        Misuse{"title_twice_both_forms",
               {"-t", "a", "--title=b", "-o", "o", "a.txt"},
               "Параметр --title указан дважды"},
        Misuse{
            "unknown_long_with_value", {"--verbose=1", "a.txt"}, "Неизвестный параметр: --verbose"},
        Misuse{"title_of_256",
               {"--title", titleOf256(), "--output", "o.xlsx", "a.txt"},
               "Название сводки длиннее 255 символов"},
        Misuse{"calc_with_output",
               {"--calc", "--output", "o.xlsx", "a.txt"},
               "Параметры --calc и --output исключают друг друга"},
        Misuse{"connect_without_calc",
               {"--output", "o.xlsx", "--connect", "pipe,name=x", "a.txt"},
               "Параметр --connect действует только вместе с --calc"},
        Misuse{"empty_connect",
               {"--calc", "--connect=", "a.txt"},
               "Не указано соединение (--connect)"},
        Misuse{"connect_without_value",
               {"--calc", "--connect"},
               "Не указано значение параметра --connect"},
        Misuse{
            "calc_without_files", {"--calc"}, "Не указаны файлы результатов или папка (--folder)"},
        Misuse{"excel_with_output",
               {"--excel", "--output", "o.xlsx", "a.txt"},
               "Параметры --excel и --output исключают друг друга"},
        Misuse{"excel_with_calc",
               {"--excel", "--calc", "a.txt"},
               "Параметры --excel и --calc исключают друг друга"},
        Misuse{"excel_without_files",
               {"--excel"},
               "Не указаны файлы результатов или папка (--folder)"}),
    [](const ::testing::TestParamInfo<Misuse>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
