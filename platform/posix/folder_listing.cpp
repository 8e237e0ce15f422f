#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace verdaxo {
namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

EntryKind kindOf(int folder, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG:
            return EntryKind::PlainFile;
        case DT_DIR:
            return EntryKind::Folder;
        case DT_UNKNOWN:
        case DT_LNK: {
            struct stat status {};
            if (::fstatat(folder, entry.d_name, &status, 0) != 0) return EntryKind::Other;
            if (S_ISREG(status.st_mode)) return EntryKind::PlainFile;
            return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::Other;
        }
        default:
            return EntryKind::Other;
    }
}

}  // namespace

ListingFailure listFolder(const std::string& folder,
                          const std::function<bool(std::string_view)>& wanted,
                          const std::function<void(std::string_view name, EntryKind kind)>& found) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return {lastSystemError(), false};
    std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(descriptor));
    if (!directory) {
        const SystemError error = lastSystemError();
        ::close(descriptor);
        return {error, false};
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0) return {lastSystemError(), true};
            return {};
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == ".." || !wanted(name)) continue;
        found(name, kindOf(descriptor, *entry));
    }
}

}  // namespace verdaxo
