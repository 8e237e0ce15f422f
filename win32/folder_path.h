#pragma once
// Folder texts as the folder list walks them and the run takes them: full paths, a
// drive root with its backslash ("C:\"), any other folder without a trailing one
// ("C:\Results\9A"), a network folder by its UNC path, whose root is the share
// ("\\server\share"). Pure text: nothing here asks the file system.

#include <string>
#include <vector>

namespace verdaxo::win32 {

// A full path put into the form above; "\\?\" prefixes dropped, "/" read as "\".
std::wstring asFolderText(std::wstring path);

// The root and each folder on the way down to `folder`, `folder` itself last.
std::vector<std::wstring> foldersOnTheWay(const std::wstring& folder);

// `folder` and one more name below it.
std::wstring childFolder(const std::wstring& folder, const std::wstring& name);

// The last name of the path; a root is shown whole ("C:\", "\\server\share").
std::wstring folderName(const std::wstring& folder);

// The drive letter in upper case ("C" for "C:\x"), or 0 for a UNC path.
wchar_t driveLetter(const std::wstring& folder);

}  // namespace verdaxo::win32
