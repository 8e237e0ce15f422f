#pragma once
// Failures of the file system while a result file is opened, read or closed, and of
// the folder listing. The message is the platform wording the user knows, chosen by
// the system's error code (platform/system_error.h); on Linux:
//   ENOENT in a folder that exists      "File not found"
//   ENOENT where the folder is missing,
//   ENOTDIR                              "Invalid filename"
//   EMFILE, ENFILE                       "Too many open files"
//   EACCES, EPERM                        "File access denied"
//   anything else                        "I/O error %d" with the error number

#include <string>

#include "results/failure.h"

namespace verdaxo {

class IoError : public Failure {
  public:
    IoError(int code, const std::string& message) : Failure(message), code_(code) {}
    // The system's error code (errno on Linux) that caused the failure.
    int code() const { return code_; }

  private:
    int code_;
};

// The message for an error number; folderExists only matters for ENOENT.
std::string ioErrorMessage(int code, bool folderExists);

// The failure for an error number met on `path` (file-system bytes): for ENOENT it
// looks whether the folder part of the path exists.
IoError ioErrorFor(int code, const std::string& path);

}  // namespace verdaxo
