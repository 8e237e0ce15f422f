#include "app/folder_path.h"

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

}  // namespace verdaxo
