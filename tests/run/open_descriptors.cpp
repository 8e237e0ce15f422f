/*
 * Counts the process's open descriptors through /proc/self/fd, so that tests can compare the
 * number before and after an action.
 */
#include <dirent.h>

#include <stdexcept>

#include "test_files.h"

namespace verdaxo::test {

int openDescriptorCount() {
    DIR* directory = ::opendir("/proc/self/fd");
    if (directory == nullptr) throw std::runtime_error("test setup failed: opendir /proc/self/fd");
    int count = 0;
    while (const dirent* entry = ::readdir(directory)) {
        // Skips "." and ".."; the descriptors' entries are named by number.
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(directory);
    return count - 1;  // the listing's own descriptor
}

}  // namespace verdaxo::test
