#include "saving/pending_files.h"

#include <atomic>
#include <cstring>

#include "platform/interrupts.h"

namespace verdaxo {
namespace {

constexpr int kSlots = 16;
// The longest path the table keeps (the system's own limit on Linux).
constexpr std::size_t kMaxPath = 4096;

struct Slot {
    std::atomic<bool> taken{false};  // owned by a PendingFile
    std::atomic<bool> armed{false};  // path is complete and may be unlinked
    char path[kMaxPath];
};

Slot slots[kSlots];

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free flags");

}  // namespace

PendingFile::PendingFile(const std::string& path) {
    if (path.empty() || path.size() >= kMaxPath) return;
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
        removeFileInHandler(slot.path);  // nothing to be done about a failure here
        ++removed;
    }
    return removed;
}

}  // namespace verdaxo
