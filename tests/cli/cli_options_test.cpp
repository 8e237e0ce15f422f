/*
 * Calls the command line parser directly, with arguments that leave out the program's name, and
 * checks either the options it returns or the text of the UsageError it throws. Each test walks a
 * table of cases, so a new rule usually needs just a new row. Titles and folders are optional
 * values, which keeps "not given" apart from "given but empty". Error texts are compared in full,
 * so a reworded message must be changed here too.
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
        std::optional<std::string> title;
        std::string output;
        std::optional<std::string> folder;
        Arguments files;
    };
    // Slashes at the end of a folder are dropped, "class///" to "class", but "//" keeps one and
    // stays the root. An option that needs a value takes the next argument whatever it looks like,
    // so "--title --output" gives the title "--output". A short option takes the rest of its
    // argument as it is: "-t=" means "=", while "--title=" means an empty title. A lone "-" is a
    // file name.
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

// Help and version are answered even when the rest of the line is wrong, such as an unknown option
// before them or a missing value after. Of the two, the first one given wins and the other stays
// false.
TEST(CliOptions, HelpOrVersionWinsBeforeTheEndOfOptions) {
    struct Case {
        Arguments arguments;
        bool help;
        bool version;
    };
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
    // After "--" both are file names, so these lines fail for want of an --output.
    EXPECT_THROW(parseCliArguments({"--", "--help"}), UsageError);
    EXPECT_THROW(parseCliArguments({"--", "-V"}), UsageError);
}

TEST(CliOptions, RefusesWhatDoesNotFitWithAReason) {
    std::string longTitle;
    for (int i = 0; i < 256; ++i) longTitle += "я";  // 256 characters, 512 bytes
    struct Case {
        Arguments arguments;
        const char* reason;
    };
    // Where a line has several faults, the rows also fix which is reported: an unknown option or a
    // missing value comes before a missing --output, and that before missing files. Messages use
    // the long name even for "-o", and "-xyz" is reported by its first letter only. Short and long
    // forms count as the same option when looking for repeats.
    const std::vector<Case> cases = {
        {{}, "Не указан файл сводки (--output)"},
        {{"a.txt"}, "Не указан файл сводки (--output)"},
        {{"--output=", "a.txt"}, "Не указан файл сводки (--output)"},
        {{"--output", "o.xlsx"}, "Не указаны файлы результатов или папка (--folder)"},
        {{"--output", "o.xlsx", "--folder", "d", "a.txt"},
         "Укажите либо файлы результатов, либо папку (--folder), но не то и другое"},
        {{"--output", "o.xlsx", "--folder", ""}, "Не указано имя папки (--folder)"},
        {{"--output"}, "Не указано значение параметра --output"},
        {{"a.txt", "--title"}, "Не указано значение параметра --title"},
        {{"--output", "o", "--output", "p", "a.txt"}, "Параметр --output указан дважды"},
        {{"--folder", "d", "--folder=e", "--output", "o"}, "Параметр --folder указан дважды"},
        {{"-x", "a.txt"}, "Неизвестный параметр: -x"},
        {{"-xyz", "a.txt"}, "Неизвестный параметр: -x"},
        {{"-o"}, "Не указано значение параметра --output"},
        {{"-t", "a", "--title=b", "-o", "o", "a.txt"}, "Параметр --title указан дважды"},
        {{"--verbose=1", "a.txt"}, "Неизвестный параметр: --verbose"},
        {{"--title", longTitle, "--output", "o.xlsx", "a.txt"},
         "Название сводки длиннее 255 символов"},
    };
    for (const Case& c : cases) {
        try {
            parseCliArguments(c.arguments);
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.arguments);
        } catch (const UsageError& failure) {
            // Both sides are C strings, and EXPECT_EQ would compare their addresses; EXPECT_STREQ
            // compares the text.
            EXPECT_STREQ(failure.what(), c.reason) << testing::PrintToString(c.arguments);
        }
    }
}

}  // namespace
}  // namespace verdaxo
