// verdaxo-cli as a user runs it: the real executable on fixture files and on the
// examples, with the workbook it writes read back by openpyxl (read_xlsx.py). Files that
// cannot be opened and saves that fail are the hostile harness's
// (tests/hostile/hostile_cli_test.py), which checks them more closely.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The paths come from macros the build defines. Where a suffix is added, the macro is first made a
// std::string, since two string literals cannot be joined with +.
const std::string kCli = VERDAXO_CLI_PATH;
const std::string kPython = VERDAXO_PYTHON;
const std::string kReader = std::string(VERDAXO_SOURCE_DIR) + "/tests/cli/read_xlsx.py";
const std::string kFixtures = std::string(VERDAXO_SOURCE_DIR) + "/tests/cli/fixtures";
const std::string kExamples = std::string(VERDAXO_SOURCE_DIR) + "/examples";

std::string fixture(const std::string& name) { return kFixtures + "/" + name; }

using verdaxo::test::Finished;
using verdaxo::test::ScratchFolder;

// Runs a program with its output in files in the scratch folder, in `folder` if given.
Finished runProgram(const std::vector<std::string>& argv, const std::string& scratch,
                    const std::optional<std::string>& folder = std::nullopt) {
    verdaxo::test::RunSettings settings;
    settings.folder = folder;
    settings.outputFolder = scratch;
    return verdaxo::test::runProgram(argv, settings);
}

// Puts the executable in front as argv[0], so a test lists only what a user would type. The
// captured output lands in the scratch folder too, so tests of --folder point it at a subfolder or
// at another folder, where those files cannot be taken for input.
Finished runCli(const std::vector<std::string>& arguments, const ScratchFolder& scratch,
                const std::optional<std::string>& folder = std::nullopt) {
    std::vector<std::string> argv = {kCli};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, scratch.path(), folder);
}

// One cell as the reader prints it, all three parts as text. For a formula `value` is the formula
// with its leading "=".
struct Cell {
    std::string kind;  // "n", "s" or "f"
    std::string value;
    // The result stored beside a formula, such as "62" or "#DIV/0!".
    std::string cached;
};

// A sparse picture of the workbook: only cells the reader printed are present. Keys are (row,
// column), both counted from 1, and std::pair orders them by row first, which `lastRow` and `row`
// rely on.
struct Workbook {
    int sheets = 0;
    std::map<std::pair<int, int>, Cell> cells;

    // A missing cell and a cell with empty text both give an empty string here; use `cell` where
    // the difference matters.
    std::string at(int row, int column) const {
        const auto found = cells.find({row, column});
        return found == cells.end() ? std::string() : found->second.value;
    }
    // The pointer leads into the map, so it is good only while this Workbook lives. A missing cell
    // gives nullptr.
    const Cell* cell(int row, int column) const {
        const auto found = cells.find({row, column});
        return found == cells.end() ? nullptr : &found->second;
    }
    // The greatest key is in the last used row because rows are compared before columns; 0 means
    // no cells at all.
    int lastRow() const { return cells.empty() ? 0 : cells.rbegin()->first.first; }
    // The columns of a row that hold anything, in order.
    std::vector<std::string> row(int number) const {
        // Gaps leave no placeholder: cells in columns 1 and 3 give two values. Comparing the
        // result with a list checks the values and their order, not their column numbers.
        std::vector<std::string> values;
        for (const auto& [at, cell] : cells) {
            if (at.first == number) values.push_back(cell.value);
        }
        return values;
    }
};

// Undoes the reader's escapes in a single pass from left to right: backslash-t becomes a tab,
// backslash-n a line break, and a backslash before any other character yields that character. A
// doubled backslash followed by t therefore gives a backslash and a t, not a tab. A lone backslash
// at the end is kept.
std::string unescape(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            plain += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Runs the Python reader and parses its tab-separated lines. A failed run or an odd line is
// recorded as a test failure but does not stop the parsing, because gtest's ASSERT macros cannot
// be used in a function that returns a value; the caller then gets whatever was read.
Workbook readWorkbook(const std::string& path, const ScratchFolder& scratch) {
    const Finished read = runProgram({kPython, kReader, path}, scratch.path());
    EXPECT_EQ(read.exitCode, 0) << read.err;
    Workbook workbook;
    std::istringstream lines(read.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splitting comes before unescaping, so a tab inside a cell's text, still escaped here, is
        // not taken for a separator. What follows the last tab is added after the loop, even when
        // empty, so a cell without a cached result still has five fields.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(unescape(line.substr(start, tab - start)));
        }
        fields.push_back(unescape(line.substr(start)));
        // Two shapes are accepted: "sheets" with a count, and row, column, kind, value, cached.
        // The number of fields tells them apart.
        if (fields.size() == 2 && fields[0] == "sheets") {
            workbook.sheets = std::stoi(fields[1]);
        } else if (fields.size() == 5) {
            workbook.cells[{std::stoi(fields[0]), std::stoi(fields[1])}] = {fields[2], fields[3],
                                                                            fields[4]};
        } else {
            ADD_FAILURE() << "unreadable line from the workbook reader: " << line;
        }
    }
    return workbook;
}

using Values = std::vector<std::string>;

// The row expected for pupil-1.txt, one value per column from 1 to 13. Scores are in columns 8, 9,
// 11 and 12, written as text because the reader prints text. The averages checked in the first
// test below are worked out from these numbers, so both must change together.
const Values kPupil1 = {"9А",
                        "Иванов",
                        "Петр",
                        "Иванович",
                        "информатика",
                        "С",
                        "с-г",
                        "60",
                        "40",
                        "С",
                        "72",
                        "50",
                        "информатика, экономика,техника"};
const Values kPupil2 = {"9А",
                        "Петрова",
                        "Мария",
                        "Сергеевна",
                        "медицина",
                        "С",
                        "с-г",
                        "70",
                        "50",
                        "С",
                        "80",
                        "65",
                        "информатика, экономика,техника"};
const Values kPupil3 = {"9Б",
                        "Сидоров",
                        "Олег",
                        "Павлович",
                        "техника",
                        "С",
                        "с-г",
                        "56",
                        "45",
                        "С",
                        "61",
                        "44",
                        "информатика, экономика,техника"};

// The footer's captions, found at their rows for nextRow.
void expectFooterAt(const Workbook& workbook, int nextRow) {
    EXPECT_EQ(workbook.at(nextRow + 2, 1), "Средние значения:");
    // The four score columns: H, I, K and L.
    for (int column : {8, 9, 11, 12}) {
        const Cell* average = workbook.cell(nextRow + 2, column);
        // A missing cell ends this helper only; the calling test goes on.
        ASSERT_NE(average, nullptr) << "column " << column;
        EXPECT_EQ(average->kind, "f");
        // The average of the data rows, 5 to nextRow - 1 (4 to 5 when there are none).
        const std::string letter(1, static_cast<char>('A' + column - 1));
        // With nextRow 8 the range is H5:H7, with nextRow 6 it is H5:H5. With nextRow 5 there is
        // no data and the range is H4:H5, the caption and an empty cell.
        const int first = nextRow > 5 ? 5 : 4;
        const int last = nextRow > 5 ? nextRow - 1 : 5;
        EXPECT_EQ(average->value, "=AVERAGE(" + letter + std::to_string(first) + ":" + letter +
                                      std::to_string(last) + ")");
    }
    EXPECT_EQ(workbook.at(nextRow + 4, 1), "Принятые сокращения:");
    EXPECT_EQ(workbook.at(nextRow + 19, 3), "Артистический");
    // The last abbreviation is also the last used row: for nextRow 8 that is row 27, and anything
    // written below it fails here.
    EXPECT_EQ(workbook.lastRow(), nextRow + 19);
}

// The files are given as 2, 1, 3, so a program that sorted them by name would put the wrong pupil
// in row 5.
TEST(CliEndToEnd, BuildsTheSummaryOfTheGivenFilesInTheirOrder) {
    ScratchFolder scratch;
    const std::string output = scratch / "summary.xlsx";

    const Finished run =
        runCli({"--title", "Итоги 9 классов", "--output", output, fixture("pupil-2.txt"),
                fixture("pupil-1.txt"), fixture("pupil-3.txt")},
               scratch);

    // Fatal on purpose of order: without a successful run there may be no workbook to read back.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const Workbook workbook = readWorkbook(output, scratch);
    EXPECT_EQ(workbook.sheets, 2);  // the summary and its statistics
    EXPECT_EQ(workbook.at(2, 4), "Итоги 9 классов");
    EXPECT_EQ(workbook.at(4, 1), "Класс");
    EXPECT_EQ(workbook.at(4, 13), "Рек. области");
    EXPECT_EQ(workbook.row(5), kPupil2);
    EXPECT_EQ(workbook.row(6), kPupil1);
    EXPECT_EQ(workbook.row(7), kPupil3);
    // `row` compares text alone, so a score stored as a string would pass above; the kinds are
    // checked here, a number for a score and a string for a surname.
    EXPECT_EQ(workbook.cell(5, 8)->kind, "n");
    EXPECT_EQ(workbook.cell(5, 2)->kind, "s");
    // Three pupils fill rows 5 to 7, so the next free row is 8 and the averages stand in row 10,
    // where their cached results are read below.
    expectFooterAt(workbook, 8);
    // (70 + 60 + 56) / 3, (50 + 40 + 45) / 3, (80 + 72 + 61) / 3, (65 + 50 + 44) / 3
    EXPECT_EQ(workbook.cell(10, 8)->cached, "62");
    EXPECT_EQ(workbook.cell(10, 9)->cached, "45");
    EXPECT_EQ(workbook.cell(10, 11)->cached, "71");
    EXPECT_EQ(workbook.cell(10, 12)->cached, "53");
}

TEST(CliEndToEnd, RelativeFilesAreTakenFromTheWorkingFolder) {
    ScratchFolder scratch;
    const std::string output = scratch / "summary.xlsx";

    // The name has no folder, so it is found only if the program resolves it against its working
    // folder, here the fixtures.
    const Finished run = runCli({"--output", output, "pupil-3.txt"}, scratch, kFixtures);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Workbook workbook = readWorkbook(output, scratch);
    // `cell` is used and not `at`, so even a cell with empty text would fail.
    EXPECT_EQ(workbook.cell(2, 4), nullptr) << "no title, no heading text";
    EXPECT_EQ(workbook.row(5), kPupil3);
    expectFooterAt(workbook, 6);
}

TEST(CliEndToEnd, AFolderGivesItsResultFilesInAlphabeticalOrder) {
    ScratchFolder scratch;
    const std::string folder = scratch / "class";
    // A folder whose name ends in .txt: it must be passed over, since only files count as results.
    fs::create_directories(folder + "/sub.txt");
    fs::copy_file(fixture("pupil-1.txt"), folder + "/b.txt");
    // The upper-case extension must be recognised as well. The copies are made in the order b, A,
    // c, so rows in order of creation would start with pupil 1 and not with pupil 2.
    fs::copy_file(fixture("pupil-2.txt"), folder + "/A.TXT");
    fs::copy_file(fixture("pupil-3.txt"), folder + "/c.Txt");
    // The hidden file and the .doc file both hold a score that stops a run, so reading either one
    // would turn the exit code into 1.
    fs::copy_file(fixture("score-with-trailing-space.txt"), folder + "/.hidden.txt");
    fs::copy_file(fixture("score-with-trailing-space.txt"), folder + "/notes.doc");
    const std::string output = scratch / "summary.xlsx";

    const Finished run = runCli({"--output", output, "--folder", folder + "/"}, scratch);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Workbook workbook = readWorkbook(output, scratch);
    EXPECT_EQ(workbook.row(5), kPupil2);
    EXPECT_EQ(workbook.row(6), kPupil1);
    EXPECT_EQ(workbook.row(7), kPupil3);
    expectFooterAt(workbook, 8);
}

TEST(CliEndToEnd, AnEmptyFolderGivesTheFooterFromRow5) {
    ScratchFolder scratch;
    fs::create_directory(scratch / "empty");
    const std::string output = scratch / "summary.xlsx";

    const Finished run =
        runCli({"--title", "Пусто", "--output", output, "--folder", scratch / "empty"}, scratch);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Workbook workbook = readWorkbook(output, scratch);
    EXPECT_EQ(workbook.at(2, 4), "Пусто");
    EXPECT_TRUE(workbook.row(5).empty());
    expectFooterAt(workbook, 5);
    // The averages are in row 7, two below nextRow 5, and their range H4:H5 holds no number, so
    // AVERAGE divides by zero.
    EXPECT_EQ(workbook.cell(7, 8)->cached, "#DIV/0!");
}

TEST(CliEndToEnd, TheExamplesMakeOneRowEach) {
    std::vector<std::string> files;
    std::error_code missing;
    // With an error code passed, a missing folder gives an empty iteration and no exception, and
    // the test is then skipped.
    for (const auto& entry : fs::directory_iterator(kExamples, missing)) {
        std::string name = entry.path().filename().string();
        std::string lower = name;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which the bytes of a Cyrillic name can be where char is signed.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Repeats the choice the program makes for --folder: regular files, not hidden, .txt in
        // any letter case. If that rule changes, this count must follow it or the rows below will
        // not match.
        if (entry.is_regular_file() && name[0] != '.' && lower.ends_with(".txt")) {
            files.push_back(name);
        }
    }
    if (files.empty()) GTEST_SKIP() << "examples/ holds no result files";
    ScratchFolder scratch;
    const std::string output = scratch / "examples.xlsx";

    const Finished run =
        runCli({"--title", "Примеры", "--output", output, "--folder", "."}, scratch, kExamples);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Workbook workbook = readWorkbook(output, scratch);
    // Four files, for example, fill rows 5 to 8 and make nextRow 9.
    const int nextRow = 5 + static_cast<int>(files.size());
    for (int row = 5; row < nextRow; ++row) {
        // `row` skips missing cells, so a size of 13 means that many cells are present in the row.
        EXPECT_EQ(workbook.row(row).size(), 13u) << "row " << row;
        EXPECT_NE(workbook.at(row, 2), "") << "row " << row;
    }
    expectFooterAt(workbook, nextRow);
}

TEST(CliEndToEnd, AFailureInTheThirdFileKeepsWhatWasWritten) {
    ScratchFolder scratch;
    const std::string output = scratch / "summary.xlsx";
    const std::string failing = fixture("score-with-trailing-space.txt");

    const Finished run = runCli({"--output", output, fixture("pupil-1.txt"), fixture("pupil-2.txt"),
                                 failing, fixture("pupil-3.txt")},
                                scratch);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The whole error output is compared, so the order is fixed too: the cause, the file at fault,
    // then where the partial summary was saved.
    EXPECT_EQ(run.err,
              "verdaxo-cli: ' 15 ' is not a valid integer value.\n"
              "verdaxo-cli: Файл с ошибкой: " +
                  failing + "\nverdaxo-cli: Неполная сводка сохранена в файле «" + output + "».\n");
    const Workbook workbook = readWorkbook(output, scratch);
    EXPECT_EQ(workbook.row(5), kPupil1);
    EXPECT_EQ(workbook.row(6), kPupil2);
    // The failing pupil's first five cells were written before the bad score was reached, and they
    // stay in the workbook.
    EXPECT_EQ(workbook.row(7), (Values{"9Б", "Кузнецова", "Ольга", "Игоревна", "право"}));
    // Below it, no footer: the line that the summary is incomplete, naming the file.
    EXPECT_EQ(workbook.row(8), (Values{"Сводка неполная: построение остановлено на файле «" +
                                       failing + "»: ' 15 ' is not a valid integer value."}));
    EXPECT_EQ(workbook.lastRow(), 8) << "nothing after the failing step, no footer";
}

TEST(CliEndToEnd, FilesThatCannotBeOpenedStopTheRunWithTheSystemMessage) {
    // `folderLine` is an extra line of the error output with its own line break, or empty when
    // none is expected.
    struct Case {
        std::string entry;
        std::string message;
        std::string folderLine;
    };
    ScratchFolder scratch;
    fs::create_directory(scratch / "folder.txt");
    // The first two entries differ in what is missing: the file alone, or the folder it should be
    // in. The system message differs accordingly.
    const Case cases[] = {
        {scratch / "deleted.txt", "File not found.", ""},
        {scratch / "gone/deleted.txt", "Invalid filename.", ""},
        // A folder given as a file: what reads a folder is said too.
        {scratch / "folder.txt", "I/O error 21.",
         "verdaxo-cli: «" + scratch / "folder.txt" +
             "» — это папка; файлы папки читает ключ -f (--folder).\n"},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case has its own output name, so a workbook left by an earlier case cannot be read
        // as this one's.
        const std::string output = scratch / ("summary-" + std::to_string(++number) + ".xlsx");
        const Finished run = runCli({"--output", output, fixture("pupil-1.txt"), c.entry}, scratch);

        EXPECT_EQ(run.exitCode, 1) << c.entry;
        EXPECT_EQ(run.err, "verdaxo-cli: " + c.message +
                               "\nverdaxo-cli: Файл с ошибкой: " + c.entry + "\n" + c.folderLine +
                               "verdaxo-cli: Неполная сводка сохранена в файле «" + output +
                               "».\n");
        const Workbook workbook = readWorkbook(output, scratch);
        EXPECT_EQ(workbook.row(5), kPupil1);
        // Pupil 1 is in row 5 and the file that would not open would have had row 6, so the notice
        // is in row 7. In the test above, too, it stands one row below the failing file's.
        EXPECT_EQ(workbook.at(7, 1), "Сводка неполная: построение остановлено на файле «" +
                                         c.entry + "»: " + c.message)
            << c.entry;
        EXPECT_EQ(workbook.lastRow(), 7) << c.entry;
    }
}

TEST(CliEndToEnd, AFolderThatCannotBeReadWritesNoWorkbook) {
    ScratchFolder scratch;
    const std::string output = scratch / "summary.xlsx";

    const Finished run = runCli({"--output", output, "--folder", scratch / "gone"}, scratch);

    EXPECT_EQ(run.exitCode, 1);
    // The / operator binds tighter than +, so the scratch path is joined first and then put into
    // the message.
    EXPECT_EQ(run.err, "verdaxo-cli: Не удалось прочитать папку «" + scratch / "gone" +
                           "»: Invalid filename.\n");
    // Unlike a failure in a single file, an unreadable folder leaves no partial summary behind.
    EXPECT_FALSE(fs::exists(output));
}

TEST(CliEndToEnd, TheTitleIsWrittenByTheHeadingRule) {
    std::string longest;
    // This letter takes two bytes in UTF-8, so the title is 255 characters but 510 bytes: the
    // limit counts characters. The usage test below has 256 characters refused.
    for (int i = 0; i < 255; ++i) longest += "ж";
    struct Case {
        std::string title;
        std::optional<std::string> heading;  // nothing: D2 holds no text
    };
    // An opening brace keeps the title out of the heading, whether or not it is closed. The byte
    // FF cannot occur in UTF-8, and EF BF BD is the encoding of the replacement character U+FFFD.
    const Case cases[] = {
        {"{шаблон}", std::nullopt},
        {"9 классы {черновик", std::nullopt},
        {"", std::nullopt},
        {"Bad \xFF bytes", "Bad \xEF\xBF\xBD bytes"},  // shown with a replacement character
        {longest, longest},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        // The same path serves every case, so from the second one on the run also has to replace
        // an existing workbook.
        const std::string output = scratch / "summary.xlsx";
        const Finished run =
            runCli({"--title", c.title, "--output", output, fixture("pupil-1.txt")}, scratch);

        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Workbook workbook = readWorkbook(output, scratch);
        if (c.heading) {
            EXPECT_EQ(workbook.at(2, 4), *c.heading);
        } else {
            EXPECT_EQ(workbook.at(2, 4), "") << c.title;
        }
        EXPECT_EQ(workbook.row(5), kPupil1);
    }
}

TEST(CliEndToEnd, UsageErrorsExitWith2AndWriteNothing) {
    ScratchFolder scratch;
    const std::string output = scratch / "summary.xlsx";
    // In order: nothing at all, no input, no output, a folder together with files, an unknown
    // option, an option without its value, and a title one character over the limit.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--output", output},
        {fixture("pupil-1.txt")},
        {"--output", output, "--folder", kFixtures, fixture("pupil-1.txt")},
        {"--output", output, "--bogus", fixture("pupil-1.txt")},
        {"--output", output, fixture("pupil-1.txt"), "--title"},
        {"--title", std::string(256, 'x'), "--output", output, fixture("pupil-1.txt")},
    };
    for (const auto& arguments : cases) {
        const Finished run = runCli(arguments, scratch);

        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "");
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the prefix.
        EXPECT_EQ(run.err.rfind("verdaxo-cli: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Использование:"), std::string::npos) << run.err;
        // One output path is enough for all cases, since none of them may create it.
        EXPECT_FALSE(fs::exists(output));
    }
}

#ifdef _WIN32
// The expected answer to whether --excel appears in the help, so a single comparison covers both
// systems.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

TEST(CliEndToEnd, HelpPrintsTheUsage) {
    ScratchFolder scratch;
    const Finished run = runCli({"--help"}, scratch);

    EXPECT_EQ(run.exitCode, 0);
    // Help that was asked for goes to standard output with exit code 0, while the usage shown
    // after a mistake goes to standard error with code 2.
    EXPECT_EQ(run.out.rfind("Использование:", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--folder ПАПКА"), std::string::npos);
    EXPECT_NE(run.out.find("«Статистика»"), std::string::npos) << "the second sheet is told";
    // Only the offices that can be filled here are offered.
    EXPECT_EQ(run.out.find("--excel") != std::string::npos, kWindows) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
