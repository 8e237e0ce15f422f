#pragma once
// The volumes the drive selector offers: the mounted file systems that hold the
// user's files, ordered by mount point. Pseudo file systems (kernel views, memory
// file systems, snap images) are left out:
//   proc sysfs devtmpfs devpts cgroup cgroup2 securityfs debugfs tracefs pstore bpf
//   mqueue hugetlbfs fusectl configfs autofs binfmt_misc efivarfs rpc_pipefs nsfs
//   selinuxfs tmpfs ramfs squashfs fuse.portal fuse.gvfsd-fuse rootfs
// The overlay type stays: in a container it is the root file system. A folder on a
// volume left out is still reached from the root in the folder list.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace verdaxo {

struct Volume {
    std::string mountPoint;  // file-system bytes, no trailing "/" except the root
    QString caption;         // as the selector shows it
};

bool isListedFileSystem(std::string_view type);
bool isNetworkFileSystem(std::string_view type);

// The mount point, then " [label]" in lower case where the volume has a label; a
// network volume shows its source (server and share) in lower case instead.
QString volumeCaption(const QString& mountPoint, const QString& label, std::string_view type,
                      const QString& source);

// The mounted volumes that are ready, listed as above.
std::vector<Volume> listVolumes();

// Index of the volume whose mount point is the longest one holding `folder`, or -1.
int volumeHolding(const std::vector<Volume>& volumes, const std::string& folder);

}  // namespace verdaxo
