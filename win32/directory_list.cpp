#include "win32/directory_list.h"

#include <shellapi.h>

#include "win32/folder_path.h"

namespace verdaxo::win32 {
namespace {

// The shell's folder icon, as it shows any folder (open or closed).
HICON shellFolderIcon(bool open, int size) {
    SHFILEINFOW info{};
    const UINT which = size > GetSystemMetrics(SM_CXSMICON) ? SHGFI_LARGEICON : SHGFI_SMALLICON;
    if (!SHGetFileInfoW(
            L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
            SHGFI_USEFILEATTRIBUTES | SHGFI_ICON | which | (open ? SHGFI_OPENICON : 0)) ||
        info.hIcon == nullptr) {
        return nullptr;
    }
    HICON sized = static_cast<HICON>(CopyImage(info.hIcon, IMAGE_ICON, size, size, 0));
    DestroyIcon(info.hIcon);
    return sized;
}

}  // namespace

std::vector<FolderEntry> folderEntries(const std::wstring& folder,
                                       const std::vector<std::wstring>& subFolders) {
    return verdaxo::folderEntries(
        foldersOnTheWay(folder), subFolders,
        [](const std::wstring& step) { return folderName(step); },
        [&](const std::wstring& name) { return childFolder(folder, name); });
}

FolderIcons::~FolderIcons() { release(); }

void FolderIcons::release() {
    for (HICON* icon : {&open_, &closed_}) {
        if (*icon != nullptr) DestroyIcon(*icon);
        *icon = nullptr;
    }
}

void FolderIcons::load(int size) {
    release();
    size_ = size;
    open_ = shellFolderIcon(true, size);
    closed_ = shellFolderIcon(false, size);
}

void drawFolderEntry(const DRAWITEMSTRUCT& item, const FolderEntry& entry, const FolderLook& look) {
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int itemHeight = item.rcItem.bottom - item.rcItem.top;
    int left = item.rcItem.left + 2 + entry.depth * look.indent;
    const HICON icon = entry.mark == FolderMark::Closed ? look.icons->closed() : look.icons->open();
    if (icon != nullptr) {
        const int size = look.icons->size();
        DrawIconEx(dc, left, item.rcItem.top + (itemHeight - size) / 2, icon, size, size, 0,
                   nullptr, DI_NORMAL);
        left += size + 3;
    }
    RECT text = item.rcItem;
    text.left = left;
    const HGDIOBJ previous =
        SelectObject(dc, entry.mark == FolderMark::Current ? look.currentFont : look.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, entry.name.c_str(), static_cast<int>(entry.name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace verdaxo::win32
