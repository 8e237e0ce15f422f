// The example class saved again as editors save it, a folder of each form and one that
// mixes them: every run gives the summary of the Windows-1251 originals, cell for cell
// on every sheet.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "run/analysis_run.h"
#include "run/result_folder.h"
#include "run_fakes.h"
#include "summary/summary_sheet.h"
#include "test_files.h"
#include "tests/support/memory_office.h"
#include "tests/support/reencoded_text.h"

namespace verdaxo::test {
namespace {

// Runs the analysis twice over the same file names, once in the examples folder and once in a
// scratch folder of re-encoded copies, and compares what the two workbooks show. summaryOf makes
// one run on an in-memory office and flattens its workbook into maps that the test can compare. A
// folder case picks the encodings; the list order of the names ties each file to its encoding and
// to its summary row, so both runs must get the same list.
const std::string kExamples = std::string(VERDAXO_SOURCE_DIR) + "/examples";

// What a cell shows and how: its kind, its shown text, bold, its number format.
using ShownCell = std::tuple<MemoryCell::Kind, Text, bool, Text>;
using ShownSheet = std::map<std::pair<int, int>, ShownCell>;

// Every sheet of the run's workbook, by name.
std::map<Text, ShownSheet> summaryOf(const std::string& folder,
                                     const std::vector<std::string>& names) {
    MemoryOffice office;
    CallLog log;
    std::vector<FakeEntry> entries;
    // An entry given only its text stays selected, so every named file takes part in the run.
    for (const std::string& name : names) entries.push_back({name});
    FakeSelection selection(log, folder, entries, u"9А");
    SummarySheet sheet(office);
    runAnalysis(selection, sheet);

    std::map<Text, ShownSheet> sheets;
    const MemoryWorkbook& workbook = office.lastWorkbook();
    for (int index = 0; index < workbook.sheetCount(); ++index) {
        const MemorySheet& shown = workbook.sheet(index);
        // Indexing creates the entry even for a sheet without cells, so the count of sheets stays
        // comparable.
        ShownSheet& cells = sheets[shown.sheetName().value_or(u"")];
        for (const auto& [at, cell] : shown.cells()) {
            // The shown text is compared rather than the cell's own, which for a formula is the
            // formula; the kind still tells a formula from a value.
            cells[at] = {cell.kind, shown.textAt(at.first, at.second), cell.bold,
                         cell.numberFormat};
        }
    }
    return sheets;
}

struct FolderCase {
    const char* name;
    // The form of each file, taken in turn by the files in list order.
    std::vector<SavedAs> forms;
};
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

const FolderCase kFolderCases[] = {
    {"Utf8", {SavedAs::utf8}},
    {"Utf8WithMark", {SavedAs::utf8WithMark}},
    {"Utf16LeWithMark", {SavedAs::utf16le}},
    {"Utf16BeWithMark", {SavedAs::utf16be}},
    {"AllFourMixed",
     {SavedAs::windows1251, SavedAs::utf8, SavedAs::utf8WithMark, SavedAs::utf16le}},
};

class SavedAgainExamples : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SavedAgainExamples, GiveTheSummaryOfTheOriginalsCellForCell) {
    const std::vector<std::string> names = listResultFiles(kExamples);
    // Without a minimum, an empty folder would compare two empty summaries and pass.
    ASSERT_GE(names.size(), 14u);
    const std::map<Text, ShownSheet> expected = summaryOf(kExamples, names);
    ASSERT_EQ(expected.size(), 2u) << "the summary and the statistics";
    const ShownSheet& rows = expected.begin()->second;
    // Pupils start at row 5, so 14 files end at row 18; column 13 is the last one of a row.
    ASSERT_TRUE(rows.contains({4 + static_cast<int>(names.size()), 13})) << "the last pupil's row";

    ScratchFolder folder;
    std::vector<SavedAs> used;
    for (std::size_t index = 0; index < names.size(); ++index) {
        // With four forms, files 0 to 3 take one each and file 4 starts again at the first.
        const SavedAs form = GetParam().forms[index % GetParam().forms.size()];
        folder.write(names[index], savedAgain(contents(joinPath(kExamples, names[index])), form));
        used.push_back(form);
    }
    const std::map<Text, ShownSheet> actual = summaryOf(folder.path(), names);

    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [sheetName, cells] : expected) {
        SCOPED_TRACE(toUtf8(sheetName));
        const ShownSheet& got = actual.at(sheetName);
        for (const auto& [at, cell] : cells) {
            const auto found = got.find(at);
            // Stops the test here, since the lines below dereference the iterator.
            ASSERT_NE(found, got.end()) << "no cell at " << at.first << "," << at.second;
            // In the failure message, row 7 leads to used[2], the form of the third file.
            EXPECT_EQ(found->second, cell)
                << "cell " << at.first << "," << at.second << ": "
                << toUtf8(std::get<1>(found->second)) << " instead of " << toUtf8(std::get<1>(cell))
                << (at.first >= 5 && at.first < 5 + static_cast<int>(used.size())
                        ? std::string(", file saved as ") + formName(used[at.first - 5])
                        : std::string());
        }
        // The loop visits only expected cells; equal sizes rule out extra ones.
        EXPECT_EQ(got.size(), cells.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, SavedAgainExamples, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo::test
