#pragma once
// A failure as the system reports it, in the system's own numbering (errno on POSIX,
// GetLastError()'s code on Windows), and the texts the user is shown for it. Callers
// decide on the named conditions below, never on the number; every text is built by
// the platform's body, so each system words its own codes.

#include <string>

namespace verdaxo {

class SystemError {
  public:
    constexpr SystemError() = default;
    constexpr explicit SystemError(int code) : code_(code) {}
    // The system's own number; 0 for none.
    constexpr int code() const { return code_; }
    constexpr explicit operator bool() const { return code_ != 0; }
    friend constexpr bool operator==(SystemError, SystemError) = default;

  private:
    int code_ = 0;
};

// The conditions callers name, as the system numbers them.
enum class SystemCondition {
    NoSuchFile,     // nothing at the path
    IsAFolder,      // a folder where a file was wanted
    NotAPlainFile,  // a FIFO, device or socket where a plain file was wanted
    NameTaken,      // the name exists already
    TooManyLinks,   // symbolic links in a row beyond the system's limit
    NotOpen,        // a file used after it was closed
    InputOutput,    // the device failed (also: a failure without a code)
    OutOfMemory,    // the system had no memory for the step
};

SystemError systemError(SystemCondition condition);
bool is(SystemError error, SystemCondition condition);

// The failure the calling thread met last (errno; GetLastError() on Windows).
SystemError lastSystemError();
// A failure the C library reported through errno (stdio, as the .xlsx library uses
// it), in the system's numbering; InputOutput when errno said nothing.
SystemError cLibraryError(int errnoValue);

// Why the system refused a file operation, in the user's words (UTF-8): Russian for
// the common reasons, the system's own text (decoded from the locale's charset) for
// the rest. Shared by saving files and by starting the office.
std::string systemReason(SystemError error);

// The system's own text for the failure, as it gives it (in the locale's charset).
std::string systemText(SystemError error);

// The wording of a failure to open, read or list result files, as the user knows it
// from this platform:
//   nothing at the path, the folder exists    "File not found"
//   the path's folder missing or not a folder "Invalid filename"
//   too many files open                       "Too many open files"
//   no permission                             "File access denied"
//   anything else                             "I/O error %d" with the system's number
// `folderExists` tells the first two apart where the system's code does not.
std::string fileFailureWording(SystemError error, bool folderExists);
// The same for a failure met on `path`: whether its folder exists is looked up when
// it matters.
std::string fileFailureWording(SystemError error, const std::string& path);

// What the wording leaves a user to guess, for the common reasons: one Russian sentence
// (UTF-8, ending in a full stop) that says what happened to the file or folder, named
// as `shownName` gives it, and what to do; shown on a line below the wording. Empty
// where the wording must serve alone (Linux: its users know its wording as it is).
enum class FailedItem { ResultFile, ResultFolder };
std::string fileFailureAdvice(SystemError error, FailedItem item, const std::string& shownName);

}  // namespace verdaxo
