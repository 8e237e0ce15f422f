#include "app/volumes.h"

#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <array>

namespace verdaxo {
namespace {

constexpr std::array<std::string_view, 27> kPseudoFileSystems = {
    "proc",        "sysfs",           "devtmpfs",   "devpts",
    "cgroup",      "cgroup2",         "securityfs", "debugfs",
    "tracefs",     "pstore",          "bpf",        "mqueue",
    "hugetlbfs",   "fusectl",         "configfs",   "autofs",
    "binfmt_misc", "efivarfs",        "rpc_pipefs", "nsfs",
    "selinuxfs",   "tmpfs",           "ramfs",      "squashfs",
    "fuse.portal", "fuse.gvfsd-fuse", "rootfs",
};

constexpr std::array<std::string_view, 8> kNetworkFileSystems = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p",
};

bool holds(const std::string& mountPoint, const std::string& folder) {
    if (mountPoint == "/") return !folder.empty() && folder.front() == '/';
    return folder.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (folder.size() == mountPoint.size() || folder[mountPoint.size()] == '/');
}

}  // namespace

bool isListedFileSystem(std::string_view type) {
    return !type.empty() && std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), type) ==
                                kPseudoFileSystems.end();
}

bool isNetworkFileSystem(std::string_view type) {
    return std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(), type) !=
           kNetworkFileSystems.end();
}

QString volumeCaption(const QString& mountPoint, const QString& label, std::string_view type,
                      const QString& source) {
    if (isNetworkFileSystem(type) && !source.isEmpty()) {
        return mountPoint + ' ' + source.toLower();
    }
    if (!label.isEmpty()) return mountPoint + " [" + label.toLower() + ']';
    return mountPoint;
}

std::vector<Volume> listVolumes() {
    std::vector<Volume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QByteArray type = storage.fileSystemType();
        if (!storage.isValid() || !storage.isReady()) continue;
        if (!isListedFileSystem(std::string_view(type.constData(), type.size()))) continue;
        const QByteArray mountPoint = QFile::encodeName(storage.rootPath());
        volumes.push_back({mountPoint.toStdString(),
                           volumeCaption(storage.rootPath(), storage.name(),
                                         std::string_view(type.constData(), type.size()),
                                         QString::fromLocal8Bit(storage.device()))});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    // A file system mounted twice on the same place shows once.
    volumes.erase(
        std::unique(volumes.begin(), volumes.end(),
                    [](const Volume& a, const Volume& b) { return a.mountPoint == b.mountPoint; }),
        volumes.end());
    return volumes;
}

int volumeHolding(const std::vector<Volume>& volumes, const std::string& folder) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(volumes.size()); ++i) {
        const std::string& mountPoint = volumes[static_cast<std::size_t>(i)].mountPoint;
        if (holds(mountPoint, folder) &&
            (best < 0 ||
             mountPoint.size() > volumes[static_cast<std::size_t>(best)].mountPoint.size())) {
            best = i;
        }
    }
    return best;
}

}  // namespace verdaxo
