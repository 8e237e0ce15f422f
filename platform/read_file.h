#pragma once
// A file opened for reading only, as the run reads result files: a plain file (its
// symbolic links followed), shared with other readers; on Windows, writers are kept
// out while it is open. Anything else fails at once and never blocks, since the open
// does not wait (a FIFO without a writer, a device) and the kind is checked before
// the first read: a folder fails as IsAFolder, a FIFO, device or socket as
// NotAPlainFile. Paths as platform/file_system.h takes them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/system_error.h"

namespace verdaxo {

class FileReader {
  public:
    FileReader() = default;  // nothing open
    ~FileReader();           // closes quietly
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens `path`; the failure, or none. A reader already open is closed first.
    SystemError open(const std::string& path);
    bool isOpen() const { return handle_ != kClosed; }
    // Up to `capacity` bytes into `buffer`, `count` 0 at the end of the file; an
    // interrupted read is retried. NotOpen when nothing is open.
    SystemError read(char* buffer, std::size_t capacity, std::size_t& count);
    // Releases the file; the failure the system reports (a close the system reports
    // as interrupted, after which the file is released anyway, is none). Nothing
    // open: none.
    SystemError close();

  private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;  // the system's handle of the open file
};

}  // namespace verdaxo
