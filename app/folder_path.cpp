#include "app/folder_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "run/result_folder.h"

namespace verdaxo {
namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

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
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(descriptor));
    if (!directory) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] == '.') continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status {};
            isFolder =
                ::fstatat(descriptor, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder) names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end(), comesBeforeInFileList);
    return names;
}

}  // namespace verdaxo
