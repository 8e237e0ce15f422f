#pragma once
// The folder list's entries (form/folder_entries.h) with the Win32 window's folder
// texts, and their drawing. The list box itself is an owner-drawn one of Form1; an
// entry's item data is its index here.

#include <windows.h>

#include <string>
#include <vector>

#include "form/folder_entries.h"

namespace verdaxo::win32 {

using FolderEntry = verdaxo::FolderEntry<std::wstring>;

std::vector<FolderEntry> folderEntries(const std::wstring& folder,
                                       const std::vector<std::wstring>& subFolders);

// The shell's small folder icons, at the size asked.
class FolderIcons {
  public:
    FolderIcons() = default;
    ~FolderIcons();
    FolderIcons(const FolderIcons&) = delete;
    FolderIcons& operator=(const FolderIcons&) = delete;
    void load(int size);
    HICON open() const { return open_; }
    HICON closed() const { return closed_; }
    int size() const { return size_; }

  private:
    void release();
    HICON open_ = nullptr;
    HICON closed_ = nullptr;
    int size_ = 0;
};

struct FolderLook {
    HFONT font;
    HFONT currentFont;
    int indent;  // pixels per level
    const FolderIcons* icons;
};

void drawFolderEntry(const DRAWITEMSTRUCT& item, const FolderEntry& entry, const FolderLook& look);

}  // namespace verdaxo::win32
