#pragma once
// What the folder list and the file list show of a folder, read with the system's file
// search: its visible sub-folders, and its result files ("*.txt" in any letter case,
// plain files only: folders, hidden and system files left out, read-only ones listed).
// Both in the lists' order: letter case ignored as the user's locale has it.

#include <optional>
#include <string>
#include <vector>

namespace verdaxo::win32 {

struct FolderContents {
    std::vector<std::wstring> subFolders;
    std::vector<std::wstring> resultFiles;
};

// Nothing when the folder cannot be read (gone, access denied, no medium); never asks
// the user for a medium.
std::optional<FolderContents> readFolder(const std::wstring& folder);

// The lists' order; names equal but for letter case keep a fixed order.
bool comesBefore(const std::wstring& left, const std::wstring& right);

}  // namespace verdaxo::win32
