#include "win32/form1.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "core/failure.h"
#include "form/form1_design.h"
#include "platform/windows/desktop.h"
#include "platform/windows/wide_text.h"
#include "run/error_text.h"
#include "run/result_folder.h"
#include "win32/folder_path.h"
#include "win32/help_location.h"
#include "win32/window_seam.h"

namespace verdaxo::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"VerdaxoForm1";
constexpr int kProgramIcon = 1;  // the icon resource of verdaxo.exe

using form1::Control;

// A text of the design for the system: its literals end in a NUL.
const wchar_t* systemText(std::u16string_view text) {
    return reinterpret_cast<const wchar_t*>(text.data());
}

int controlId(Control control) { return kGroupBox1 + static_cast<int>(control); }
static_assert(kLbButton1 == kGroupBox1 + static_cast<int>(Control::LbButton1));

// No WS_CLIPCHILDREN: the parent paints the inside of its group boxes, which do not.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

constexpr UINT_PTR kKeysSubclass = 1;

std::wstring workingFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size) return L"C:\\";
    folder.resize(length);
    return asFolderText(folder);
}

// The user's Documents folder, made when missing; the profile folder when there is none.
std::wstring documentsFolder() {
    std::wstring folder = windows::wide(windows::documentsFolder());
    if (folder.empty()) {
        wchar_t profile[MAX_PATH + 1] = {};
        if (GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH + 1) > 0) folder = profile;
    }
    return asFolderText(folder);
}

std::vector<std::wstring> wideNames(const std::vector<std::string>& names) {
    std::vector<std::wstring> wide;
    wide.reserve(names.size());
    for (const std::string& name : names) wide.push_back(windows::wide(name));
    return wide;
}

bool isShiftF10(WPARAM key) { return key == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000); }

// The keys the lists take for themselves: Enter enters the folder list's highlighted
// folder, and the menu key and Shift+F10 open the file list's popup menu (once, on the
// key's press; the default handling would open it again on its release).
LRESULT CALLBACK listKeys(HWND list, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR form) {
    const int id = GetDlgCtrlID(list);
    switch (message) {
        case WM_GETDLGCODE:
            if (id == kDirectoryListBox1 && l != 0) {
                const MSG* key = reinterpret_cast<const MSG*>(l);
                if (key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
                    return DefSubclassProc(list, message, w, l) | DLGC_WANTMESSAGE;
                }
            }
            break;
        case WM_KEYDOWN:
            if (id == kDirectoryListBox1 && w == VK_RETURN) {
                SendMessageW(reinterpret_cast<HWND>(form), WM_COMMAND,
                             MAKEWPARAM(kDirectoryListBox1, LBN_DBLCLK),
                             reinterpret_cast<LPARAM>(list));
                return 0;
            }
            if (id == kFileListBox1 && w == VK_APPS) {
                SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
                return 0;
            }
            break;
        case WM_SYSKEYDOWN:
            if (id == kFileListBox1 && isShiftF10(w)) {
                SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
                return 0;
            }
            break;
        case WM_LBUTTONDBLCLK:
            // The second press of a double-click is a click like any other: it toggles
            // its entry too.
            if (id == kFileListBox1) return DefSubclassProc(list, WM_LBUTTONDOWN, w, l);
            break;
        case WM_KEYUP:
            if (id == kFileListBox1 && w == VK_APPS) return 0;
            break;
        case WM_SYSKEYUP:
            if (id == kFileListBox1 && w == VK_F10) return 0;
            break;
        default:
            break;
    }
    return DefSubclassProc(list, message, w, l);
}

}  // namespace

Form1::Form1(WindowSeam& seam, RunCommandSetup run, WindowSetup setup)
    : seam_(seam), setup_(std::move(setup)) {
    if (!run.workbookFolder) run.workbookFolder = [] { return windows::utf8(documentsFolder()); };
    run_ = std::make_unique<RunCommand>(std::move(run));
    if (setup_.programPath.empty()) setup_.programPath = programPath();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kWindowClass;
        if (!RegisterClassExW(&windowClass)) throw std::runtime_error("RegisterClassExW");
    }
    window_ = CreateWindowExW(kExStyle, kWindowClass, systemText(form1::kCaption), kStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, form1::kClientWidth,
                              form1::kClientHeight, nullptr, nullptr, instance, this);
    if (window_ == nullptr) throw std::runtime_error("CreateWindowExW");
    createControls();
    applyDpi(GetDpiForWindow(window_), nullptr);
    centreOnScreen();

    const std::wstring start =
        setup_.startFolder.empty() ? workingFolder() : asFolderText(setup_.startFolder);
    if (!enterFolder(start)) enterFolder(currentFolderOfDrive(L'C'));
}

Form1::~Form1() {
    if (window_ != nullptr) DestroyWindow(window_);
    if (PopupMenu1 != nullptr) DestroyMenu(PopupMenu1);
    if (icon_ != nullptr) DestroyIcon(icon_);
}

void Form1::createControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto make = [&](DWORD exStyle, const wchar_t* windowClass, DWORD style, Control control) {
        return CreateWindowExW(exStyle, windowClass, systemText(form1::design(control).caption),
                               WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(control))),
                               instance, nullptr);
    };
    // Creation order is the keyboard order, the design's.
    GroupBox1 = make(0, WC_BUTTONW, BS_GROUPBOX, Control::GroupBox1);
    DriveComboBox1 =
        make(0, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, Control::DriveComboBox1);
    DirectoryListBox1 = make(WS_EX_CLIENTEDGE, WC_LISTBOXW,
                             LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                                 LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                             Control::DirectoryListBox1);
    FileListBox1 =
        make(WS_EX_CLIENTEDGE, WC_LISTBOXW,
             LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
             Control::FileListBox1);
    GroupBox2 = make(0, WC_BUTTONW, BS_GROUPBOX, Control::GroupBox2);
    LbButton3 = make(0, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, Control::LbButton3);
    LbButton2 = make(0, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, Control::LbButton2);
    LbButton1 = make(0, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, Control::LbButton1);
    for (HWND control : {GroupBox1, DriveComboBox1, DirectoryListBox1, FileListBox1, GroupBox2,
                         LbButton3, LbButton2, LbButton1}) {
        if (control == nullptr) throw std::runtime_error("CreateWindowExW (control)");
    }
    for (HWND list : {DirectoryListBox1, FileListBox1}) {
        SetWindowSubclass(list, listKeys, kKeysSubclass, reinterpret_cast<DWORD_PTR>(window_));
    }

    drives_ = setup_.drives ? *setup_.drives : listDrives();
    for (const Drive& drive : drives_) {
        SendMessageW(DriveComboBox1, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(drive.caption.c_str()));
    }

    PopupMenu1 = CreatePopupMenu();
    UINT command = kN1;
    for (const form1::MenuItemDesign& item : form1::kPopupMenu) {
        AppendMenuW(PopupMenu1, MF_STRING, command++, systemText(item.caption));
    }
}

void Form1::applyDpi(UINT dpi, const RECT* suggested) {
    dpi_ = dpi == 0 ? kDesignDpi : dpi;
    scale_ = win32::layoutScale(dpi_);
    font_ = std::make_unique<WindowFont>(dpi_);
    boldFont_ = std::make_unique<WindowFont>(dpi_, true);
    folderIcons_.load(std::min(scaled(form1::kEntryHeight, scale_) - 2,
                               GetSystemMetricsForDpi(SM_CXSMICON, dpi_)));

    // Children of a group are placed in its coordinates plus its own position, so that
    // each rounds as the group does.
    const form1::Rectangle& group2 = form1::design(Control::GroupBox2).place;
    for (const form1::ControlDesign& design : form1::kControls) {
        HWND control = GetDlgItem(window_, controlId(design.control));
        const form1::Rectangle& place = design.place;
        const int left = design.inGroup2 ? scaled(group2.left, scale_) + scaled(place.left, scale_)
                                         : scaled(place.left, scale_);
        const int top = design.inGroup2 ? scaled(group2.top, scale_) + scaled(place.top, scale_)
                                        : scaled(place.top, scale_);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_->handle()), FALSE);
        int height = scaled(place.height, scale_);
        if (design.control == Control::DriveComboBox1) {
            // A drop-down list is as high as its selection field and border: the
            // field is sized so that the whole has the design's height. The height
            // given to the window is that of the open list.
            SendMessageW(control, CB_SETITEMHEIGHT, 0, scaled(form1::kEntryHeight, scale_));
            for (int attempt = 0; attempt < 2; ++attempt) {
                RECT now{};
                GetWindowRect(control, &now);
                const int field = static_cast<int>(
                    SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
                const int excess = (now.bottom - now.top) - height;
                if (excess == 0) break;
                SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field - excess);
            }
            height = scaled(200, scale_);
        }
        SetWindowPos(control, nullptr, left, top, scaled(place.width, scale_), height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (HWND list : {DirectoryListBox1, FileListBox1}) {
        SendMessageW(list, LB_SETITEMHEIGHT, 0, scaled(form1::kEntryHeight, scale_));
        InvalidateRect(list, nullptr, TRUE);
    }

    // The frame as the system draws it at the window's own dpi, then corrected by what
    // the client area came out as.
    const int clientWidth = scaled(form1::kClientWidth, scale_);
    const int clientHeight = scaled(form1::kClientHeight, scale_);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, GetDpiForWindow(window_));
    const int left = suggested != nullptr ? suggested->left : 0;
    const int top = suggested != nullptr ? suggested->top : 0;
    const UINT move = SWP_NOZORDER | SWP_NOACTIVATE | (suggested != nullptr ? 0 : SWP_NOMOVE);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, left, top, width, height, move);
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        width += clientWidth - client.right;
        height += clientHeight - client.bottom;
        SetWindowPos(window_, nullptr, left, top, width, height, move);
    }

    // The taskbar's and Alt+Tab's icon. Only the large one is given: a small one would
    // also stand in the title bar, which a dialog frame leaves to its caption.
    const int size = GetSystemMetricsForDpi(SM_CXICON, dpi_);
    HICON loaded = static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, size, size, 0));
    if (loaded != nullptr) {  // a test program has no icon of its own
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loaded));
        if (icon_ != nullptr) DestroyIcon(icon_);
        icon_ = loaded;
    }
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form1::centreOnScreen() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT frame{};
    GetWindowRect(window_, &frame);
    const RECT& area = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form1::show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(DriveComboBox1);
}

bool Form1::pretranslate(MSG& message) {
    return window_ != nullptr && IsDialogMessageW(window_, &message);
}

bool Form1::enterFolder(const std::wstring& folder) {
    FolderContents contents;
    try {
        contents = readFolderContents(windows::utf8(folder));
    } catch (const Failure&) {
        return false;  // a folder that cannot be read, to the last entry, is not entered
    }
    currentFolder_ = folder;
    folderEntries_ = win32::folderEntries(folder, wideNames(contents.subFolders));
    SendMessageW(DirectoryListBox1, WM_SETREDRAW, FALSE, 0);
    SendMessageW(DirectoryListBox1, LB_RESETCONTENT, 0, 0);
    int current = 0;
    for (std::size_t i = 0; i < folderEntries_.size(); ++i) {
        // The name as the entry's text (for screen readers), its index as its data.
        const LRESULT added =
            SendMessageW(DirectoryListBox1, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(folderEntries_[i].name.c_str()));
        SendMessageW(DirectoryListBox1, LB_SETITEMDATA, static_cast<WPARAM>(added),
                     static_cast<LPARAM>(i));
        if (folderEntries_[i].mark == FolderMark::Current) current = static_cast<int>(i);
    }
    SendMessageW(DirectoryListBox1, LB_SETCURSEL, current, 0);
    SendMessageW(DirectoryListBox1, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(DirectoryListBox1, nullptr, TRUE);
    fillFileList(wideNames(contents.resultFiles));

    const wchar_t letter = driveLetter(folder);
    int shown = -1;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i].letter == letter) shown = static_cast<int>(i);
    }
    if (letter != 0) lastFolderOn_[letter] = folder;
    SendMessageW(DriveComboBox1, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
    return true;
}

void Form1::fillFileList(const std::vector<std::wstring>& names) {
    SendMessageW(FileListBox1, WM_SETREDRAW, FALSE, 0);
    SendMessageW(FileListBox1, LB_RESETCONTENT, 0, 0);
    SendMessageW(FileListBox1, LB_INITSTORAGE, names.size(), names.size() * 32 * sizeof(wchar_t));
    for (const std::wstring& name : names) {
        SendMessageW(FileListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(FileListBox1, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(FileListBox1, nullptr, TRUE);
}

void Form1::chooseDrive() {
    const LRESULT index = SendMessageW(DriveComboBox1, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return;
    const wchar_t letter = drives_[static_cast<std::size_t>(index)].letter;
    if (letter == driveLetter(currentFolder_)) return;
    const auto remembered = lastFolderOn_.find(letter);
    if (remembered != lastFolderOn_.end() && enterFolder(remembered->second)) return;
    // A drive that cannot be entered leaves both lists alone, with no message; the
    // selector keeps showing the drive chosen.
    enterFolder(currentFolderOfDrive(letter));
}

void Form1::enterHighlightedFolder() {
    const LRESULT index = SendMessageW(DirectoryListBox1, LB_GETCURSEL, 0, 0);
    const LRESULT entry =
        SendMessageW(DirectoryListBox1, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    if (index < 0 || entry < 0 || static_cast<std::size_t>(entry) >= folderEntries_.size()) return;
    const std::wstring folder = folderEntries_[static_cast<std::size_t>(entry)].path;
    if (folder != currentFolder_) enterFolder(folder);
}

void Form1::openPopupMenu(LPARAM at) {
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: below the focused entry, or at the list's corner.
        RECT entry{};
        const LRESULT caret = SendMessageW(FileListBox1, LB_GETCARETINDEX, 0, 0);
        if (caret >= 0 && SendMessageW(FileListBox1, LB_GETITEMRECT, static_cast<WPARAM>(caret),
                                       reinterpret_cast<LPARAM>(&entry)) != LB_ERR) {
            point = {entry.left, entry.bottom};
        } else {
            point = {0, 0};
        }
        ClientToScreen(FileListBox1, &point);
    }
    const UINT chosen = seam_.trackPopupMenu(window_, PopupMenu1, point);
    if (chosen != 0) command(static_cast<int>(chosen), 0);
}

void Form1::command(int id, int code) {
    switch (id) {
        case kLbButton3:
            if (code == BN_CLICKED) LbButton3Click();
            break;
        case kLbButton2:
            if (code == BN_CLICKED) LbButton2Click();
            break;
        case kLbButton1:
            if (code == BN_CLICKED) LbButton1Click();
            break;
        case kDriveComboBox1:
            // A choice from the open list, or an arrow key on the closed selector.
            if (code == CBN_SELENDOK || (code == CBN_SELCHANGE &&
                                         !SendMessageW(DriveComboBox1, CB_GETDROPPEDSTATE, 0, 0))) {
                chooseDrive();
            }
            break;
        case kDirectoryListBox1:
            if (code == LBN_DBLCLK) enterHighlightedFolder();
            break;
        case kN1:
            N1Click();
            break;
        case kN2:
            N2Click();
            break;
        case kN3:
            N3Click();
            break;
        case IDOK: {
            // Enter: the focused button fires; elsewhere nothing, as no button is the
            // default one.
            const HWND focus = GetFocus();
            if (focus == LbButton3 || focus == LbButton2 || focus == LbButton1) {
                command(GetDlgCtrlID(focus), BN_CLICKED);
            }
            break;
        }
        default:
            break;  // IDCANCEL from Esc: there is no cancel button
    }
}

void Form1::LbButton3Click() { run_->run(*this, *this); }

void Form1::LbButton2Click() {
    if (window_ != nullptr) DestroyWindow(window_);
}

void Form1::LbButton1Click() {
    const std::wstring page = helpLocation(setup_.programPath);
    const std::wstring whyNot = seam_.openLocation(window_, page);
    // Said as the Qt window says it; the reason comes without a full stop.
    if (!whyNot.empty()) {
        seam_.showError(window_, L"Не удалось открыть справку «" + page + L"»: " + whyNot + L".");
    }
}

// The popup commands count the entries once and touch only those.
void Form1::N1Click() {
    if (itemCount() == 0) return;
    SendMessageW(FileListBox1, LB_SETSEL, FALSE, -1);
}

void Form1::N2Click() {
    if (itemCount() == 0) return;
    SendMessageW(FileListBox1, LB_SETSEL, TRUE, -1);
}

void Form1::N3Click() {
    const int count = itemCount();
    for (int index = 0; index < count; ++index) {
        SendMessageW(FileListBox1, LB_SETSEL, !itemSelected(index), index);
    }
}

Text Form1::promptTitle() {
    const std::wstring title = seam_.askTitle(window_);
    return Text(title.begin(), title.end());
}

std::string Form1::folderText() const { return windows::utf8(currentFolder_); }

namespace {

class WaitCursor : public RunFront::BusySign {
  public:
    explicit WaitCursor(int& busy)
        : busy_(busy), previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {
        ++busy_;
    }
    ~WaitCursor() override {
        --busy_;
        SetCursor(previous_);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    int& busy_;
    HCURSOR previous_;
};

}  // namespace

std::unique_ptr<RunFront::BusySign> Form1::showBusy() {
    auto sign = std::make_unique<WaitCursor>(busy_);
    if (window_ != nullptr) UpdateWindow(window_);  // where the prompt stood
    return sign;
}

void Form1::keepShowing() {
    // Paint messages alone: a click or a key waits in the queue until the run is over.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

int Form1::itemCount() const {
    const LRESULT count = SendMessageW(FileListBox1, LB_GETCOUNT, 0, 0);
    return count < 0 ? 0 : static_cast<int>(count);
}

std::string Form1::itemText(int index) const { return windows::utf8(entryText(index)); }

std::wstring Form1::entryText(int index) const {
    const LRESULT length = SendMessageW(FileListBox1, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(FileListBox1, LB_GETTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
    return text;
}

bool Form1::itemSelected(int index) const {
    return SendMessageW(FileListBox1, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void Form1::showError(const std::string& text) {
    // The run may have brought another program's window to the front.
    if (window_ != nullptr) SetForegroundWindow(window_);
    seam_.showError(window_, windows::wide(text));
}

void Form1::comeForward() {
    if (window_ != nullptr) SetForegroundWindow(window_);
}

void Form1::showInfo(const std::string& text) { seam_.showInfo(window_, windows::wide(text)); }

std::string Form1::openWorkbook(const std::string& path) {
    return windows::utf8(seam_.openWorkbook(window_, windows::wide(path)));
}

LRESULT CALLBACK Form1::windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, w, l);
    // Nothing may unwind through the system's code: a failure ends its command and is
    // shown, and the window stays usable.
    try {
        return form->handle(message, w, l);
    } catch (const std::bad_alloc&) {
        form->seam_.showError(window, L"Недостаточно памяти.");
    } catch (const std::exception& failure) {
        form->seam_.showError(
            window, windows::wide(errorDialogText(std::string("Внутренняя ошибка программы: ") +
                                                  failure.what())));
    }
    return 0;
}

LRESULT Form1::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            command(LOWORD(w), HIWORD(w));
            return 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(w) == FileListBox1) {
                openPopupMenu(l);
                return 0;
            }
            break;
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            item->itemHeight = static_cast<UINT>(scaled(form1::kEntryHeight, scale_));
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            if (item->CtlID != kDirectoryListBox1) break;
            if (item->itemData < folderEntries_.size()) {
                drawFolderEntry(*item, folderEntries_[item->itemData],
                                {font_->handle(), boldFont_->handle(),
                                 scaled(form1::kFolderIndent, scale_), &folderIcons_});
            } else if (item->itemState & ODS_FOCUS) {
                DrawFocusRect(item->hDC, &item->rcItem);
            }
            return TRUE;
        }
        case WM_SETCURSOR:
            if (busy_ > 0) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_DPICHANGED:
            applyDpi(HIWORD(w), reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_ACTIVATE:
            // Back to the control that had the keyboard, as a dialog does.
            if (LOWORD(w) == WA_INACTIVE) {
                focusBeforeDeactivation_ = GetFocus();
            } else if (focusBeforeDeactivation_ != nullptr &&
                       IsChild(window_, focusBeforeDeactivation_)) {
                SetFocus(focusBeforeDeactivation_);
                return 0;
            }
            break;
        case WM_DESTROY:
            if (setup_.endsProgram) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            const HWND window = window_;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            GroupBox1 = DriveComboBox1 = DirectoryListBox1 = FileListBox1 = nullptr;
            GroupBox2 = LbButton3 = LbButton2 = LbButton1 = nullptr;
            return DefWindowProcW(window, message, w, l);
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

}  // namespace verdaxo::win32
