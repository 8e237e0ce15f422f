#include "saving/unique_placement.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace verdaxo {
namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr int kMaxTries = 10000;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops whole UTF-8 characters from the end until `stem` fits `bytes`.
std::string shortened(std::string stem, std::size_t bytes) {
    while (stem.size() > bytes) {
        while (!stem.empty() && isContinuationByte(stem.back())) stem.pop_back();
        if (!stem.empty()) stem.pop_back();  // the lead byte, or a one-byte character
    }
    return stem;
}

// " (k)" at the end of `stem`: k, or 0 when there is none.
int trailingNumber(const std::string& stem, std::size_t& start) {
    if (stem.size() < 4 || stem.back() != ')') return 0;
    std::size_t open = stem.rfind(" (");
    if (open == std::string::npos || open + 3 > stem.size() - 1) return 0;
    int number = 0;
    for (std::size_t i = open + 2; i + 1 < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9' || number > 100000) return 0;
        number = number * 10 + (stem[i] - '0');
    }
    if (number < 2 || stem[open + 2] == '0') return 0;
    start = open;
    return number;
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

Outcome tryPlace(PlacementMethod& method, const std::string& from, const std::string& to,
                 int& error) {
    switch (method) {
        case PlacementMethod::Best:
        case PlacementMethod::RenameNoReplace: {
            const Outcome outcome = renameNoReplace(from, to, error);
            if (outcome != Outcome::Unsupported || method == PlacementMethod::RenameNoReplace) {
                return outcome == Outcome::Unsupported ? Outcome::Failed : outcome;
            }
            method = PlacementMethod::LinkAndUnlink;
            [[fallthrough]];
        }
        case PlacementMethod::LinkAndUnlink: {
            const Outcome outcome = linkAndUnlink(from, to, error);
            if (outcome != Outcome::Unsupported) return outcome;
            method = PlacementMethod::ReserveAndRename;
            [[fallthrough]];
        }
        case PlacementMethod::ReserveAndRename:
            return reserveAndRename(from, to, error);
    }
    return Outcome::Failed;
}

}  // namespace

std::string pathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder == "/") return "/" + name;
    return folder + "/" + name;
}

std::string numberedName(const std::string& name, int n) {
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    std::string suffix;
    if (n > 1) {
        std::size_t start = 0;
        const int counted = trailingNumber(stem, start);
        if (counted > 0) stem.resize(start);
        suffix = " (" + std::to_string(counted > 0 ? counted + n - 1 : n) + ")";
    }
    const std::size_t room =
        kMaxNameBytes - std::min(kMaxNameBytes, suffix.size() + extension.size());
    if (stem.size() + suffix.size() + extension.size() > kMaxNameBytes)
        stem = shortened(stem, room);
    return stem + suffix + extension;
}

std::string partialName(const std::string& name) {
    static const std::string marker = " (неполная)";
    // Room for the number that numberedName() may add later.
    constexpr std::size_t kNumberRoom = 8;
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::size_t fixed = marker.size() + extension.size() + kNumberRoom;
    if (stem.size() + fixed > kMaxNameBytes)
        stem = shortened(stem, kMaxNameBytes - std::min(kMaxNameBytes, fixed));
    return stem + marker + extension;
}

Placement placeWithoutReplacing(const std::string& from, const std::string& folder,
                                const std::function<std::string(int)>& candidate,
                                PlacementMethod method) {
    Placement placement;
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::string to = pathInFolder(folder, candidate(n));
        int error = 0;
        switch (tryPlace(method, from, to, error)) {
            case Outcome::Placed:
                placement.path = to;
                placement.error = syncFolder(folder);
                return placement;
            case Outcome::Taken:
                continue;
            case Outcome::Unsupported:
            case Outcome::Failed:
                placement.error = error;
                return placement;
        }
    }
    placement.error = EEXIST;
    return placement;
}

int syncFolder(const std::string& folder) {
    const std::string path = folder.empty() ? std::string(".") : folder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) error = errno;
    ::close(fd);
    return error;
}

}  // namespace verdaxo
