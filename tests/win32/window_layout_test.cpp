// Form1 as laid out: its frame, its controls' places and fonts, the keyboard order,
// and the scaling to another screen's dpi.

#include <gtest/gtest.h>

#include "tests/win32/window_test_support.h"
#include "win32/window_font.h"

namespace verdaxo::win32::test {
namespace {

std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

struct WindowAt96Dpi : testing::Test {
    ScratchFolder folder;
    ScriptedSeam seam;
    RecordingRun run;
    Form1 form{seam, run.command(), {folder.path(), L"C:\\verdaxo\\verdaxo.exe"}};
};

TEST_F(WindowAt96Dpi, IsAFixedDialogWithTheCloseBoxOnly) {
    ASSERT_EQ(form.dpi(), 96u) << "the test desktop runs at 96 dpi";
    RECT client{};
    GetClientRect(form.handle(), &client);
    EXPECT_EQ(client.right, 289);
    EXPECT_EQ(client.bottom, 448);
    EXPECT_EQ(textOf(form.handle()), L"Verdaxo");
    const LONG_PTR style = GetWindowLongPtrW(form.handle(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(form.handle(), GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
    EXPECT_FALSE(exStyle & WS_EX_CONTEXTHELP);
    EXPECT_EQ(GetMenu(form.handle()), nullptr);
}

TEST_F(WindowAt96Dpi, IsCentredOnTheScreen) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(form.handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT frame{};
    GetWindowRect(form.handle(), &frame);
    const RECT& area = monitor.rcWork;
    EXPECT_LE(std::abs((frame.left - area.left) - (area.right - frame.right)), 1);
    EXPECT_LE(std::abs((frame.top - area.top) - (area.bottom - frame.bottom)), 1);
}

struct Placed {
    const char* name;
    int id;
    RECT place;  // left, top, right, bottom in the window's client area
    const wchar_t* caption;
};

void PrintTo(const Placed& placed, std::ostream* out) { *out << placed.name; }

class ControlPlace : public WindowAt96Dpi, public testing::WithParamInterface<Placed> {};

TEST_P(ControlPlace, StandsWhereTheDesignPutsIt) {
    const Placed& expected = GetParam();
    HWND control = GetDlgItem(form.handle(), expected.id);
    ASSERT_NE(control, nullptr);
    const RECT place = placeInWindow(control);
    EXPECT_EQ(place.left, expected.place.left);
    EXPECT_EQ(place.top, expected.place.top);
    EXPECT_EQ(place.right - place.left, expected.place.right - expected.place.left);
    EXPECT_EQ(place.bottom - place.top, expected.place.bottom - expected.place.top);
    if (expected.caption != nullptr) {
        EXPECT_EQ(textOf(control), expected.caption);
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_STREQ(font.lfFaceName, L"Arial");
    EXPECT_EQ(font.lfHeight, -11) << "8 points at 96 dpi";
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
}

// Group 2's buttons are given in the window's coordinates: the group stands at 0, 401.
INSTANTIATE_TEST_SUITE_P(
    Form1, ControlPlace,
    testing::Values(Placed{"GroupBox1", kGroupBox1, {0, 0, 289, 401}, L"Установите набор файлов:"},
                    Placed{"DriveComboBox1", kDriveComboBox1, {8, 16, 281, 36}, nullptr},
                    Placed{"DirectoryListBox1", kDirectoryListBox1, {8, 40, 281, 145}, nullptr},
                    Placed{"FileListBox1", kFileListBox1, {8, 150, 281, 391}, nullptr},
                    Placed{"GroupBox2", kGroupBox2, {0, 401, 289, 448}, L"Действия:"},
                    Placed{"LbButton3", kLbButton3, {5, 419, 137, 442}, L"Просмотр результатов"},
                    Placed{"LbButton2", kLbButton2, {216, 419, 283, 442}, L"Выход"},
                    Placed{"LbButton1", kLbButton1, {143, 419, 210, 442}, L"Справка"}),
    [](const testing::TestParamInfo<Placed>& info) { return std::string(info.param.name); });

TEST_F(WindowAt96Dpi, TabGoesThroughTheDesignsOrder) {
    const HWND order[] = {form.DriveComboBox1, form.DirectoryListBox1, form.FileListBox1,
                          form.LbButton3,      form.LbButton2,         form.LbButton1,
                          form.DriveComboBox1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        EXPECT_EQ(GetNextDlgTabItem(form.handle(), order[i], FALSE), order[i + 1]) << "after " << i;
    }
}

TEST_F(WindowAt96Dpi, TheTabKeyMovesTheFocusInThatOrder) {
    form.show(SW_SHOWNORMAL);
    SetForegroundWindow(form.handle());
    SetFocus(form.FileListBox1);
    pressKey(form, form.FileListBox1, VK_TAB);
    EXPECT_EQ(GetFocus(), form.LbButton3);
    pressKey(form, form.LbButton3, VK_TAB);
    EXPECT_EQ(GetFocus(), form.LbButton2) << "from \"Просмотр результатов\" to \"Выход\"";
    pressKey(form, form.LbButton2, VK_TAB);
    EXPECT_EQ(GetFocus(), form.LbButton1);
}

TEST_F(WindowAt96Dpi, NoButtonIsADefaultAndNoCaptionHasAnAccelerator) {
    for (HWND button : {form.LbButton3, form.LbButton2, form.LbButton1}) {
        const LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
        EXPECT_EQ(type, BS_PUSHBUTTON) << "not BS_DEFPUSHBUTTON";
        EXPECT_EQ(textOf(button).find(L'&'), std::wstring::npos);
    }
    for (HWND group : {form.GroupBox1, form.GroupBox2}) {
        EXPECT_EQ(textOf(group).find(L'&'), std::wstring::npos);
    }
}

TEST_F(WindowAt96Dpi, EnterAndEscapeOutsideTheButtonsDoNothing) {
    form.show(SW_SHOWNORMAL);
    SetFocus(form.FileListBox1);
    pressKey(form, form.FileListBox1, VK_RETURN);
    pressKey(form, form.FileListBox1, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(form.handle()));
    EXPECT_TRUE(run.runs.empty());
    EXPECT_TRUE(seam.log.empty());
}

TEST_F(WindowAt96Dpi, TheListsEntriesAreSixteenPixelsHigh) {
    folder.makeFile(L"a.txt");
    folder.makeFolder(L"sub");
    ASSERT_TRUE(form.enterFolder(folder.path()));
    for (HWND list : {form.DirectoryListBox1, form.FileListBox1}) {
        EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 16);
    }
}

// A move to a screen of another dpi scales everything by the font's line height.
class OtherScreen : public WindowAt96Dpi, public testing::WithParamInterface<UINT> {};

TEST_P(OtherScreen, ScalesTheWindowAndItsControlsByTheLineHeight) {
    const UINT dpi = GetParam();
    const double scale = layoutScale(dpi);
    EXPECT_GT(scale, dpi / 96.0 * 0.8);
    EXPECT_LT(scale, dpi / 96.0 * 1.2);
    RECT suggested{10, 20, 10 + 500, 20 + 800};
    SendMessageW(form.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));

    EXPECT_EQ(form.dpi(), dpi);
    RECT client{};
    GetClientRect(form.handle(), &client);
    EXPECT_EQ(client.right, scaled(289, scale));
    EXPECT_EQ(client.bottom, scaled(448, scale));
    RECT frame{};
    GetWindowRect(form.handle(), &frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.top, 20);
    const RECT files = placeInWindow(form.FileListBox1);
    EXPECT_EQ(files.left, scaled(8, scale));
    EXPECT_EQ(files.top, scaled(150, scale));
    EXPECT_EQ(files.right - files.left, scaled(273, scale));
    const RECT exit = placeInWindow(form.LbButton2);
    EXPECT_EQ(exit.top, scaled(401, scale) + scaled(18, scale));
    EXPECT_EQ(SendMessageW(form.FileListBox1, LB_GETITEMHEIGHT, 0, 0), scaled(16, scale));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.LbButton2, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, static_cast<int>(dpi), 72));
}

INSTANTIATE_TEST_SUITE_P(Dpi, OtherScreen, testing::Values(120u, 144u, 192u),
                         [](const testing::TestParamInfo<UINT>& info) {
                             return std::to_string(info.param) + "dpi";
                         });

}  // namespace
}  // namespace verdaxo::win32::test
