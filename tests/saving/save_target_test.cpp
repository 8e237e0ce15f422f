// Where a saved workbook goes: names that are never replaced, even when a file turns
// up under the name while the workbook is written; the partial workbook's names; every
// way of taking a free name; and the temporary file an interrupt handler can remove.

#include "saving/save_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "office/xlsx/xlsx_file_office.h"
#include "saving/pending_files.h"
#include "saving/unique_placement.h"
#include "summary/summary_sheet.h"
#include "tests/support/scratch_folder.h"

namespace verdaxo {
namespace {

namespace fs = std::filesystem;

using test::contents;
using test::ScratchFolder;
using test::writeFile;

bool isZip(const std::string& path) { return contents(path).rfind("PK\x03\x04", 0) == 0; }

// Starts a summary; `meanwhile` runs while it is being written; then it is saved.
std::optional<std::string> saveWith(
    XlsxFileOffice& office, Completeness completeness,
    const std::function<void()>& meanwhile = [] {}) {
    SummarySheet sheet(office);
    sheet.startSheet(u"Итоги");
    sheet.writeDataCell(5, 1, u"9А");
    meanwhile();
    if (completeness == Completeness::Complete) sheet.writeFooter(6);
    return office.finishWorkbook(completeness);
}

TEST(NewFileTarget, AFileThatTurnsUpUnderTheNameIsNeverReplaced) {
    ScratchFolder folder;
    const std::string name = folder / "9А 2026-12-20 14-05.xlsx";
    XlsxFileOffice office([&] { return name; }, SavePolicy::NewFile);
    const auto saved = saveWith(office, Completeness::Complete, [&] {
        writeFile(name, "another program's file");
        writeFile(folder / "9А 2026-12-20 14-05 (2).xlsx", "and another");
    });
    EXPECT_EQ(saved, folder / "9А 2026-12-20 14-05 (3).xlsx");
    EXPECT_EQ(contents(name), "another program's file");
    EXPECT_EQ(contents(folder / "9А 2026-12-20 14-05 (2).xlsx"), "and another");
    EXPECT_TRUE(isZip(*saved));
    EXPECT_EQ(folder.names().size(), 3u) << "no temporary file left";
}

TEST(NewFileTarget, ANumberedNameCountsOn) {
    ScratchFolder folder;
    const std::string name = folder / "Сводка (2).xlsx";
    XlsxFileOffice office([&] { return name; }, SavePolicy::NewFile);
    EXPECT_EQ(saveWith(office, Completeness::Complete, [&] { writeFile(name, "x"); }),
              folder / "Сводка (3).xlsx");
}

TEST(NewFileTarget, APartialWorkbookSaysSoInItsName) {
    ScratchFolder folder;
    XlsxFileOffice office([&] { return folder / "9А.xlsx"; }, SavePolicy::NewFile);
    EXPECT_EQ(saveWith(office, Completeness::Partial), folder / "9А (неполная).xlsx");
    XlsxFileOffice again([&] { return folder / "9А.xlsx"; }, SavePolicy::NewFile);
    EXPECT_EQ(saveWith(again, Completeness::Partial), folder / "9А (неполная) (2).xlsx");
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"9А (неполная).xlsx", "9А (неполная) (2).xlsx"}));
}

TEST(ReplacingTarget, APartialWorkbookTakesTheNameOnlyWhileItIsFree) {
    ScratchFolder folder;
    const std::string target = folder / "out.xlsx";
    {
        XlsxFileOffice office([&] { return target; });
        // Another program puts a file there while the run goes on: it is kept too.
        EXPECT_EQ(saveWith(office, Completeness::Partial, [&] { writeFile(target, "good"); }),
                  folder / "out (неполная).xlsx");
    }
    EXPECT_EQ(contents(target), "good");
    XlsxFileOffice office([&] { return target; });
    EXPECT_EQ(saveWith(office, Completeness::Complete), target);
    EXPECT_TRUE(isZip(target));
}

TEST(UniqueNames, NumbersAndMarksFitTheFileSystemWithoutCuttingACharacter) {
    EXPECT_EQ(numberedName("a.xlsx", 1), "a.xlsx");
    EXPECT_EQ(numberedName("a.xlsx", 2), "a (2).xlsx");
    EXPECT_EQ(numberedName("a (4).xlsx", 3), "a (6).xlsx");
    EXPECT_EQ(numberedName("a (0).xlsx", 2), "a (0) (2).xlsx");
    EXPECT_EQ(numberedName("a (1).xlsx", 2), "a (1) (2).xlsx");
    EXPECT_EQ(numberedName("README", 2), "README (2)");
    EXPECT_EQ(numberedName(".hidden", 2), ".hidden (2)");
    EXPECT_EQ(partialName("Итоги.xlsx"), "Итоги (неполная).xlsx");
    EXPECT_EQ(partialName("a.b.xlsx"), "a.b (неполная).xlsx");

    std::string longest;
    for (int i = 0; i < 120; ++i) longest += "Ж";  // 240 bytes
    for (const std::string& name :
         {numberedName(longest + ".xlsx", 12), partialName(longest + ".xlsx"),
          numberedName(partialName(longest + ".xlsx"), 9999)}) {
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_EQ(fromUtf8(name).find(u'\uFFFD'), Text::npos) << name;
        EXPECT_TRUE(name.ends_with(".xlsx")) << name;
    }
}

class Placing : public ::testing::TestWithParam<PlacementMethod> {};

TEST_P(Placing, NeverReplacesAndTakesTheNextNumber) {
    ScratchFolder folder;
    writeFile(folder / "new", "workbook");
    writeFile(folder / "x.xlsx", "first");
    writeFile(folder / "x (2).xlsx", "second");
    const Placement placed = placeWithoutReplacing(
        folder / "new", folder.path(), [](int n) { return numberedName("x.xlsx", n); }, GetParam());
    EXPECT_EQ(placed.error.code(), 0);
    EXPECT_EQ(placed.path, folder / "x (3).xlsx");
    EXPECT_EQ(contents(folder / "x (3).xlsx"), "workbook");
    EXPECT_EQ(contents(folder / "x.xlsx"), "first");
    EXPECT_EQ(contents(folder / "x (2).xlsx"), "second");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"x.xlsx", "x (2).xlsx", "x (3).xlsx"}));
}

TEST_P(Placing, AMissingFileIsAnError) {
    ScratchFolder folder;
    const Placement placed = placeWithoutReplacing(
        folder / "gone", folder.path(), [](int n) { return numberedName("x.xlsx", n); },
        GetParam());
    EXPECT_EQ(placed.error.code(), ENOENT);
    EXPECT_EQ(placed.path, "");
    EXPECT_TRUE(folder.names().empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, Placing,
                         ::testing::Values(PlacementMethod::Best, PlacementMethod::RenameNoReplace,
                                           PlacementMethod::LinkAndUnlink,
                                           PlacementMethod::ReserveAndRename),
                         [](const auto& info) {
                             switch (info.param) {
                                 case PlacementMethod::Best:
                                     return "Best";
                                 case PlacementMethod::RenameNoReplace:
                                     return "RenameNoReplace";
                                 case PlacementMethod::LinkAndUnlink:
                                     return "LinkAndUnlink";
                                 case PlacementMethod::ReserveAndRename:
                                     return "ReserveAndRename";
                             }
                             return "?";
                         });

TEST(PendingFiles, TheTemporaryFileIsWhereAnInterruptCanRemoveIt) {
    ScratchFolder folder;
    writeFile(folder / "out.xlsx", "earlier");
    {
        SaveTarget target(folder / "out.xlsx", SavePolicy::ReplaceWhenComplete);
        ASSERT_TRUE(fs::exists(target.temporaryPath()));
        EXPECT_EQ(removePendingFiles(), 1);  // what the signal handler does
        EXPECT_FALSE(fs::exists(target.temporaryPath()));
    }
    EXPECT_EQ(removePendingFiles(), 0) << "released with its target";
    EXPECT_EQ(folder.names(), std::set<std::string>{"out.xlsx"});
    EXPECT_EQ(contents(folder / "out.xlsx"), "earlier");
}

TEST(PendingFiles, ACommittedFileIsNoLongerPending) {
    ScratchFolder folder;
    XlsxFileOffice office([&] { return folder / "out.xlsx"; });
    saveWith(office, Completeness::Complete);
    EXPECT_EQ(removePendingFiles(), 0);
    EXPECT_TRUE(isZip(folder / "out.xlsx"));
}

TEST(ReplacingTarget, TheTemporaryFileOfAnExistingFileIsPrivateMeanwhile) {
    ScratchFolder folder;
    writeFile(folder / "out.xlsx", "earlier");
    fs::permissions(folder / "out.xlsx", fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read);
    SaveTarget target(folder / "out.xlsx", SavePolicy::ReplaceWhenComplete);
    struct stat status {};
    ASSERT_EQ(::stat(target.temporaryPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace verdaxo
