// The selection controls as the user works them: the file list's entries and their
// toggling, the popup menu and its commands, the folder list's entries and entering a
// folder, and the drive selector.

#include <gtest/gtest.h>

#include "tests/win32/window_test_support.h"

namespace verdaxo::win32::test {
namespace {

using Names = std::vector<std::wstring>;
using Indexes = std::vector<int>;

struct WindowOnAFolder : testing::Test {
    ScratchFolder folder;
    ScriptedSeam seam;
    RecordingRun run;
    std::unique_ptr<Form1> form;

    // Files b, A, c and d, and what a file list must leave out.
    void SetUp() override {
        for (const wchar_t* name : {L"b.txt", L"A.TXT", L"c.Txt", L"d.txt"}) folder.makeFile(name);
        folder.makeFile(L"только чтение.txt", FILE_ATTRIBUTE_READONLY);
        folder.makeFile(L"скрытый.txt", FILE_ATTRIBUTE_HIDDEN);
        folder.makeFile(L"системный.txt", FILE_ATTRIBUTE_SYSTEM);
        folder.makeFile(L"notes.txtx");
        folder.makeFile(L"letter.doc");
        folder.makeFolder(L"folder.txt");
        folder.makeFolder(L"Весна");
        folder.makeFolder(L"архив");
        folder.makeFolder(L"Hidden", FILE_ATTRIBUTE_HIDDEN);
        folder.makeFolder(L"System", FILE_ATTRIBUTE_SYSTEM);
        folder.makeFile(L"Весна\\e.txt");
        form = std::make_unique<Form1>(seam, run.command(),
                                       WindowSetup{folder.path(), L"C:\\v\\v.exe"});
        form->show(SW_SHOWNORMAL);
        pumpMessages(*form);
    }
    HWND files() const { return form->FileListBox1; }
};

TEST_F(WindowOnAFolder, TheFileListHoldsTheFoldersResultFilesInLetterOrder) {
    EXPECT_EQ(entries(files()),
              (Names{L"A.TXT", L"b.txt", L"c.Txt", L"d.txt", L"только чтение.txt"}));
    EXPECT_TRUE(selectedEntries(files()).empty());
    const LONG_PTR style = GetWindowLongPtrW(files(), GWL_STYLE);
    EXPECT_TRUE(style & LBS_MULTIPLESEL);
    EXPECT_FALSE(style & LBS_EXTENDEDSEL);
}

// A step of the user's on the file list, and the selection it leaves.
struct Step {
    enum Kind { Click, ShiftClick, ControlClick, DoubleClick, Space, Down, N1, N2, N3 } kind;
    int entry = 0;
};

struct Steps {
    const char* name;
    std::vector<Step> steps;
    Indexes selected;
};

void PrintTo(const Steps& steps, std::ostream* out) { *out << steps.name; }

class FileListSteps : public WindowOnAFolder, public testing::WithParamInterface<Steps> {};

TEST_P(FileListSteps, LeaveTheSelection) {
    SetFocus(files());
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Click:
                clickEntry(*form, files(), step.entry);
                break;
            case Step::ShiftClick:
                clickEntry(*form, files(), step.entry, MK_SHIFT);
                break;
            case Step::ControlClick:
                clickEntry(*form, files(), step.entry, MK_CONTROL);
                break;
            case Step::DoubleClick:
                doubleClickEntry(*form, files(), step.entry);
                break;
            case Step::Space:
                pressKey(*form, files(), VK_SPACE);
                break;
            case Step::Down:
                pressKey(*form, files(), VK_DOWN);
                break;
            case Step::N1:
                SendMessageW(form->handle(), WM_COMMAND, kN1, 0);
                break;
            case Step::N2:
                SendMessageW(form->handle(), WM_COMMAND, kN2, 0);
                break;
            case Step::N3:
                SendMessageW(form->handle(), WM_COMMAND, kN3, 0);
                break;
        }
    }
    EXPECT_EQ(selectedEntries(files()), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, FileListSteps,
    testing::Values(
        Steps{"OneClickSelectsOne", {{Step::Click, 1}}, {1}},
        Steps{"ClicksAddUp", {{Step::Click, 0}, {Step::Click, 2}, {Step::Click, 4}}, {0, 2, 4}},
        Steps{"ASecondClickDeselects", {{Step::Click, 1}, {Step::Click, 3}, {Step::Click, 1}}, {3}},
        Steps{"ShiftClickSelectsNoRange", {{Step::Click, 0}, {Step::ShiftClick, 3}}, {0, 3}},
        Steps{"ControlClickTogglesOne", {{Step::Click, 0}, {Step::ControlClick, 0}}, {}},
        Steps{"ADoubleClickIsTwoClicks", {{Step::DoubleClick, 2}}, {}},
        Steps{"SpaceTogglesTheFocusedEntry",
              {{Step::Click, 0},
               {Step::Down},
               {Step::Space},
               {Step::Down},
               {Step::Space},
               {Step::Space}},
              {0, 1}},
        Steps{"ClearDeselectsAll", {{Step::Click, 0}, {Step::Click, 3}, {Step::N1}}, {}},
        Steps{"SelectAll", {{Step::Click, 3}, {Step::N2}}, {0, 1, 2, 3, 4}},
        Steps{"InvertOfNoneSelectsAll", {{Step::N3}}, {0, 1, 2, 3, 4}},
        Steps{"InvertFlipsEachEntry", {{Step::Click, 1}, {Step::Click, 4}, {Step::N3}}, {0, 2, 3}},
        Steps{"InvertTwiceRestores",
              {{Step::Click, 1}, {Step::Click, 4}, {Step::N3}, {Step::N3}},
              {1, 4}}),
    [](const testing::TestParamInfo<Steps>& info) { return std::string(info.param.name); });

TEST_F(WindowOnAFolder, ThePopupCommandsOnAnEmptyListDoNothing) {
    ASSERT_TRUE(form->enterFolder(folder.path(L"архив")));
    for (UINT command : {kN1, kN2, kN3}) SendMessageW(form->handle(), WM_COMMAND, command, 0);
    EXPECT_TRUE(entries(files()).empty());
    EXPECT_TRUE(selectedEntries(files()).empty());
}

enum class MenuWay { RightClick, MenuKey, ShiftF10 };

struct PopupCase {
    const char* name;
    MenuWay way;
};

void PrintTo(const PopupCase& c, std::ostream* out) { *out << c.name; }

class PopupMenu : public WindowOnAFolder, public testing::WithParamInterface<PopupCase> {
  protected:
    void open() {
        SetFocus(files());
        switch (GetParam().way) {
            case MenuWay::RightClick:
                rightClickEntry(*form, files(), 2);
                break;
            case MenuWay::MenuKey:
                pressKey(*form, files(), VK_APPS);
                break;
            case MenuWay::ShiftF10: {
                BYTE keys[256] = {};
                GetKeyboardState(keys);
                keys[VK_SHIFT] = 0x80;
                SetKeyboardState(keys);
                pressKey(*form, files(), VK_F10, true);
                keys[VK_SHIFT] = 0;
                SetKeyboardState(keys);
                break;
            }
        }
    }
};

TEST_P(PopupMenu, OpensOnceWithItsThreeItemsAndLeavesTheSelectionAlone) {
    clickEntry(*form, files(), 1);
    open();
    ASSERT_EQ(seam.popups.size(), 1u);
    const std::vector<std::pair<UINT, std::wstring>> items{
        {kN1, L"Очистить"}, {kN2, L"Выделить все"}, {kN3, L"Инверсия"}};
    EXPECT_EQ(seam.popups[0].items, items);
    EXPECT_EQ(selectedEntries(files()), (Indexes{1}));
    RECT list{};
    GetWindowRect(files(), &list);
    EXPECT_TRUE(PtInRect(&list, seam.popups[0].at)) << "the menu opens over the list";
}

TEST_P(PopupMenu, RunsTheChosenCommand) {
    seam.popupChoice = kN2;
    open();
    EXPECT_EQ(selectedEntries(files()), (Indexes{0, 1, 2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Form1, PopupMenu,
                         testing::Values(PopupCase{"RightClick", MenuWay::RightClick},
                                         PopupCase{"MenuKey", MenuWay::MenuKey},
                                         PopupCase{"ShiftF10", MenuWay::ShiftF10}),
                         [](const testing::TestParamInfo<PopupCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowOnAFolder, TheFolderListShowsTheWayDownAndTheVisibleSubFolders) {
    const std::vector<std::wstring> way = [&] {
        std::vector<std::wstring> names;
        for (const FolderEntry& entry : form->folderEntries()) {
            if (entry.mark != FolderMark::Closed) names.push_back(entry.path);
        }
        return names;
    }();
    ASSERT_GE(way.size(), 2u);
    EXPECT_EQ(way.front().substr(1), L":\\") << "the drive's root first";
    EXPECT_EQ(way.back(), folder.path());
    const Names shown = entries(form->DirectoryListBox1);
    ASSERT_EQ(shown.size(), way.size() + 3);
    EXPECT_EQ(Names(shown.end() - 3, shown.end()), (Names{L"folder.txt", L"архив", L"Весна"}))
        << "letter case ignored, hidden and system folders left out";
    const std::vector<FolderEntry>& entriesNow = form->folderEntries();
    for (std::size_t depth = 0; depth < entriesNow.size(); ++depth) {
        const int expected = static_cast<int>(std::min(depth, way.size()));
        EXPECT_EQ(entriesNow[depth].depth, expected) << "entry " << depth;
    }
    EXPECT_EQ(entriesNow[way.size() - 1].mark, FolderMark::Current);
    EXPECT_EQ(SendMessageW(form->DirectoryListBox1, LB_GETCURSEL, 0, 0),
              static_cast<LRESULT>(way.size() - 1));
}

TEST_F(WindowOnAFolder, ASingleClickOnAFolderOnlyHighlightsIt) {
    const int spring = static_cast<int>(entries(form->DirectoryListBox1).size()) - 1;
    clickEntry(*form, form->DirectoryListBox1, spring);
    EXPECT_EQ(form->currentFolder(), folder.path());
    EXPECT_EQ(SendMessageW(form->DirectoryListBox1, LB_GETCURSEL, 0, 0), spring);
    EXPECT_EQ(entries(files()).size(), 5u);
}

enum class EnterWay { DoubleClick, Enter };

class EnteringAFolder : public WindowOnAFolder, public testing::WithParamInterface<EnterWay> {
  protected:
    void enter(int entry) {
        if (GetParam() == EnterWay::DoubleClick) {
            doubleClickEntry(*form, form->DirectoryListBox1, entry);
        } else {
            SetFocus(form->DirectoryListBox1);
            clickEntry(*form, form->DirectoryListBox1, entry);
            pressKey(*form, form->DirectoryListBox1, VK_RETURN);
        }
    }
};

TEST_P(EnteringAFolder, RefillsBothListsAndClearsTheSelection) {
    SendMessageW(form->handle(), WM_COMMAND, kN2, 0);
    const int spring = static_cast<int>(entries(form->DirectoryListBox1).size()) - 1;
    enter(spring);
    EXPECT_EQ(form->currentFolder(), folder.path(L"Весна"));
    EXPECT_EQ(entries(files()), (Names{L"e.txt"}));
    EXPECT_TRUE(selectedEntries(files()).empty());
    EXPECT_TRUE(seam.log.empty()) << "no message";
    // And back up through the way down.
    const int parent = static_cast<int>(entries(form->DirectoryListBox1).size()) - 2;
    enter(parent);
    EXPECT_EQ(form->currentFolder(), folder.path());
    EXPECT_EQ(entries(files()).size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Form1, EnteringAFolder,
                         testing::Values(EnterWay::DoubleClick, EnterWay::Enter),
                         [](const testing::TestParamInfo<EnterWay>& info) {
                             return info.param == EnterWay::DoubleClick ? "DoubleClick" : "Enter";
                         });

TEST_F(WindowOnAFolder, EnteringTheCurrentFolderAgainKeepsTheSelection) {
    clickEntry(*form, files(), 3);
    const int current = static_cast<int>(SendMessageW(form->DirectoryListBox1, LB_GETCURSEL, 0, 0));
    doubleClickEntry(*form, form->DirectoryListBox1, current);
    EXPECT_EQ(selectedEntries(files()), (Indexes{3}));
}

TEST_F(WindowOnAFolder, AFolderThatCannotBeReadLeavesBothListsAsTheyWere) {
    clickEntry(*form, files(), 2);
    const Names folders = entries(form->DirectoryListBox1);
    EXPECT_FALSE(form->enterFolder(folder.path(L"ушедшая")));
    EXPECT_EQ(form->currentFolder(), folder.path());
    EXPECT_EQ(entries(form->DirectoryListBox1), folders);
    EXPECT_EQ(selectedEntries(files()), (Indexes{2}));
}

TEST_F(WindowOnAFolder, AtADriveRootTheFolderTextKeepsItsBackslash) {
    ASSERT_TRUE(form->enterFolder(L"C:\\"));
    EXPECT_EQ(form->currentFolder(), L"C:\\");
    EXPECT_EQ(form->folderEntries().front().name, L"C:\\");
    EXPECT_EQ(form->folderEntries().front().mark, FolderMark::Current);
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    ASSERT_EQ(run.runs.size(), 1u);
    EXPECT_EQ(run.runs[0].folder, L"C:\\");
}

int driveIndex(const Form1& form, wchar_t letter) {
    for (std::size_t i = 0; i < form.drives().size(); ++i) {
        if (form.drives()[i].letter == letter) return static_cast<int>(i);
    }
    return -1;
}

void chooseDrive(Form1& form, int index) {
    SendMessageW(form.DriveComboBox1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(kDriveComboBox1, CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(form.DriveComboBox1));
}

TEST_F(WindowOnAFolder, TheDriveSelectorShowsTheCurrentFoldersDrive) {
    ASSERT_FALSE(form->drives().empty());
    const int shown = static_cast<int>(SendMessageW(form->DriveComboBox1, CB_GETCURSEL, 0, 0));
    ASSERT_GE(shown, 0);
    EXPECT_EQ(form->drives()[static_cast<std::size_t>(shown)].letter, folder.path()[0]);
    wchar_t caption[64] = {};
    SendMessageW(form->DriveComboBox1, CB_GETLBTEXT, static_cast<WPARAM>(shown),
                 reinterpret_cast<LPARAM>(caption));
    const std::wstring drive{static_cast<wchar_t>(towlower(folder.path()[0])), L':'};
    EXPECT_EQ(std::wstring(caption).substr(0, 2), drive);
}

TEST_F(WindowOnAFolder, ChoosingAnotherDriveGoesToItsFolderAndBackToTheLastOneSeen) {
    const int c = driveIndex(*form, L'C');
    const int z = driveIndex(*form, L'Z');
    ASSERT_GE(c, 0);
    ASSERT_GE(z, 0) << "the test desktop has the Unix root as Z:";
    ASSERT_EQ(folder.path()[0], L'C');
    clickEntry(*form, files(), 0);
    chooseDrive(*form, z);
    EXPECT_EQ(form->currentFolder()[0], L'Z');
    chooseDrive(*form, c);
    EXPECT_EQ(form->currentFolder(), folder.path());
    EXPECT_TRUE(selectedEntries(files()).empty()) << "the file list was filled anew";
}

TEST_F(WindowOnAFolder, AnArrowKeyOnTheClosedDriveSelectorGoesToTheNextDrive) {
    const int c = driveIndex(*form, L'C');
    ASSERT_GE(c, 0);
    ASSERT_LT(c + 1, static_cast<int>(form->drives().size())) << "the test desktop has Z: after C:";
    SetFocus(form->DriveComboBox1);
    pressKey(*form, form->DriveComboBox1, VK_DOWN);
    EXPECT_EQ(form->currentFolder()[0], form->drives()[static_cast<std::size_t>(c + 1)].letter);
    pressKey(*form, form->DriveComboBox1, VK_UP);
    EXPECT_EQ(form->currentFolder(), folder.path()) << "back to the last folder seen there";
}

// A drive the selector offers but that cannot be entered, as a CD drive without its
// medium: here a letter the system does not have.
struct WindowWithADeadDrive : testing::Test {
    ScratchFolder folder;
    ScriptedSeam seam;
    RecordingRun run;
    void SetUp() override {
        folder.makeFile(L"a.txt");
        folder.makeFile(L"b.txt");
    }
    WindowSetup setup() const {
        WindowSetup setup{folder.path(), L"C:\\v\\v.exe"};
        setup.drives = listDrives();
        setup.drives->push_back({L'Q', L"q: [cd]"});
        return setup;
    }
};

TEST_F(WindowWithADeadDrive, LeavesBothListsAndTheSelectionAsTheyWereWithoutAWord) {
    ASSERT_EQ(GetLogicalDrives() & (1u << (L'Q' - L'A')), 0u) << "no drive Q: on the test desktop";
    Form1 form(seam, run.command(), setup());
    const int x = driveIndex(form, L'Q');
    ASSERT_GE(x, 0) << "the system lists the drive";
    clickEntry(form, form.FileListBox1, 1);
    const Names folders = entries(form.DirectoryListBox1);

    chooseDrive(form, x);

    EXPECT_EQ(form.currentFolder(), folder.path());
    EXPECT_EQ(entries(form.DirectoryListBox1), folders);
    EXPECT_EQ(entries(form.FileListBox1), (Names{L"a.txt", L"b.txt"}));
    EXPECT_EQ(selectedEntries(form.FileListBox1), (Indexes{1}));
    EXPECT_EQ(SendMessageW(form.DriveComboBox1, CB_GETCURSEL, 0, 0), x)
        << "the chosen drive stays shown";
    EXPECT_TRUE(seam.log.empty());
    // The next run sees the window as before the attempt.
    SendMessageW(form.LbButton3, BM_CLICK, 0, 0);
    ASSERT_EQ(run.runs.size(), 1u);
    EXPECT_EQ(run.runs[0].folder, folder.path());
    EXPECT_EQ(run.runs[0].selected, (Names{L"b.txt"}));
}

}  // namespace
}  // namespace verdaxo::win32::test
