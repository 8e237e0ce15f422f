#pragma once
// The folder list's entries, as both windows show them: the root and each folder on
// the way down as open folders, the current folder (open, shown in bold), then its
// sub-folders as closed folders one level deeper, each indented by its depth. Paths are
// each window's own (file-system bytes in the Qt window, UTF-16 in the Win32 one).

#include <vector>

namespace verdaxo {

enum class FolderMark { Open, Current, Closed };

template <typename Path>
struct FolderEntry {
    Path path;  // the folder text it stands for
    Path name;  // as shown
    int depth;
    FolderMark mark;
};

// `onTheWay`: the root and each folder down to the current one, which is last (never
// empty). `nameOf(path)` is a folder's name as shown, `childOf(name)` the path of a
// sub-folder of the current folder.
template <typename Path, typename NameOf, typename ChildOf>
std::vector<FolderEntry<Path>> folderEntries(const std::vector<Path>& onTheWay,
                                             const std::vector<Path>& subFolders, NameOf nameOf,
                                             ChildOf childOf) {
    std::vector<FolderEntry<Path>> entries;
    int depth = 0;
    for (const Path& step : onTheWay) {
        entries.push_back({step, nameOf(step), depth++, FolderMark::Open});
    }
    entries.back().mark = FolderMark::Current;
    for (const Path& name : subFolders) {
        entries.push_back({childOf(name), name, depth, FolderMark::Closed});
    }
    return entries;
}

}  // namespace verdaxo
