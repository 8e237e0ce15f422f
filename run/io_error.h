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
// Where the platform has more to say for the common reasons (Windows: what happened and
// what to do, platform/system_error.h's fileFailureAdvice), the message goes on below
// the wording, which keeps its full stop: "I/O error 32.\nФайл «…» занят …".

#include <string>

#include "core/failure.h"

namespace verdaxo {

class IoError : public Failure {
  public:
    // The message is the wording, then the advice (if any) on a line of its own.
    IoError(int code, const std::string& wording, const std::string& advice = {});
    // The system's error code (errno on Linux) that caused the failure.
    int code() const { return code_; }
    // The platform's wording alone ("File not found"), as callers may match it.
    const std::string& wording() const { return wording_; }

  private:
    int code_;
    std::string wording_;
};

// The message for an error number; folderExists only matters for ENOENT.
std::string ioErrorMessage(int code, bool folderExists);

// The failure for an error number met on the result file `path` (file-system bytes):
// for ENOENT it looks whether the folder part of the path exists.
IoError ioErrorFor(int code, const std::string& path);
// The failure for an error number met listing `folder`, opening it or (`whileReading`)
// reading its entries.
IoError folderIoError(int code, const std::string& folder, bool whileReading);

}  // namespace verdaxo
