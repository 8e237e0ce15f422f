// The run's order of phases, its rows and what a failure leaves, over a recording
// office and real result files in a temporary folder.

#include "run/analysis_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/failure.h"
#include "run/io_error.h"
#include "run_fakes.h"
#include "summary/summary_sheet.h"
#include "test_files.h"

namespace verdaxo::test {
namespace {

using Row = std::vector<Text>;

// The thirteen cells, columns 1 to 13, that a file from resultFileBytes() with no overrides must
// produce. The texts are compared exactly, so the uneven spacing in the last one is part of the
// expectation.
const Row kSampleRow = {u"9Б",
                        u"Примерова",
                        u"Анна",
                        u"Сергеевна",
                        u"информатика",
                        u"С",
                        u"с-г",
                        u"62",
                        u"48",
                        u"С",
                        u"70",
                        u"55",
                        u"информатика, экономика,техника"};

// The texts of one data row, columns 1 up to the last one written.
Row rowOf(const RecordingSheet& sheet, int row) {
    Row texts;
    for (int column = 1; column <= 13; ++column) {
        const auto found = sheet.inputs.find({row, column});
        // Stopping at the first gap gives a half-written row its true length: with columns 1 to 5
        // written the result has five texts. A cell written beyond a gap would not show up here.
        if (found == sheet.inputs.end()) break;
        texts.push_back(found->second);
    }
    return texts;
}

// Lists the rows that hold data cells, each once. Only the last number added is compared, so this
// relies on dataCells() going row by row: cells (5,1), (5,2), (6,1) give {5, 6}.
std::vector<int> dataRows(const RecordingSheet& sheet) {
    std::vector<int> rows;
    for (const auto& [at, text] : sheet.dataCells()) {
        if (rows.empty() || rows.back() != at.first) rows.push_back(at.first);
    }
    return rows;
}

// Index 1 is column 2 of the sheet. The other twelve texts stay those of the sample, so a
// comparison also shows that no other cell changed with the surname.
Row sampleRowWith(const std::u16string& surname) {
    Row row = kSampleRow;
    row[1] = surname;
    return row;
}

// The empty title stands for the cancelled prompt. It must not end the run: cell (2, 4) is still
// written, with empty text, and the one file takes row 5, which puts the footer's next row at 6.
TEST(AnalysisRun, PromptComesFirstAndACancelledPromptStillRuns) {
    ScratchFolder folder;
    folder.write("a.txt", resultFileBytes());
    CallLog log;
    FakeSelection window(log, folder.path(), {{"a.txt"}}, u"");
    RecordingOffice office(log);
    SummarySheet sheet(office);

    runAnalysis(window, sheet);

    // An assertion rather than an expectation, because the indexing below would read past the end
    // of a shorter log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "prompt");
    EXPECT_EQ(log[1], "show");
    EXPECT_EQ(log[2], "addWorkbook");
    // The number of entries is asked for once in the whole run, so the list is not measured again
    // between files.
    EXPECT_EQ(std::count(log.begin(), log.end(), "itemCount"), 1);
    EXPECT_EQ(log.back(), "runFinished");
    EXPECT_EQ(office.sheet().inputs.at({2, 4}), u"");
    EXPECT_EQ(rowOf(office.sheet(), 5), kSampleRow);
    EXPECT_EQ(office.sheet().footerNextRow(), 6);
}

// Rows go to the selected entries without gaps. Of five files the second and fourth are selected,
// and they land in rows 5 and 6, not in 6 and 8 as their list positions would give.
TEST(AnalysisRun, OnlySelectedEntriesTakeRowsInListOrder) {
    ScratchFolder folder;
    const std::array<std::string, 5> surnames = {"АНИСИМОВ", "БЕЛОВА", "ВОЛКОВ", "ГРОМОВА",
                                                 "ДЕМИН"};
    std::vector<FakeEntry> entries;
    for (std::size_t i = 0; i < surnames.size(); ++i) {
        const std::string name = std::to_string(i + 1) + ".txt";
        // The surnames are in capitals in the files, while the rows below expect them with only
        // the first letter in upper case, so the run's change of case is checked as well.
        folder.write(name, resultFileBytes({.surname = surnames[i]}));
        entries.push_back({name, i == 1 || i == 3});
    }
    CallLog log;
    FakeSelection window(log, folder.path(), entries, u"9 классы");
    RecordingOffice office(log);
    SummarySheet sheet(office);

    runAnalysis(window, sheet);

    EXPECT_EQ(office.sheet().inputs.at({2, 4}), u"9 классы");
    EXPECT_EQ(dataRows(office.sheet()), (std::vector<int>{5, 6}));
    EXPECT_EQ(rowOf(office.sheet(), 5), sampleRowWith(u"Белова"));
    EXPECT_EQ(rowOf(office.sheet(), 6), sampleRowWith(u"Громова"));
    EXPECT_EQ(office.sheet().footerNextRow(), 7);
    // Progress counts the selected files alone, both in the position and in the total: two of five
    // give 1 of 2, then 2 of 2.
    EXPECT_EQ(window.progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(log.back(), "runFinished");
}

struct ListCase {
    const char* name;
    std::vector<FakeEntry> entries;
};
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

// Runs that have no file to read, either because the list is empty or because no entry is
// selected. Both must still finish normally, with the footer starting at row 5, where the first
// data row would have been.
class NothingSelected : public testing::TestWithParam<ListCase> {};

TEST_P(NothingSelected, WritesTheFooterFromRow5AndCloses) {
    CallLog log;
    // The folder does not exist, so a run that tried to read one of the unselected entries would
    // fail here instead of finishing.
    FakeSelection window(log, "/nonexistent-folder", GetParam().entries);
    RecordingOffice office(log);
    SummarySheet sheet(office);

    runAnalysis(window, sheet);

    EXPECT_TRUE(office.sheet().dataCells().empty());
    EXPECT_EQ(office.sheet().footerNextRow(), 5);
    EXPECT_EQ(log.back(), "runFinished");
}

INSTANTIATE_TEST_SUITE_P(
    AnalysisRun, NothingSelected,
    testing::Values(ListCase{"EmptyList", {}},
                    ListCase{"NoneSelected", {{"a.txt", false}, {"b.txt", false}}}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// The first file is complete, the second breaks at its first score, and the third is good but must
// not be reached. So row 5 is full, row 6 holds five cells and there is no row 7.
TEST(AnalysisRun, AFailureInTheMiddleOfAFileKeepsExactlyTheCellsBeforeIt) {
    ScratchFolder folder;
    folder.write("1.txt", resultFileBytes());
    // The blank after the digits is what makes the conversion fail. The error quotes the text with
    // a blank on both sides, so the value is not trimmed before it is converted.
    folder.write("2.txt", resultFileBytes({.surname = "БЕЛОВА", .firstScore = "15 "}));
    folder.write("3.txt", resultFileBytes());
    CallLog log;
    FakeSelection window(log, folder.path(), {{"1.txt"}, {"2.txt"}, {"3.txt"}});
    RecordingOffice office(log);
    SummarySheet sheet(office);
    // Taken before the run, because the exception leaves runAnalysis while the second file is
    // being processed. An equal count afterwards shows that the file was closed on the way out.
    const int descriptorsBefore = openDescriptorCount();

    try {
        runAnalysis(window, sheet);
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test through the framework.
        FAIL() << "the run went through a file that cannot be read";
    } catch (const IntegerConversionError& failure) {
        EXPECT_STREQ(failure.what(), "' 15 ' is not a valid integer value");
    }

    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(rowOf(office.sheet(), 5), kSampleRow);
    // Columns 1 to 5 come before the Test 1 scores are converted.
    const Row partial = {u"9Б", u"Белова", u"Анна", u"Сергеевна", u"информатика"};
    EXPECT_EQ(rowOf(office.sheet(), 6), partial);
    EXPECT_EQ(dataRows(office.sheet()), (std::vector<int>{5, 6}));
    EXPECT_EQ(office.sheet().widthsSet, 10) << "the starting widths alone: no footer";
    // Under the heading, the sheet says that it is incomplete, and why.
    EXPECT_EQ(office.sheet().inputs.at({3, 4}),
              u"Сводка неполная: построение остановлено на файле «2.txt»: ' 15 ' is not a "
              u"valid integer value.");
    // A failed run must not report its end to the window, unlike the finished runs above, where
    // this is the last line of the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "runFinished"), 0);
}

// One way in which an entry cannot be opened. The maker is a plain function pointer, so the
// lambdas in the table cannot capture; they get the folder as an argument to create what the case
// needs and return the entry's name.
struct OpenFailureCase {
    const char* name;
    std::string (*makeEntry)(const ScratchFolder&);  // returns the entry text
    int code;
    const char* message;
};

void PrintTo(const OpenFailureCase& c, std::ostream* out) { *out << c.name; }

class OpenFailure : public testing::TestWithParam<OpenFailureCase> {};

// The bad entry stands between two uses of a good file. The first must keep its row 5, and the
// last must not get a row, which shows that the run stops and does not skip ahead.
TEST_P(OpenFailure, StopsTheRunAtThatFile) {
    ScratchFolder folder;
    folder.write("1.txt", resultFileBytes());
    const std::string entry = GetParam().makeEntry(folder);
    CallLog log;
    FakeSelection window(log, folder.path(), {{"1.txt"}, {entry}, {"1.txt"}});
    RecordingOffice office(log);
    SummarySheet sheet(office);
    const int descriptorsBefore = openDescriptorCount();

    try {
        runAnalysis(window, sheet);
        FAIL() << "the run went through " << entry;
    } catch (const IoError& failure) {
        EXPECT_EQ(failure.code(), GetParam().code);
        // The system's wording; Windows says below it what it means (windows.*).
        EXPECT_EQ(failure.wording(), GetParam().message);
    }

    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(dataRows(office.sheet()), std::vector<int>{5});
    EXPECT_EQ(office.sheet().widthsSet, 10);
    // The note names the entry as it stands in the list, without the folder, and adds a full stop
    // to the error's wording. The cell is converted to UTF-8 because the entry is a byte string.
    EXPECT_EQ(toUtf8(office.sheet().inputs.at({3, 4})),
              "Сводка неполная: построение остановлено на файле «" + entry +
                  "»: " + GetParam().message + ".");
    EXPECT_EQ(std::count(log.begin(), log.end(), "runFinished"), 0);
}

// ENOENT has two wordings: "File not found" when only the file is absent, and "Invalid filename"
// when the folder on the way to it is absent too. Codes without a wording of their own appear as a
// number, such as 21 for EISDIR.
INSTANTIATE_TEST_SUITE_P(
    AnalysisRun, OpenFailure,
    testing::Values(OpenFailureCase{"DeletedFile",
                                    [](const ScratchFolder&) { return std::string("gone.txt"); },
                                    ENOENT, "File not found"},
                    OpenFailureCase{"MissingFolder",
                                    [](const ScratchFolder&) { return std::string("gone/x.txt"); },
                                    ENOENT, "Invalid filename"},
                    OpenFailureCase{"Folder",
                                    [](const ScratchFolder& f) {
                                        f.makeFolder("dir.txt");
                                        return std::string("dir.txt");
                                    },
                                    EISDIR, "I/O error 21"},
                    OpenFailureCase{"FifoWithoutWriter",
                                    [](const ScratchFolder& f) {
                                        // An ordinary blocking open for reading waits on a FIFO
                                        // until a writer appears. The run has to end with an error
                                        // here, or the test would hang.
                                        f.makeFifo("pipe.txt");
                                        return std::string("pipe.txt");
                                    },
                                    ENXIO, "I/O error 6"},
                    OpenFailureCase{"DanglingLink",
                                    [](const ScratchFolder& f) {
                                        // The link itself exists but its target does not, so this
                                        // must be reported just like a deleted file.
                                        f.makeSymlink("nowhere.txt", "link.txt");
                                        return std::string("link.txt");
                                    },
                                    ENOENT, "File not found"}),
    [](const testing::TestParamInfo<OpenFailureCase>& info) { return info.param.name; });

// The path is the folder, one "/" and the entry, whatever the two contain. "/" with "a.txt" gives
// "//a.txt", an empty entry leaves "/home/", and an entry that is already absolute is appended
// like the others.
TEST(AnalysisRun, PathsJoinFolderAndEntryWithoutAnyTest) {
    struct Case {
        std::string folder, entry, path;
    };
    const std::vector<Case> cases = {
        {"/", "a.txt", "//a.txt"},         {"/home/class", "a.txt", "/home/class/a.txt"},
        {".", "sub/a.txt", "./sub/a.txt"}, {".", "/abs/a.txt", ".//abs/a.txt"},
        {"/home", "", "/home/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resultFilePath(c.folder, c.entry), c.path) << c.folder << " + " << c.entry;
    }
}

// Both entries lead to the same file, and each still gets a row of its own: a file listed twice is
// not merged.
TEST(AnalysisRun, DoubledSeparatorsAndAbsoluteEntriesOpen) {
    ScratchFolder folder;
    const std::string absolute = folder.write("a.txt", resultFileBytes());
    CallLog log;
    // A folder text ending in "/" gives "folder//a.txt", as the root does.
    FakeSelection window(log, folder.path() + "/", {{"a.txt"}, {absolute}});
    RecordingOffice office(log);
    SummarySheet sheet(office);

    runAnalysis(window, sheet);

    EXPECT_EQ(rowOf(office.sheet(), 5), kSampleRow);
    EXPECT_EQ(rowOf(office.sheet(), 6), kSampleRow);
    EXPECT_EQ(office.sheet().footerNextRow(), 7);
}

// Rows 5 to 32766 hold 32762 files. The list has one more than that, and its row would be 32767.
TEST(AnalysisRun, AFileBeyondTheLastRowFailsBeforeAnythingIsWrittenForIt) {
    ScratchFolder folder;
    const std::string path = folder.write("a.txt", resultFileBytes());
    CallLog log;
    // The missing file last: the row limit must be reported before the file is opened.
    std::vector<FakeEntry> entries(kMaxResultFiles, FakeEntry{path});
    entries.push_back({folder.path() + "/missing.txt"});
    FakeSelection window(log, folder.path(), entries);
    RecordingOffice office(log);
    // With 13 cells for each of 32762 rows there would be over 425,000 texts. The checks below use
    // the last row, the progress and the widths instead.
    office.keepInputs = false;
    SummarySheet sheet(office);

    try {
        runAnalysis(window, sheet);
        FAIL() << "a row past 32766 was used";
    } catch (const IoError&) {
        FAIL() << "the extra file was opened";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(),
                     "Слишком много выбранных файлов: в сводку помещается не более 32762 файлов");
    }

    EXPECT_EQ(office.sheet().lastInputRow, 32766);
    // The total includes the file that does not fit, and the last progress reported is that of the
    // last file that did.
    EXPECT_EQ(window.progress.back(), std::make_pair(kMaxResultFiles, kMaxResultFiles + 1));
    EXPECT_EQ(office.sheet().widthsSet, 10);
}

}  // namespace
}  // namespace verdaxo::test
