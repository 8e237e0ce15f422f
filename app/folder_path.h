#pragma once
// Folder paths as the folder list walks them: file-system bytes, absolute, "/" at the
// root and no trailing "/" elsewhere, so that they are the folder text the run takes.

#include <string>
#include <vector>

namespace verdaxo {

// `folder` and one more name below it.
std::string childFolder(const std::string& folder, const std::string& name);

// The root and each folder on the way down to `folder`, `folder` itself last.
std::vector<std::string> foldersOnTheWay(const std::string& folder);

// The last name of the path ("/" for the root).
std::string folderName(const std::string& folder);

}  // namespace verdaxo
