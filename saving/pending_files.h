#pragma once
// The temporary files of saves under way, kept where an interrupt's handler can reach
// them: an interrupted process removes them first (run/interrupt_cleanup.h) and so
// leaves no hidden half-written workbook behind. A fixed table of path buffers, no
// allocation and no lock: removePendingFiles() is async-signal-safe. Steps that must
// not be cut by an interrupt hold interrupts back (platform/interrupts.h).

#include <string>

namespace verdaxo {

// One registered path, for as long as the object lives (or until release()).
class PendingFile {
  public:
    PendingFile() = default;
    // Registers `path`; a path too long for the table, or a full table, is not
    // registered (the save still works; only an interrupt would leave the file).
    explicit PendingFile(const std::string& path);
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The file is no longer ours to remove (renamed into place, or removed).
    void release() noexcept;

  private:
    int slot_ = -1;
};

// Unlinks every registered file; returns how many were registered. Async-signal-safe.
int removePendingFiles() noexcept;

}  // namespace verdaxo
