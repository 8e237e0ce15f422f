#include "win32/folder_path.h"

#include <algorithm>
#include <cwctype>

namespace verdaxo::win32 {
namespace {

bool isUnc(const std::wstring& path) {
    return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

// Where the root ends: after "C:\" or after "\\server\share".
std::size_t rootLength(const std::wstring& folder) {
    if (!isUnc(folder)) return std::min<std::size_t>(3, folder.size());
    const std::size_t server = folder.find(L'\\', 2);
    if (server == std::wstring::npos) return folder.size();
    const std::size_t share = folder.find(L'\\', server + 1);
    return share == std::wstring::npos ? folder.size() : share;
}

}  // namespace

std::wstring asFolderText(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.rfind(LR"(\\?\UNC\)", 0) == 0) {
        path.erase(2, 6);
    } else if (path.rfind(LR"(\\?\)", 0) == 0) {
        path.erase(0, 4);
    }
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    const std::size_t keep = isUnc(path) ? rootLength(path) : 3;
    while (path.size() > keep && path.back() == L'\\') path.pop_back();
    // "\\server\share\" has its one trailing backslash past the root.
    if (isUnc(path) && path.size() > 2 && path.back() == L'\\') path.pop_back();
    return path;
}

std::vector<std::wstring> foldersOnTheWay(const std::wstring& folder) {
    const std::size_t root = rootLength(folder);
    std::vector<std::wstring> folders{folder.substr(0, root)};
    for (std::size_t end = folder.find(L'\\', root + 1); root < folder.size();
         end = folder.find(L'\\', end + 1)) {
        folders.push_back(folder.substr(0, end));
        if (end == std::wstring::npos) break;
    }
    return folders;
}

std::wstring childFolder(const std::wstring& folder, const std::wstring& name) {
    return !folder.empty() && folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

std::wstring folderName(const std::wstring& folder) {
    if (folder.size() <= rootLength(folder)) return folder;
    return folder.substr(folder.rfind(L'\\') + 1);
}

wchar_t driveLetter(const std::wstring& folder) {
    if (folder.size() < 2 || folder[1] != L':') return 0;
    return static_cast<wchar_t>(std::towupper(folder[0]));
}

}  // namespace verdaxo::win32
