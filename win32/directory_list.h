#pragma once
// The folder list's entries and their drawing: the root and each folder on the way
// down as open folders, the current folder (open, in bold), then its sub-folders as
// closed folders, each indented by its depth. The list box itself is an owner-drawn
// one of Form1; an entry's item data is its index here.

#include <windows.h>

#include <string>
#include <vector>

namespace verdaxo::win32 {

enum class FolderMark { Open, Current, Closed };

struct FolderEntry {
    std::wstring path;  // the folder text it stands for
    std::wstring name;  // as shown
    int depth;
    FolderMark mark;
};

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
