#include "tests/win32/window_test_support.h"

#include <windowsx.h>

#include <chrono>
#include <memory>

#include "platform/windows/wide_text.h"
#include "run/run_target.h"

namespace verdaxo::win32::test {

std::wstring ScriptedSeam::askTitle(HWND) {
    ++titlesAsked;
    log.push_back(L"askTitle");
    if (titles.empty()) return {};
    std::wstring title = titles.front();
    titles.pop_front();
    return title;
}

void ScriptedSeam::showError(HWND, const std::wstring& text) {
    errors.push_back(text);
    log.push_back(L"error: " + text);
}

void ScriptedSeam::showInfo(HWND, const std::wstring& text) {
    infos.push_back(text);
    log.push_back(L"info: " + text);
}

std::wstring ScriptedSeam::openLocation(HWND, const std::wstring& location) {
    locations.push_back(location);
    log.push_back(L"location: " + location);
    return locationFailure;
}

std::wstring ScriptedSeam::openWorkbook(HWND, const std::wstring& path) {
    workbooksOpened.push_back(path);
    log.push_back(L"open: " + path);
    return openFailure;
}

UINT ScriptedSeam::trackPopupMenu(HWND, HMENU menu, POINT at) {
    PopupCall call{at, {}};
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
        call.items.emplace_back(GetMenuItemID(menu, i), caption);
    }
    popups.push_back(std::move(call));
    log.push_back(L"popup");
    return popupChoice;
}

RunCommandSetup RecordingRun::command() {
    class Target : public RunTarget {
      public:
        explicit Target(RecordingRun& recorder) : recorder_(recorder) {}
        RunOutcome run(RunSelection& selection) override { return recorder_.run(selection); }
        bool isLive() const override { return recorder_.live; }

      private:
        RecordingRun& recorder_;
    };
    RunCommandSetup setup;
    setup.makeTarget = [this](TargetRequest) { return std::make_unique<Target>(*this); };
    setup.redrawInterval = std::chrono::milliseconds(0);
    return setup;
}

RunOutcome RecordingRun::run(RunSelection& selection) {
    SeenSelection seen{windows::wide(selection.folderText()), {}, {}};
    const int count = selection.itemCount();
    for (int i = 0; i < count; ++i) {
        seen.items.push_back(windows::wide(selection.itemText(i)));
        if (selection.itemSelected(i)) seen.selected.push_back(seen.items.back());
    }
    runs.push_back(std::move(seen));
    return then ? then(selection) : RunOutcome{};
}

ScratchFolder::ScratchFolder() {
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    root_ = std::filesystem::path(temporary) /
            (L"verdaxo-window-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(GetTickCount64()));
    std::filesystem::create_directories(root_);
    // The folder text form: a full path without a trailing backslash.
    wchar_t full[MAX_PATH + 1] = {};
    GetFullPathNameW(root_.c_str(), MAX_PATH + 1, full, nullptr);
    root_ = full;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(root_, ignored);
}

std::wstring ScratchFolder::path(const std::wstring& below) const {
    std::wstring text = root_.wstring();
    while (!text.empty() && text.back() == L'\\') text.pop_back();
    return below.empty() ? text : text + L'\\' + below;
}

void ScratchFolder::makeFolder(const std::wstring& below, DWORD attributes) const {
    std::filesystem::create_directories(path(below));
    if (attributes != 0) SetFileAttributesW(path(below).c_str(), attributes);
}

void ScratchFolder::makeFile(const std::wstring& below, DWORD attributes) const {
    HANDLE file = CreateFileW(path(below).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (attributes != 0) SetFileAttributesW(path(below).c_str(), attributes);
}

void pumpMessages(Form1& form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!form.pretranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

RECT placeInWindow(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

namespace {

LPARAM entryPoint(HWND list, int index) {
    RECT entry{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&entry));
    return MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
}

}  // namespace

// The button's release is queued before its press is handled, as it is when a user
// clicks: the list box's drag detection reads it from the queue.
void clickEntry(Form1& form, HWND list, int index, UINT keys) {
    const LPARAM at = entryPoint(list, index);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    PostMessageW(list, WM_LBUTTONUP, keys, at);
    pumpMessages(form);
}

void doubleClickEntry(Form1& form, HWND list, int index) {
    const LPARAM at = entryPoint(list, index);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    pumpMessages(form);
}

void rightClickEntry(Form1& form, HWND list, int index) {
    const LPARAM at = entryPoint(list, index);
    PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(list, WM_RBUTTONUP, 0, at);
    pumpMessages(form);
}

void pressKey(Form1& form, HWND control, UINT key, bool system) {
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    const LPARAM up = down | (1 << 30) | (static_cast<LPARAM>(1) << 31);
    PostMessageW(control, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, down);
    PostMessageW(control, system ? WM_SYSKEYUP : WM_KEYUP, key, up);
    pumpMessages(form);
}

std::vector<std::wstring> entries(HWND list) {
    std::vector<std::wstring> texts;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                          L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        texts.push_back(text);
    }
    return texts;
}

std::vector<int> selectedEntries(HWND list) {
    std::vector<int> selected;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageW(list, LB_GETSEL, i, 0) > 0) selected.push_back(static_cast<int>(i));
    }
    return selected;
}

}  // namespace verdaxo::win32::test
