#pragma once
// Interrupts of the process (SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl+C, Ctrl+Break
// and the console closing on Windows): held back around steps that must not be cut,
// and caught to clean up before the process ends.

#include <cstddef>
#include <string>

namespace verdaxo {

// The interrupts, each with the number and name the system gives it.
struct InterruptKind {
    int number;        // SIGINT's 2 on POSIX; the exit status is 128 + number
    const char* name;  // "SIGINT"
};
inline constexpr std::size_t kInterruptKinds = 3;
const InterruptKind (&interruptKinds())[kInterruptKinds];

// Interrupts held back for the object's lifetime (in the calling thread), so that a
// step is never cut in two: a file is never created and left unregistered, or renamed
// into place and then removed.
class InterruptsHeld {
  public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

  private:
    bool held_ = false;
    alignas(8) unsigned char saved_[128];  // what was held before, as the system keeps it
};

enum class InterruptEnd {
    // The command line: the prepared message on standard error, then exit status
    // 128 + the interrupt's number.
    ExitWithMessage,
    // The window: the process then ends by the interrupt itself, as it would have anyway.
    EndBySignal,
};

// What the handler does first: async-signal-safe; returns whether it removed files.
using InterruptCleanup = bool (*)() noexcept;

// The bytes written for one interrupt (ExitWithMessage), prepared beforehand: the
// handler can only copy bytes out. One pair for each of interruptKinds(), in order.
struct InterruptMessage {
    std::string withFiles;
    std::string withoutFiles;
};

// Catches the interrupts: `cleanup` runs, then the process ends as `end` says. An
// interrupt that was ignored when the process started (nohup) stays ignored. The
// interrupts are held back from each other while the handler runs.
void catchInterrupts(InterruptEnd end, InterruptCleanup cleanup,
                     const InterruptMessage (&messages)[kInterruptKinds]);

// Removes a file from within an interrupt's handler: async-signal-safe, failures
// unreported (nothing could be done about them there).
void removeFileInHandler(const char* path) noexcept;

// A write to a connection whose other end went away fails the call instead of ending
// the process (POSIX: SIGPIPE ignored), unless the program handles that itself.
void surviveBrokenConnections();

}  // namespace verdaxo
