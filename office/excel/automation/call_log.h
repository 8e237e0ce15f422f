#pragma once
// What the owner of an apartment learns of the calls its thread makes into the
// server, read from the owner's thread also while the apartment's thread is stuck in
// a call:
// - when the server last answered (with any outcome, "busy" included): the watchdog
//   bounds the time since, so that a call that never returns is found while a busy
//   server, which answers "busy" again and again, is waited for;
// - a short trace of the last calls (the member, the kinds of its arguments, the
//   status and what the server said of its error; never a value), which a user can
//   send back when a run failed. A call retried while the server is busy is one line
//   with the number of its tries.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace verdaxo::automation {

class CallLog {
  public:
    using Clock = std::chrono::steady_clock;
    // The lines kept: enough for a chart or the page layout, the longest steps.
    static constexpr std::size_t kKept = 60;

    CallLog();
    // The server answered, or the owner starts a task (its calls are timed from now).
    void answered();
    Clock::time_point lastAnswer() const;

    // One try of a call, "Range.Value2 put (ARRAY 200x13)", begins: until it ends, the
    // trace shows it without an answer (a call that never returns is the last line).
    void begin(const std::string& call);
    // The try ends with its status, and the code and text of the error the server
    // raised (0 and empty when it raised none).
    void end(HRESULT status, HRESULT raised = 0, const std::wstring& description = {});
    // The trace, oldest first, one call a line (UTF-8).
    std::vector<std::string> lines() const;

  private:
    struct Entry {
        double at;  // ms after the log was made
        std::string call;
        HRESULT status;
        HRESULT raised;
        std::wstring description;
        int tries;
        bool answered;
    };
    const Clock::time_point made_;
    std::atomic<Clock::rep> lastAnswer_;
    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
};

// Binds the calling thread's calls to `log` (nullptr: to none).
void bindCallLog(std::shared_ptr<CallLog> log);
// The calling thread's log, or nullptr.
CallLog* boundCallLog();
// The bound log's answered(); nothing without one.
void noteAnswered();

}  // namespace verdaxo::automation
