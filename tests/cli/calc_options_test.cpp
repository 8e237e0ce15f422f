// --calc and --connect: the live document instead of an .xlsx file, on Linux; on
// Windows, which has no LibreOffice plugin, left out of the usage and refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace verdaxo {
namespace {

using Arguments = std::vector<std::string>;

// With --calc the parser asks for no output path, so `output` stays empty, and `connect` tests
// false until a connection is given.
TEST(CalcOptions, CalcTakesThePlaceOfOutput) {
    const CliOptions plain = parseCliArguments({"--calc", "--folder", "class"}, CliSystem::Linux);
    EXPECT_TRUE(plain.calc);
    EXPECT_EQ(plain.output, "");
    EXPECT_FALSE(plain.connect);

    // The value of --connect contains "=" itself, so only the first equals sign may separate
    // option from value: "--connect=pipe,name=office" must give "pipe,name=office" whole.
    const CliOptions connected = parseCliArguments(
        {"--title", "Итоги", "--calc", "--connect=pipe,name=office", "a.txt"}, CliSystem::Linux);
    EXPECT_TRUE(connected.calc);
    EXPECT_EQ(connected.connect, "pipe,name=office");
    EXPECT_EQ(connected.files, Arguments{"a.txt"});

    // After "--" it is a file name like any other.
    const CliOptions file = parseCliArguments({"--output", "o.xlsx", "--", "--calc"});
    EXPECT_FALSE(file.calc);
    EXPECT_EQ(file.files, Arguments{"--calc"});
}

// The tail of the refusal, after the option's name. It starts with a space because it is appended
// directly to that name.
constexpr char kRefused[] =
    " в Windows не действует: LibreOffice отсюда не заполняется. Чтобы заполнить книгу Excel у "
    "вас на глазах, укажите --excel; чтобы сохранить файл .xlsx, укажите --output";

TEST(CalcOptions, OnWindowsAreRefusedPointingToExcel) {
    // The expected name is the first refused option in the order typed, without its "=value" part.
    // In the second case --excel passes on Windows, so --connect is the one named; in the third
    // --connect stands before --calc.
    const std::vector<std::pair<Arguments, std::string>> cases = {
        {{"--calc", "--folder", "class"}, "--calc"},
        {{"--excel", "--connect", "pipe,name=x", "a.txt"}, "--connect"},
        {{"--connect=pipe,name=x", "--calc", "a.txt"}, "--connect"},
    };
    for (const auto& [arguments, option] : cases) {
        try {
            parseCliArguments(arguments, CliSystem::Windows);
            ADD_FAILURE() << option << ": accepted";
        } catch (const UsageError& error) {
            // The right side is a std::string, so the texts are compared and not pointers.
            EXPECT_EQ(error.what(), "Параметр " + option + kRefused);
        }
    }
    // A file of that name is still a file.
    EXPECT_EQ(parseCliArguments({"-o", "o.xlsx", "--", "--calc"}, CliSystem::Windows).files,
              Arguments{"--calc"});
}

TEST(CalcOptions, TheUsageOffersThemOnLinuxAlone) {
    // The trailing newline is part of the search, so nothing may follow the folder form on that
    // line.
    const std::string calcLine =
        "  verdaxo-cli [--title ТЕКСТ] --calc [--connect СОЕДИНЕНИЕ] (ФАЙЛ... | --folder ПАПКА)\n";
    for (const std::string& text :
         {usageText(CliSystem::Linux), shortUsageText(CliSystem::Linux)}) {
        EXPECT_NE(text.find(calcLine), std::string::npos) << text;
    }
    EXPECT_NE(usageText(CliSystem::Linux).find("  --connect СОЕДИНЕНИЕ"), std::string::npos);
    EXPECT_NE(usageText(CliSystem::Linux).find("сигналом SIGINT"), std::string::npos);
    for (const std::string& text :
         {usageText(CliSystem::Windows), shortUsageText(CliSystem::Windows)}) {
        EXPECT_EQ(text.find("--calc"), std::string::npos) << text;
        EXPECT_EQ(text.find("--connect"), std::string::npos) << text;
        EXPECT_EQ(text.find("LibreOffice"), std::string::npos) << text;
        // This line must be present, so an empty text cannot pass on the strength of the absences
        // above.
        EXPECT_NE(text.find("  verdaxo-cli [--title ТЕКСТ] --excel (ФАЙЛ... | --folder ПАПКА)\n"),
                  std::string::npos)
            << text;
    }
    EXPECT_EQ(usageText(CliSystem::Windows).find("SIGINT"), std::string::npos);
    // The newline inside the phrase pins where the usage text wraps; rewrapping that paragraph
    // means changing this string.
    EXPECT_NE(usageText(CliSystem::Windows).find("130 - работа прервана\nклавишами Ctrl+C"),
              std::string::npos);
}

}  // namespace
}  // namespace verdaxo
