#include "app/folder_path.h"

#include <algorithm>

#include "run/folder_walk.h"
#include "run/result_folder.h"

namespace verdaxo {

std::string childFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::vector<std::string> foldersOnTheWay(const std::string& folder) {
    std::vector<std::string> folders{"/"};
    for (std::size_t end = folder.find('/', 1); !folder.empty() && folder != "/";
         end = folder.find('/', end + 1)) {
        folders.push_back(folder.substr(0, end));
        if (end == std::string::npos) break;
    }
    return folders;
}

std::string folderName(const std::string& folder) {
    if (folder == "/") return folder;
    return folder.substr(folder.rfind('/') + 1);
}

std::optional<std::vector<std::string>> readSubFolders(const std::string& folder) {
    std::vector<std::string> names;
    try {
        walkFolder(
            folder, [](std::string_view name) { return name.front() != '.'; },
            [&names](std::string_view name, EntryKind kind) {
                if (kind == EntryKind::Folder) names.emplace_back(name);
            });
    } catch (const IoError&) {
        return std::nullopt;  // a folder that cannot be read, to the last entry, is not entered
    }
    std::sort(names.begin(), names.end(), comesBeforeInFileList);
    return names;
}

}  // namespace verdaxo
