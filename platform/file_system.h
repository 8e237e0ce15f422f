#pragma once
// The file operations of the careful save, and the few questions about the file
// system the rest of the program asks.
//
// Paths, in this header and every other of the platform: std::string holding the file
// system's own bytes on POSIX (never converted, whatever the locale), UTF-8 on
// Windows, where the body turns them into UTF-16 for the system. A Windows body takes
// "/" and "\" alike; a path shown to the user is joined by joinPath, in the system's form.

#include <cstdint>
#include <string>

#include "platform/system_error.h"

namespace verdaxo {

// A path as written, cut at its last folder separator: the folder ("" for a bare name,
// the root itself for a name in the root) and the name after it ("" when the path
// ends in a separator).
struct PathParts {
    std::string folder;
    std::string name;
};
PathParts splitPath(const std::string& path);
// `name` in `folder`, as splitPath gives them back: with the system's separator ("/" on
// POSIX, "\" on Windows, or "/" there for a folder written with it) unless the folder
// ends in one (a root) or is "" (the working folder) or, on Windows, a drive alone
// ("C:", that drive's working folder).
std::string joinPath(const std::string& folder, const std::string& name);
// The separator the system puts after `folder` when a name follows: "/" on POSIX; on
// Windows "\", or "/" for a folder written with it.
char separatorAfter(const std::string& folder);
// Whether the file system refuses the character `c` (a Unicode code point) in a file
// name, beside NUL and the control characters, which no name of ours carries on any
// system: "/" on POSIX; on Windows also \ : * ? " < > | (":" would name a stream).
bool refusedInFileName(char32_t c);
// Whether `path` stands on its own, without the working folder before it: "/…" on
// POSIX; on Windows also "C:…" and "\\server\…".
bool isAbsolutePath(const std::string& path);

enum class FileKind { Missing, PlainFile, Folder, Device, Pipe, Socket, Other };

// What a file keeps when a complete workbook replaces it: its permission bits and, as
// far as the user may give them, its owner and group (POSIX); opaque to callers.
struct KeptAttributes {
    std::uint32_t mode = 0;
    std::int64_t owner = -1;
    std::int64_t group = -1;
};

struct FileFacts {
    FileKind kind = FileKind::Missing;
    KeptAttributes attributes;  // for a PlainFile
};

// What `path` names, its symbolic links followed; a path that names nothing is
// Missing (no failure).
SystemError lookAt(const std::string& path, FileFacts& facts);

// Whether anything, a dangling symbolic link included, has this path.
bool entryExists(const std::string& path);
// Whether `path` names a folder, its links followed.
bool isFolder(const std::string& path);

// The path of the file `path` names, each symbolic link on the way followed in its
// own folder, a dangling one too (the new file goes where it points); TooManyLinks
// beyond 40 in a row. A path without links comes back as it is.
SystemError resolveLinks(const std::string& path, std::string& resolved);

// Creates an empty file that did not exist (NameTaken when the name is taken), for
// no one else to read when `privateMode`, else with the ordinary mode under the umask.
SystemError createNewFile(const std::string& path, bool privateMode);
// Removes a file.
SystemError removeFile(const std::string& path);

// Flushes the file at `path` to disk, then gives it `kept` when given (the attributes
// of the file it will replace).
SystemError syncAndKeep(const std::string& path, const KeptAttributes* kept);
// Moves `from` to `to`, replacing what `to` names.
SystemError replaceFile(const std::string& from, const std::string& to);

// How a free name is taken without replacing a file that exists, even one created a
// moment earlier by another program; the first that the file system supports is used.
// Tests ask for one in particular.
enum class NoReplaceMethod { Best, RenameNoReplace, LinkAndUnlink, ReserveAndRename };
enum class MoveOutcome { Placed, Taken, Failed };
// Moves `from` to `to` unless `to` exists (Taken); `method` becomes the method that
// worked, for the next call. Failed with the reason in `error`.
MoveOutcome moveWithoutReplacing(const std::string& from, const std::string& to,
                                 NoReplaceMethod& method, SystemError& error);

// Flushes a folder's entries to disk ("" for the working folder). A file system that
// cannot sync folders counts as done.
SystemError syncFolder(const std::string& folder);

// A file without a name in any folder, for a workbook written to standard output:
// nothing is left on disk, however the process ends. Its path opens it for writing
// while the object lives.
class AnonymousFile {
  public:
    AnonymousFile() = default;
    ~AnonymousFile();
    AnonymousFile(const AnonymousFile&) = delete;
    AnonymousFile& operator=(const AnonymousFile&) = delete;

    SystemError create();
    const std::string& path() const { return path_; }
    // Writes the whole file to standard output.
    SystemError copyToStandardOutput();

  private:
    std::intptr_t handle_ = -1;
    std::string path_;
};

}  // namespace verdaxo
