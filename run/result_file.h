#pragma once
// One result file, opened read-only for the run (platform/read_file.h): a byte source
// for the reader that owns the open file. At most one is open at a time; the run closes it with
// close() so that a failing close is reported, and the destructor closes it quietly when a failure
// is already on its way.
//
// Only plain files are read (symbolic links are followed). Anything else fails at
// once and never blocks, since the open does not wait (a FIFO without a writer, a
// device) and the kind is checked before the first read:
//   a folder                               IoError EISDIR, "I/O error 21" (Linux)
//   a FIFO, device or socket               IoError ENXIO, "I/O error 6" (the error
//                                          Linux itself gives for opening a socket)
// Other failures are mapped as in run/io_error.h.

#include <cstddef>
#include <string>

#include "platform/read_file.h"
#include "results/byte_source.h"
#include "run/io_error.h"

namespace verdaxo {

class ResultFile : public ByteSource {
  public:
    // Opens the file at `path` (file-system bytes); throws IoError.
    explicit ResultFile(const std::string& path);
    ~ResultFile() override;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Up to `capacity` bytes; 0 at the end of the file. Throws IoError.
    std::size_t read(char* buffer, std::size_t capacity) override;
    // Releases the file; throws IoError when the system reports a failure.
    // Calling it again does nothing.
    void close();

  private:
    std::string path_;
    FileReader file_;
};

}  // namespace verdaxo
