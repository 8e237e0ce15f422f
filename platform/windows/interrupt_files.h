#pragma once
// Files of the Windows bodies' own that an interrupt removes as well, before the
// process ends: standard output's workbook, which Windows cannot keep nameless while
// the C library writes it. A fixed table, as the handler runs while other threads may
// hold any lock.

#include <string>

namespace verdaxo::windows {

// Registers `path`; returns its slot, or -1 when the table is full (the file then
// stays behind only if an interrupt comes).
int removeAtInterrupt(const std::wstring& path);
// The file is gone or no longer ours: forgets the slot (-1: nothing).
void forgetAtInterrupt(int slot);
// Removes every registered file; the C library's streams are closed first when one is
// still open through them.
void removeInterruptFiles();

}  // namespace verdaxo::windows
