#pragma once
// Starting another program detached from our own work: its arguments as a vector (no
// shell), standard input from the null device, none of the interrupts we hold back
// held back for it. The one wrapper for starting programs (the desktop's opener of a
// file, the office's launcher). Paths as platform/file_system.h takes them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace verdaxo {

// How a started program ended.
struct ProgramExit {
    bool bySignal = false;  // ended by a signal (POSIX); never on Windows
    int code = 0;           // the exit status, or the signal's number

    bool succeeded() const { return !bySignal && code == 0; }
};

// Signals (POSIX) the program gets at their default disposition rather than as we
// have them; a Windows body has none to reset.
enum class ResetSignal { Interrupt, Terminate, HangUp, Quit, BrokenPipe, ChildEnded };

struct StartOptions {
    // Look the program up on the search path (PATH) when it is a bare name.
    bool searchPath = false;
    // A session of its own: no terminal's signals reach it, and it outlives us.
    bool ownSession = false;
    // Standard output and error to the null device too.
    bool quiet = false;
    std::vector<ResetSignal> defaults;
};

class StartedProgram {
  public:
    // Starts `program` with `arguments` (the program's own name comes first by
    // itself). NoSuchFile when there is no such program; `started` is untouched on a
    // failure.
    static SystemError start(const std::string& program, const std::vector<std::string>& arguments,
                             const StartOptions& options, StartedProgram& started);

    StartedProgram() = default;
    StartedProgram(StartedProgram&& other) noexcept;
    StartedProgram& operator=(StartedProgram&& other) noexcept;
    ~StartedProgram();  // a program not waited for runs on, and is reaped by the system

    enum class State { Running, Ended, Lost };
    // Without waiting: Ended with its exit once it has ended; Lost when its end can no
    // longer be known (reaped elsewhere).
    State poll(ProgramExit& exit);
    // Waits for its end; nothing when it is lost.
    std::optional<ProgramExit> wait();

  private:
    std::intptr_t id_ = -1;  // the system's process id or handle
};

}  // namespace verdaxo
