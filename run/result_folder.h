#pragma once
// The result files of a folder, as the file lists of both windows show them and the
// command line takes them: plain files (a symbolic link to a plain file counts as one)
// whose names end in ".txt" in any letter case, without hidden files (names beginning
// with ".", and on Windows those the system marks hidden) and without folders, sorted
// with letter case ignored. The windows' folder lists show the visible sub-folders in
// the same order.
//
// The order compares the names decoded from UTF-8 character by character, with Latin
// and Cyrillic letters folded to lower case and "ё" placed right after "е"; a byte
// that is not valid UTF-8 sorts after every character, by its value; names equal in
// that order keep a fixed order by their bytes.

#include <string>
#include <vector>

namespace verdaxo {

// Entry names (file-system bytes, no folder part). Throws IoError when the folder
// cannot be read.
std::vector<std::string> listResultFiles(const std::string& folder);

// What a window shows of a folder, read in one pass.
struct FolderContents {
    std::vector<std::string> subFolders;   // names not beginning with "."
    std::vector<std::string> resultFiles;  // as listResultFiles()
};
// Throws IoError when the folder cannot be read to its end.
FolderContents readFolderContents(const std::string& folder);

// True when `left` comes before `right` in the list order above.
bool comesBeforeInFileList(const std::string& left, const std::string& right);

}  // namespace verdaxo
