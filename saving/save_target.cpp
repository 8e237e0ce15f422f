#include "saving/save_target.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "results/locale_text.h"
#include "results/text.h"
#include "saving/unique_placement.h"

namespace verdaxo {
namespace {

// Room for the temporary name's prefix and suffix within a file name's 255 bytes.
constexpr std::size_t kMaxBaseInTemporaryName = 200;
constexpr int kNameAttempts = 100;
// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

std::atomic<unsigned> temporaryCounter{0};

// The folder part of a path as written: "" for a bare name, "/" at the root.
std::string writtenFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryName(const std::string& folder, const std::string& base) {
    return pathInFolder(folder, "." + base.substr(0, kMaxBaseInTemporaryName) + ".~" +
                                    std::to_string(getpid()) + "-" +
                                    std::to_string(temporaryCounter++) + ".tmp");
}

// Why a path that exists cannot receive the workbook.
std::string notARegularFile(mode_t mode) {
    if (S_ISDIR(mode)) return systemReason(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "по этому пути находится устройство, а не файл";
    if (S_ISFIFO(mode)) return "по этому пути находится канал, а не файл";
    if (S_ISSOCK(mode)) return "по этому пути находится сокет, а не файл";
    return "по этому пути находится не обычный файл";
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

}  // namespace

std::string saveFailureMessage(const std::string& path, const std::string& reason) {
    return "Не удалось сохранить сводку в файл «" + toUtf8(fromUtf8(path)) + "»: " + reason;
}

std::string standardOutputFailureMessage(const std::string& reason) {
    return "Не удалось вывести сводку в стандартный вывод: " + reason;
}

SaveTarget::SaveTarget(std::string target, SavePolicy policy)
    : target_(std::move(target)), policy_(policy) {
    if (policy_ == SavePolicy::StandardOutput) {
        // A file without a name: nothing on disk to clean up, whatever ends the process.
        memoryFile_ = ::memfd_create("verdaxo-summary", MFD_CLOEXEC);
        if (memoryFile_ < 0) throw SaveError(standardOutputFailureMessage(systemReason(errno)));
        temporary_ = "/proc/self/fd/" + std::to_string(memoryFile_);
        return;
    }
    if (baseOf(target_).empty()) {
        throw SaveError(saveFailureMessage(target_, "не указано имя файла"));
    }
    const std::string destination =
        policy_ == SavePolicy::ReplaceWhenComplete ? resolveTarget() : target_;
    folder_ = writtenFolderOf(destination);
    name_ = baseOf(destination);
    scratch_ = folder_.empty() ? std::string(".") : folder_;

    // Written while no one else may read it when an existing file is to be replaced:
    // its permissions are the existing file's, set at commit.
    const mode_t mode = existing_ ? 0600 : 0666;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = temporaryName(folder_, name_);
        const InterruptsHeld held;  // created and registered as one step
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = std::move(candidate);
            pending_ = PendingFile(temporary_);
            hasTemporary_ = true;
            return;
        }
        if (errno != EEXIST) throw SaveError(saveFailureMessage(target_, systemReason(errno)));
    }
    throw SaveError(saveFailureMessage(target_, systemReason(EEXIST)));
}

// The file the target names, its links followed; remembers it when it exists.
std::string SaveTarget::resolveTarget() {
    struct stat followed {};
    if (::stat(target_.c_str(), &followed) == 0) {
        if (!S_ISREG(followed.st_mode)) {
            throw SaveError(saveFailureMessage(target_, notARegularFile(followed.st_mode)));
        }
        existing_ = followed;
    } else if (errno != ENOENT) {
        throw SaveError(saveFailureMessage(target_, systemReason(errno)));
    }
    // A dangling link is followed too: the new file goes where it points.
    std::string path = target_;
    for (int links = 0;; ++links) {
        struct stat own {};
        if (::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return path;
        if (links == kMaxLinks) throw SaveError(saveFailureMessage(target_, systemReason(ELOOP)));
        const std::optional<std::string> link = readLink(path);
        if (!link) throw SaveError(saveFailureMessage(target_, systemReason(errno)));
        path = !link->empty() && link->front() == '/' ? *link
                                                      : pathInFolder(writtenFolderOf(path), *link);
    }
}

SaveTarget::~SaveTarget() {
    removeTemporary();
    if (memoryFile_ >= 0) ::close(memoryFile_);
}

const char* SaveTarget::scratchFolder() const {
    return policy_ == SavePolicy::StandardOutput ? nullptr : scratch_.c_str();
}

void SaveTarget::removeTemporary() noexcept {
    if (!hasTemporary_) return;
    // Called on the way out of a failure, which is what the user is told of; a file
    // that will not go is not a second failure to report (ENOENT: already gone).
    (void)::unlink(temporary_.c_str());
    pending_.release();
    hasTemporary_ = false;
}

void SaveTarget::fail(const std::string& reason) {
    removeTemporary();
    if (policy_ == SavePolicy::StandardOutput)
        throw SaveError(standardOutputFailureMessage(reason));
    throw SaveError(saveFailureMessage(target_, reason));
}

// The replaced file's owner, group and permission bits, given to the new one.
void SaveTarget::keepAttributes(int fd) {
    if (!existing_) return;
    if (::geteuid() == 0) {
        if (::fchown(fd, existing_->st_uid, existing_->st_gid) != 0) fail(systemReason(errno));
    } else if (existing_->st_gid != ::getegid()) {
        // Only a group of one's own can be given; otherwise the new file keeps ours.
        if (::fchown(fd, static_cast<uid_t>(-1), existing_->st_gid) != 0 && errno != EPERM) {
            fail(systemReason(errno));
        }
    }
    if (::fchmod(fd, existing_->st_mode & 07777) != 0) fail(systemReason(errno));
}

std::string SaveTarget::writeToStandardOutput() {
    char buffer[64 * 1024];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(memoryFile_, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(systemReason(errno));
        }
        if (got == 0) break;
        offset += got;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(STDOUT_FILENO, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                fail(systemReason(errno));
            }
            done += put;
        }
    }
    return target_;
}

std::string SaveTarget::commit(Completeness completeness) {
    if (policy_ == SavePolicy::StandardOutput) return writeToStandardOutput();

    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(systemReason(errno));
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    if (synced) {
        try {
            keepAttributes(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
    if (!synced) fail(systemReason(syncError));

    const InterruptsHeld held;  // the file moves and leaves the table as one step
    if (policy_ == SavePolicy::ReplaceWhenComplete && completeness == Completeness::Complete) {
        const std::string destination = pathInFolder(folder_, name_);
        if (::rename(temporary_.c_str(), destination.c_str()) != 0) fail(systemReason(errno));
        pending_.release();
        hasTemporary_ = false;
        if (const int error = syncFolder(folder_); error != 0) {
            throw SaveError(saveFailureMessage(target_, systemReason(error)));
        }
        return destination;
    }

    const std::string partial = partialName(name_);
    const bool replacing = policy_ == SavePolicy::ReplaceWhenComplete;
    const bool complete = completeness == Completeness::Complete;
    const Placement placed = placeWithoutReplacing(temporary_, folder_, [&](int n) {
        if (complete) return numberedName(name_, n);
        // The named file while it is free; then names of its own beside it.
        if (replacing) return n == 1 ? name_ : numberedName(partial, n - 1);
        return numberedName(partial, n);
    });
    if (!placed.path.empty()) {
        pending_.release();
        hasTemporary_ = false;
    }
    if (placed.error != 0) {
        if (placed.path.empty()) fail(systemReason(placed.error));
        throw SaveError(saveFailureMessage(target_, systemReason(placed.error)));
    }
    return placed.path;
}

}  // namespace verdaxo
