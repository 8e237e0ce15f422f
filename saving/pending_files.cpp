#include "saving/pending_files.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace verdaxo {
namespace {

constexpr int kSlots = 16;

struct Slot {
    std::atomic<bool> taken{false};  // owned by a PendingFile
    std::atomic<bool> armed{false};  // path is complete and may be unlinked
    char path[PATH_MAX];
};

Slot slots[kSlots];

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free flags");

}  // namespace

PendingFile::PendingFile(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return;
    for (int index = 0; index < kSlots; ++index) {
        bool expected = false;
        if (!slots[index].taken.compare_exchange_strong(expected, true)) continue;
        std::memcpy(slots[index].path, path.c_str(), path.size() + 1);
        slots[index].armed.store(true);
        slot_ = index;
        return;
    }
}

PendingFile::~PendingFile() { release(); }

PendingFile::PendingFile(PendingFile&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void PendingFile::release() noexcept {
    if (slot_ < 0) return;
    slots[slot_].armed.store(false);
    slots[slot_].taken.store(false);
    slot_ = -1;
}

int removePendingFiles() noexcept {
    int removed = 0;
    for (Slot& slot : slots) {
        if (!slot.armed.load()) continue;
        ::unlink(slot.path);  // nothing to be done about a failure here
        ++removed;
    }
    return removed;
}

InterruptsHeld::InterruptsHeld() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    sigaddset(&interrupts, SIGHUP);
    held_ = pthread_sigmask(SIG_BLOCK, &interrupts, &saved_) == 0;
}

InterruptsHeld::~InterruptsHeld() {
    if (held_) pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace verdaxo
