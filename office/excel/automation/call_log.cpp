/*
 * Records the calls a thread makes into the server and when the server last answered. The calling
 * thread binds a log, then brackets each try with begin() and end(); another thread may read
 * lines() and lastAnswer() meanwhile. The entries are under a mutex, while the time of the last
 * answer is a separate atomic.
 */
#include "office/excel/automation/call_log.h"

#include <cstdio>

#include "core/text.h"

namespace verdaxo::automation {
namespace {

// Shares ownership, so the log lives at least as long as the thread has it bound.
thread_local std::shared_ptr<CallLog> bound;

std::string hex(HRESULT code) {
    char text[16];
    std::snprintf(text, sizeof text, "%.8lx", static_cast<unsigned long>(code));
    return text;
}

}  // namespace

// `made_` is declared before `lastAnswer_` and so is set first; a new log counts as answered at
// its creation.
CallLog::CallLog() : made_(Clock::now()), lastAnswer_(made_.time_since_epoch().count()) {}

void CallLog::answered() { lastAnswer_.store(Clock::now().time_since_epoch().count()); }

CallLog::Clock::time_point CallLog::lastAnswer() const {
    return Clock::time_point(Clock::duration(lastAnswer_.load()));
}

void CallLog::begin(const std::string& call) {
    const double at = std::chrono::duration<double, std::milli>(Clock::now() - made_).count();
    std::lock_guard lock(mutex_);
    entries_.push_back({at, call, S_OK, 0, {}, 1, false});
    // The oldest entry goes once there are 61.
    if (entries_.size() > kKept) entries_.pop_front();
}

void CallLog::end(HRESULT status, HRESULT raised, const std::wstring& description) {
    std::lock_guard lock(mutex_);
    // Without an open try there is nothing to end, and an entry already answered is not
    // overwritten.
    if (entries_.empty() || entries_.back().answered) return;
    Entry& ended = entries_.back();
    ended.status = status;
    ended.raised = raised;
    ended.description = description;
    ended.answered = true;
    // A try like the one before it (a call retried while the server is busy) counts there.
    if (entries_.size() >= 2) {
        // Three equal rejections in a row leave one entry with tries 3: the second and third are
        // each counted on the first and removed. A different status or text starts a line of its
        // own.
        Entry& before = entries_[entries_.size() - 2];
        if (before.call == ended.call && before.status == status && before.raised == raised &&
            before.description == description) {
            ++before.tries;
            entries_.pop_back();
        }
    }
}

std::vector<std::string> CallLog::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const Entry& entry : entries_) {
        char at[32];
        std::snprintf(at, sizeof at, "%10.0f ms  ", entry.at);
        std::string line = at + entry.call;
        if (!entry.answered) {
            lines.push_back(line + " -> no answer");
            continue;
        }
        line += " -> " + hex(entry.status);
        if (entry.raised != 0) line += " error " + hex(entry.raised);
        if (!entry.description.empty()) {
            Text description(entry.description.begin(), entry.description.end());
            // Line breaks in the server's text would split the entry, which must stay one line.
            for (char16_t& c : description) {
                if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
            }
            line += " \"" + toUtf8(description) + "\"";
        }
        if (entry.tries > 1) line += " (" + std::to_string(entry.tries) + " tries)";
        lines.push_back(std::move(line));
    }
    return lines;
}

void bindCallLog(std::shared_ptr<CallLog> log) { bound = std::move(log); }

CallLog* boundCallLog() { return bound.get(); }

void noteAnswered() {
    if (bound) bound->answered();
}

}  // namespace verdaxo::automation
