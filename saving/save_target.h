#pragma once
// A workbook file written under a hidden temporary name and put in place only when
// complete, so that a failed save leaves neither half a file nor a damaged earlier
// file. How it takes its place is the target's policy:
//
// - ReplaceWhenComplete (a path the user names): a symbolic link is followed and the
//   file it points to is replaced in its own folder, the link staying as it was; an
//   existing file keeps its permission bits (and, for root, its owner and group); a new
//   file gets the ordinary mode under the umask. A partial workbook never replaces an
//   existing file: it takes the name only while it is free, else "NAME (неполная).ext"
//   beside it, numbered when that is taken too. A target that is not a regular file (a
//   folder, device, FIFO or socket) is refused before anything is written.
// - NewFile (a name chosen to be new, as in the window's documents folder): nothing is
//   ever replaced; a name found taken at the end gives way to the next " (N)"; a partial
//   workbook is called "NAME (неполная).ext".
// - StandardOutput: the finished file is written to standard output (kept in memory
//   until then, so that nothing is left on disk).
//
// While the temporary file exists it is registered with saving/pending_files.h, so an
// interrupted process removes it. Failures are SaveError, naming the target.

#include <optional>
#include <string>

#include "core/failure.h"
#include "platform/file_system.h"
#include "platform/system_error.h"
#include "saving/pending_files.h"

namespace verdaxo {

// Saving failed (folder missing, not writable, disk full): the message names the path.
class SaveError : public Failure {
  public:
    using Failure::Failure;
};

enum class SavePolicy { ReplaceWhenComplete, NewFile, StandardOutput };

// Whether the run that filled the workbook reached its end.
enum class Completeness { Complete, Partial };

class SaveTarget {
  public:
    // Checks the target and reserves the temporary file (created empty) in the folder
    // where the workbook will go, so that a missing or unwritable folder shows at once.
    // Throws SaveError.
    SaveTarget(std::string target, SavePolicy policy);
    ~SaveTarget();  // removes the temporary file unless committed
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    const std::string& target() const { return target_; }
    // The file the workbook is written into.
    const std::string& temporaryPath() const { return temporary_; }
    // Where the library keeps its own scratch files: the target's folder, or nullptr
    // for the system's temporary folder (standard output).
    const char* scratchFolder() const;

    // Flushes the file to disk and puts it in place by the policy; returns where it
    // went. Throws SaveError (the temporary file is gone then too).
    std::string commit(Completeness completeness);
    // Removes the temporary file and throws SaveError with the reason (UTF-8).
    [[noreturn]] void fail(const std::string& reason);

  private:
    std::string resolveTarget();
    std::string writeToStandardOutput();
    void removeTemporary() noexcept;

    std::string target_;
    SavePolicy policy_;
    std::string folder_;  // where the workbook goes; "" for the working folder
    std::string name_;    // its name there
    std::string scratch_;
    std::string temporary_;
    bool hasTemporary_ = false;
    PendingFile pending_;
    std::optional<KeptAttributes> existing_;  // of the file a complete workbook replaces
    AnonymousFile memoryFile_;                // standard output: the file in memory
};

// "Не удалось сохранить сводку в файл «path»: reason"; the path's bytes shown as UTF-8.
std::string saveFailureMessage(const std::string& path, const std::string& reason);
// "Не удалось вывести сводку в стандартный вывод: reason".
std::string standardOutputFailureMessage(const std::string& reason);

}  // namespace verdaxo
