// The folder texts the folder list walks and the run takes, and the drive selector's
// captions: pure text, in tables.

#include <gtest/gtest.h>

#include "win32/directory_list.h"
#include "win32/drives.h"
#include "win32/folder_path.h"

namespace verdaxo::win32::test {
namespace {

using Texts = std::vector<std::wstring>;

struct FolderCase {
    const char* name;
    const wchar_t* given;
    const wchar_t* text;
    Texts way;
    const wchar_t* shownName;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class FolderText : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderText, HasItsFormItsWayDownAndItsName) {
    const FolderCase& c = GetParam();
    const std::wstring text = asFolderText(c.given);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(foldersOnTheWay(text), c.way);
    EXPECT_EQ(folderName(text), c.shownName);
}

INSTANTIATE_TEST_SUITE_P(
    Path, FolderText,
    testing::Values(FolderCase{"DriveRoot", L"C:\\", L"C:\\", {L"C:\\"}, L"C:\\"},
                    FolderCase{"BareDrive", L"C:", L"C:\\", {L"C:\\"}, L"C:\\"},
                    FolderCase{"SubFolder",
                               L"C:\\Results\\9A",
                               L"C:\\Results\\9A",
                               {L"C:\\", L"C:\\Results", L"C:\\Results\\9A"},
                               L"9A"},
                    FolderCase{"TrailingBackslash",
                               L"C:\\Results\\",
                               L"C:\\Results",
                               {L"C:\\", L"C:\\Results"},
                               L"Results"},
                    FolderCase{"ForwardSlashes",
                               L"D:/Школа/9А",
                               L"D:\\Школа\\9А",
                               {L"D:\\", L"D:\\Школа", L"D:\\Школа\\9А"},
                               L"9А"},
                    FolderCase{"ShareRoot",
                               L"\\\\server\\share\\",
                               L"\\\\server\\share",
                               {L"\\\\server\\share"},
                               L"\\\\server\\share"},
                    FolderCase{"ShareFolder",
                               L"\\\\server\\share\\9A\\весна",
                               L"\\\\server\\share\\9A\\весна",
                               {L"\\\\server\\share", L"\\\\server\\share\\9A",
                                L"\\\\server\\share\\9A\\весна"},
                               L"весна"},
                    FolderCase{"LongPathPrefix",
                               L"\\\\?\\C:\\Results",
                               L"C:\\Results",
                               {L"C:\\", L"C:\\Results"},
                               L"Results"},
                    FolderCase{"LongSharePrefix",
                               L"\\\\?\\UNC\\server\\share\\x",
                               L"\\\\server\\share\\x",
                               {L"\\\\server\\share", L"\\\\server\\share\\x"},
                               L"x"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(FolderText, AChildOfARootHasOneBackslash) {
    EXPECT_EQ(childFolder(L"C:\\", L"Results"), L"C:\\Results");
    EXPECT_EQ(childFolder(L"C:\\Results", L"9A"), L"C:\\Results\\9A");
    EXPECT_EQ(childFolder(L"\\\\server\\share", L"9A"), L"\\\\server\\share\\9A");
    EXPECT_EQ(driveLetter(L"c:\\x"), L'C');
    EXPECT_EQ(driveLetter(L"\\\\server\\share"), 0);
}

TEST(FolderEntries, AreTheWayDownOpenTheCurrentMarkedAndTheSubFoldersClosedOneLevelDeeper) {
    const std::vector<FolderEntry> shown = folderEntries(L"C:\\Results", {L"9A", L"9Б"});
    ASSERT_EQ(shown.size(), 4u);
    const FolderMark marks[] = {FolderMark::Open, FolderMark::Current, FolderMark::Closed,
                                FolderMark::Closed};
    const int depths[] = {0, 1, 2, 2};
    const wchar_t* paths[] = {L"C:\\", L"C:\\Results", L"C:\\Results\\9A", L"C:\\Results\\9Б"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].mark, marks[i]) << i;
        EXPECT_EQ(shown[i].depth, depths[i]) << i;
        EXPECT_EQ(shown[i].path, paths[i]) << i;
    }
    EXPECT_EQ(shown[0].name, L"C:\\");
    EXPECT_EQ(shown[3].name, L"9Б");
}

struct CaptionCase {
    const char* name;
    DriveKind kind;
    const wchar_t* label;
    const wchar_t* networkPath;
    const wchar_t* caption;  // null: not listed
};

void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.name; }

class DriveCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(DriveCaption, ShowsTheLetterAndWhatTheKindAdds) {
    const CaptionCase& c = GetParam();
    const std::optional<std::wstring> caption = driveCaption(L'D', c.kind, c.label, c.networkPath);
    if (c.caption == nullptr) {
        EXPECT_FALSE(caption.has_value());
    } else {
        EXPECT_EQ(caption.value_or(L"(none)"), c.caption);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kind, DriveCaption,
    testing::Values(
        CaptionCase{"FixedWithLabel", DriveKind::Fixed, L"DATA Диск", L"", L"d: [data диск]"},
        CaptionCase{"FixedWithoutLabel", DriveKind::Fixed, L"", L"", L"d:"},
        CaptionCase{"CdRom", DriveKind::CdRom, L"Tests_2026", L"", L"d: [tests_2026]"},
        CaptionCase{"CdRomWithoutMedium", DriveKind::CdRom, L"", L"", L"d:"},
        CaptionCase{"RamDisk", DriveKind::RamDisk, L"RAM", L"", L"d: [ram]"},
        CaptionCase{"Network", DriveKind::Network, L"Share", L"\\\\Server\\Школа",
                    L"d: \\\\server\\школа"},
        CaptionCase{"NetworkWithoutPath", DriveKind::Network, L"Share", L"", L"d: [share]"},
        CaptionCase{"Removable", DriveKind::Removable, L"STICK", L"", L"d:"},
        CaptionCase{"Other", DriveKind::Other, L"X", L"", nullptr}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo::win32::test
