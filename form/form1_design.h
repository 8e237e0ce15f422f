#pragma once
// The main window, Form1, as its design has it: both fronts (app/ in Qt, win32/ in
// plain Win32) build their window from this description. Pixels at 96 dpi, which
// each front scales for its screen. Names are the design's, captions the window's own.

#include <array>
#include <string_view>

namespace verdaxo::form1 {

inline constexpr std::u16string_view kCaption = u"Verdaxo";

// The client area.
inline constexpr int kClientWidth = 289;
inline constexpr int kClientHeight = 448;
// A row of the folder and file lists, and the folder list's indent per level.
inline constexpr int kEntryHeight = 16;
inline constexpr int kFolderIndent = 8;

enum class Control {
    GroupBox1,
    DriveComboBox1,
    DirectoryListBox1,
    FileListBox1,
    GroupBox2,
    LbButton3,
    LbButton2,
    LbButton1,
};

struct Rectangle {
    int left, top, width, height;
};

struct ControlDesign {
    Control control;
    std::u16string_view name;
    std::u16string_view caption;  // empty: none
    bool inGroup2;                // placed in GroupBox2 (the others: in the client area)
    Rectangle place;              // within its parent
};

// In the order they are made, which is the keyboard's order among those that take it.
inline constexpr std::array<ControlDesign, 8> kControls = {{
    {Control::GroupBox1, u"GroupBox1", u"Установите набор файлов:", false, {0, 0, 289, 401}},
    {Control::DriveComboBox1, u"DriveComboBox1", u"", false, {8, 16, 273, 20}},
    {Control::DirectoryListBox1, u"DirectoryListBox1", u"", false, {8, 40, 273, 105}},
    {Control::FileListBox1, u"FileListBox1", u"", false, {8, 150, 273, 241}},
    {Control::GroupBox2, u"GroupBox2", u"Действия:", false, {0, 401, 289, 47}},
    {Control::LbButton3, u"LbButton3", u"Просмотр результатов", true, {5, 18, 132, 23}},
    {Control::LbButton2, u"LbButton2", u"Выход", true, {216, 18, 67, 23}},
    {Control::LbButton1, u"LbButton1", u"Справка", true, {143, 18, 67, 23}},
}};

// Tab moves the keyboard through these, in this order (the group boxes take none).
inline constexpr std::array<Control, 6> kTabOrder = {
    Control::DriveComboBox1, Control::DirectoryListBox1, Control::FileListBox1,
    Control::LbButton3,      Control::LbButton2,         Control::LbButton1,
};

// The file list's popup menu, PopupMenu1: its items in order.
struct MenuItemDesign {
    std::u16string_view name;
    std::u16string_view caption;
};
inline constexpr std::u16string_view kPopupMenuName = u"PopupMenu1";
inline constexpr std::array<MenuItemDesign, 3> kPopupMenu = {{
    {u"N1", u"Очистить"},
    {u"N2", u"Выделить все"},
    {u"N3", u"Инверсия"},
}};

constexpr const ControlDesign& design(Control control) {
    return kControls[static_cast<std::size_t>(control)];
}

}  // namespace verdaxo::form1
