// The window's commands: the three buttons by mouse and keyboard, what the run sees of
// the window and what it may do with it, and the help location handed to the shell.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/win32/window_test_support.h"
#include "win32/help_location.h"

namespace verdaxo::win32::test {
namespace {

using Names = std::vector<std::wstring>;

struct WindowWithFiles : testing::Test {
    ScratchFolder folder;
    ScriptedSeam seam;
    RecordingRun run;
    std::unique_ptr<Form1> form;
    void SetUp() override {
        for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt", L"4.txt", L"5.txt"}) {
            folder.makeFile(name);
        }
        form = std::make_unique<Form1>(
            seam, run.command(),
            WindowSetup{folder.path(), L"C:\\Программы\\Verdaxo 1#2%\\verdaxo.exe"});
        form->show(SW_SHOWNORMAL);
        pumpMessages(*form);
    }
};

TEST_F(WindowWithFiles, TheRunSeesTheFolderAndTheSelectedEntriesInListOrder) {
    clickEntry(*form, form->FileListBox1, 3);
    clickEntry(*form, form->FileListBox1, 1);
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    ASSERT_EQ(run.runs.size(), 1u);
    EXPECT_EQ(run.runs[0].folder, folder.path());
    EXPECT_EQ(run.runs[0].items, (Names{L"1.txt", L"2.txt", L"3.txt", L"4.txt", L"5.txt"}));
    EXPECT_EQ(run.runs[0].selected, (Names{L"2.txt", L"4.txt"}));
    EXPECT_EQ(selectedEntries(form->FileListBox1), (std::vector<int>{1, 3})) << "left as it was";
}

TEST_F(WindowWithFiles, ARunThatClosesTheWindowEndsIt) {
    run.live = true;
    run.then = [](RunSelection& selection) {
        EXPECT_EQ(selection.promptTitle(), u"9А");
        selection.runFinished();
        RunOutcome outcome;
        outcome.succeeded = true;
        return outcome;
    };
    seam.titles = {L"9А"};
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    EXPECT_EQ(form->handle(), nullptr);
}

TEST_F(WindowWithFiles, ARunThatFailsLeavesTheWindowAsItWas) {
    clickEntry(*form, form->FileListBox1, 0);
    run.then = [](RunSelection&) {
        RunOutcome outcome;
        outcome.errorText = "File not found.";
        return outcome;
    };
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    ASSERT_NE(form->handle(), nullptr);
    EXPECT_EQ(seam.errors, (Names{L"File not found."}));
    EXPECT_EQ(form->currentFolder(), folder.path());
    EXPECT_EQ(selectedEntries(form->FileListBox1), (std::vector<int>{0}));
    // And another run may follow.
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    EXPECT_EQ(run.runs.size(), 2u);
}

TEST_F(WindowWithFiles, WhileTheRunGoesTheWindowPaintsButTakesNoCommand) {
    run.then = [this](RunSelection& selection) {
        selection.promptTitle();  // the busy sign from the prompt's answer on
        EXPECT_TRUE(form->isBusy());
        EXPECT_EQ(SendMessageW(form->handle(), WM_SETCURSOR,
                               reinterpret_cast<WPARAM>(form->handle()), HTCLIENT),
                  TRUE);
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
        InvalidateRect(form->FileListBox1, nullptr, TRUE);
        PostMessageW(form->LbButton2, BM_CLICK, 0, 0);  // "Выход" pressed meanwhile
        selection.fileProcessed(1, 1);                  // a file done: the window redraws
        EXPECT_FALSE(GetUpdateRect(form->FileListBox1, nullptr, FALSE)) << "painted";
        EXPECT_NE(form->handle(), nullptr) << "the click waits";
        return RunOutcome{};
    };
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    EXPECT_FALSE(form->isBusy());
    ASSERT_EQ(run.runs.size(), 1u);
    pumpMessages(*form);
    EXPECT_EQ(form->handle(), nullptr) << "the click once the run is over";
}

TEST_F(WindowWithFiles, AFailureThatEscapesACommandIsShownAndTheWindowStays) {
    run.then = [](RunSelection&) -> RunOutcome { throw std::runtime_error("no room"); };
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    EXPECT_EQ(seam.errors, (Names{L"Внутренняя ошибка программы: no room."}));
    ASSERT_NE(form->handle(), nullptr);
    SendMessageW(form->LbButton3, BM_CLICK, 0, 0);
    EXPECT_EQ(run.runs.size(), 2u) << "and the window takes commands again";
}

TEST_F(WindowWithFiles, ExitClosesWithoutAsking) {
    SendMessageW(form->LbButton2, BM_CLICK, 0, 0);
    EXPECT_EQ(form->handle(), nullptr);
    EXPECT_TRUE(seam.log.empty());
    EXPECT_TRUE(run.runs.empty());
}

TEST_F(WindowWithFiles, TheCloseBoxClosesWithoutAsking) {
    const HWND window = form->handle();
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(seam.log.empty());
}

TEST_F(WindowWithFiles, HelpHandsThePlainPathToTheShellAtEachPress) {
    SendMessageW(form->LbButton1, BM_CLICK, 0, 0);
    SendMessageW(form->LbButton1, BM_CLICK, 0, 0);
    const std::wstring expected = L"C:\\Программы\\Verdaxo 1#2%\\Help\\index.htm";
    EXPECT_EQ(seam.locations, (Names{expected, expected}));
    EXPECT_TRUE(seam.errors.empty());
    EXPECT_NE(form->handle(), nullptr);
    EXPECT_TRUE(run.runs.empty());
}

// The Qt window's words: the page, and the shell's reason.
TEST_F(WindowWithFiles, HelpThatCannotBeOpenedIsSaidWithItsPath) {
    seam.locationFailure = L"файл не найден";
    SendMessageW(form->LbButton1, BM_CLICK, 0, 0);
    EXPECT_EQ(seam.errors, (Names{L"Не удалось открыть справку «C:\\Программы\\Verdaxo 1#2%\\Help\\"
                                  L"index.htm»: файл не найден."}));
    EXPECT_NE(form->handle(), nullptr);
}

// A button fires from the keyboard as from the mouse, when it has the focus.
struct KeyCase {
    const char* name;
    UINT key;
    int clicks;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class ButtonKeys : public WindowWithFiles, public testing::WithParamInterface<KeyCase> {};

TEST_P(ButtonKeys, FireTheFocusedButton) {
    SetForegroundWindow(form->handle());
    SetFocus(form->LbButton1);
    ASSERT_EQ(GetFocus(), form->LbButton1);
    pressKey(*form, form->LbButton1, GetParam().key);
    EXPECT_EQ(static_cast<int>(seam.locations.size()), GetParam().clicks);
    EXPECT_TRUE(run.runs.empty());
}

INSTANTIATE_TEST_SUITE_P(Form1, ButtonKeys,
                         testing::Values(KeyCase{"Space", VK_SPACE, 1},
                                         KeyCase{"Enter", VK_RETURN, 1}, KeyCase{"ALetter", 'A', 0},
                                         KeyCase{"Escape", VK_ESCAPE, 0}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

struct HelpCase {
    const char* name;
    const wchar_t* program;
    const wchar_t* location;
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class HelpLocation : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpLocation, IsTheHelpFolderBesideTheProgramAsAPlainPath) {
    EXPECT_EQ(helpLocation(GetParam().program), GetParam().location);
}

INSTANTIATE_TEST_SUITE_P(
    Program, HelpLocation,
    testing::Values(
        HelpCase{"InADriveRoot", L"C:\\tool.exe", L"C:\\Help\\index.htm"},
        HelpCase{"InAFolderWithBlanks", L"C:\\Program Files\\Tool\\tool.exe",
                 L"C:\\Program Files\\Tool\\Help\\index.htm"},
        // As it stands: a shell that is handed an escaped location may not decode it.
        HelpCase{"InACyrillicFolder", L"C:\\Мои программы\\Verdaxo\\verdaxo.exe",
                 L"C:\\Мои программы\\Verdaxo\\Help\\index.htm"},
        HelpCase{"WithHashAndPercent", L"C:\\a#b%c\\tool.exe", L"C:\\a#b%c\\Help\\index.htm"},
        HelpCase{"OnANetworkShare", L"\\\\server\\Общая папка\\tool.exe",
                 L"\\\\server\\Общая папка\\Help\\index.htm"},
        HelpCase{"WithALongPathPrefix", L"\\\\?\\C:\\Tool\\tool.exe", L"C:\\Tool\\Help\\index.htm"},
        HelpCase{"OnAShareWithALongPathPrefix", L"\\\\?\\UNC\\server\\share\\tool.exe",
                 L"\\\\server\\share\\Help\\index.htm"}),
    [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo::win32::test
