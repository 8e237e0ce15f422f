#include "platform/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace verdaxo {
namespace {

// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::PlainFile;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISFIFO(mode)) return FileKind::Pipe;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

std::optional<std::string> readLink(const std::string& path) {
    std::string link(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < link.size()) {
            link.resize(static_cast<std::size_t>(length));
            return link;
        }
        link.resize(link.size() * 2);
    }
}

// The replaced file's owner, group and permission bits, given to the new one.
SystemError keepAttributes(int fd, const KeptAttributes& kept) {
    const auto owner = static_cast<uid_t>(kept.owner);
    const auto group = static_cast<gid_t>(kept.group);
    if (::geteuid() == 0) {
        if (::fchown(fd, owner, group) != 0) return lastSystemError();
    } else if (group != ::getegid()) {
        // Only a group of one's own can be given; otherwise the new file keeps ours.
        if (::fchown(fd, static_cast<uid_t>(-1), group) != 0 && errno != EPERM) {
            return lastSystemError();
        }
    }
    if (::fchmod(fd, static_cast<mode_t>(kept.mode) & 07777) != 0) return lastSystemError();
    return {};
}

enum class Outcome { Placed, Taken, Unsupported, Failed };

Outcome renameNoReplace(const std::string& from, const std::string& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return Outcome::Placed;
    }
    error = errno;
    if (error == EEXIST) return Outcome::Taken;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) return Outcome::Unsupported;
    return Outcome::Failed;
}

Outcome linkAndUnlink(const std::string& from, const std::string& to, int& error) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        // The file is in place under its new name; should the old one not go, a
        // second name for the same file is the lesser harm.
        (void)::unlink(from.c_str());
        return Outcome::Placed;
    }
    error = errno;
    if (error == EEXIST) return Outcome::Taken;
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
        return Outcome::Unsupported;
    }
    return Outcome::Failed;
}

// The name is first claimed as an empty file of ours, which the rename then replaces.
Outcome reserveAndRename(const std::string& from, const std::string& to, int& error) {
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? Outcome::Taken : Outcome::Failed;
    }
    if (::close(fd) != 0) {
        error = errno;
        (void)::unlink(to.c_str());
        return Outcome::Failed;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return Outcome::Placed;
    error = errno;
    (void)::unlink(to.c_str());  // our empty claim on the name; the rename's error is the news
    return Outcome::Failed;
}

Outcome tryPlace(NoReplaceMethod& method, const std::string& from, const std::string& to,
                 int& error) {
    switch (method) {
        case NoReplaceMethod::Best:
        case NoReplaceMethod::RenameNoReplace: {
            const Outcome outcome = renameNoReplace(from, to, error);
            if (outcome != Outcome::Unsupported || method == NoReplaceMethod::RenameNoReplace) {
                return outcome == Outcome::Unsupported ? Outcome::Failed : outcome;
            }
            method = NoReplaceMethod::LinkAndUnlink;
            [[fallthrough]];
        }
        case NoReplaceMethod::LinkAndUnlink: {
            const Outcome outcome = linkAndUnlink(from, to, error);
            if (outcome != Outcome::Unsupported) return outcome;
            method = NoReplaceMethod::ReserveAndRename;
            [[fallthrough]];
        }
        case NoReplaceMethod::ReserveAndRename:
            return reserveAndRename(from, to, error);
    }
    return Outcome::Failed;
}

}  // namespace

PathParts splitPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder == "/") return "/" + name;
    return folder + "/" + name;
}

char separatorAfter(const std::string& /*folder*/) { return '/'; }

bool refusedInFileName(char32_t c) { return c == U'/'; }

bool isAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

SystemError lookAt(const std::string& path, FileFacts& facts) {
    facts = {};
    struct stat followed {};
    if (::stat(path.c_str(), &followed) != 0) {
        if (errno == ENOENT) return {};
        return lastSystemError();
    }
    facts.kind = kindOf(followed.st_mode);
    facts.attributes.mode = followed.st_mode;
    facts.attributes.owner = followed.st_uid;
    facts.attributes.group = followed.st_gid;
    return {};
}

bool entryExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

SystemError resolveLinks(const std::string& path, std::string& resolved) {
    resolved = path;
    for (int links = 0;; ++links) {
        struct stat own {};
        if (::lstat(resolved.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return {};
        if (links == kMaxLinks) return systemError(SystemCondition::TooManyLinks);
        const std::optional<std::string> link = readLink(resolved);
        if (!link) return lastSystemError();
        resolved = !link->empty() && link->front() == '/'
                       ? *link
                       : joinPath(splitPath(resolved).folder, *link);
    }
}

SystemError createNewFile(const std::string& path, bool privateMode) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateMode ? 0600 : 0666);
    if (fd < 0) return lastSystemError();
    ::close(fd);
    return {};
}

SystemError removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return lastSystemError();
    return {};
}

SystemError syncAndKeep(const std::string& path, const KeptAttributes* kept) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lastSystemError();
    SystemError failure;
    if (::fsync(fd) != 0) {
        failure = lastSystemError();
    } else if (kept != nullptr) {
        failure = keepAttributes(fd, *kept);
    }
    ::close(fd);
    return failure;
}

SystemError replaceFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return lastSystemError();
    return {};
}

MoveOutcome moveWithoutReplacing(const std::string& from, const std::string& to,
                                 NoReplaceMethod& method, SystemError& error) {
    int code = 0;
    switch (tryPlace(method, from, to, code)) {
        case Outcome::Placed:
            return MoveOutcome::Placed;
        case Outcome::Taken:
            return MoveOutcome::Taken;
        case Outcome::Unsupported:
        case Outcome::Failed:
            break;
    }
    error = SystemError(code);
    return MoveOutcome::Failed;
}

SystemError syncFolder(const std::string& folder) {
    const std::string path = folder.empty() ? std::string(".") : folder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastSystemError();
    SystemError failure;
    if (::fsync(fd) != 0 && errno != EINVAL) failure = lastSystemError();
    ::close(fd);
    return failure;
}

AnonymousFile::~AnonymousFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

SystemError AnonymousFile::create() {
    const int fd = ::memfd_create("verdaxo-summary", MFD_CLOEXEC);
    if (fd < 0) return lastSystemError();
    handle_ = fd;
    path_ = "/proc/self/fd/" + std::to_string(fd);
    return {};
}

SystemError AnonymousFile::copyToStandardOutput() {
    const int fd = static_cast<int>(handle_);
    char buffer[64 * 1024];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastSystemError();
        }
        if (got == 0) return {};
        offset += got;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(STDOUT_FILENO, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return lastSystemError();
            }
            done += put;
        }
    }
}

}  // namespace verdaxo
