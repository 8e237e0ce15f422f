#include "run/io_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace verdaxo {
namespace {

// The folder that holds what `path` names: "." for a bare name, trailing "/" dropped.
std::string holdingFolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    const auto end = path.find_last_not_of('/', slash);
    if (end == std::string::npos) return "/";
    return path.substr(0, end + 1);
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string ioErrorMessage(int code, bool folderExists) {
    switch (code) {
        case ENOENT:
            return folderExists ? "File not found" : "Invalid filename";
        case ENOTDIR:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(code);
    }
}

IoError ioErrorFor(int code, const std::string& path) {
    const bool folderExists = code == ENOENT && isFolder(holdingFolderOf(path));
    return IoError(code, ioErrorMessage(code, folderExists));
}

}  // namespace verdaxo
