#pragma once
// The drives the drive selector offers, read once when the window is made: every drive
// the system reports, a to z. A fixed, CD or RAM drive shows "c: [label]", a network
// drive "z: \\server\share" (its label when the path cannot be had), a removable
// drive its letter alone; other kinds are not listed. A label is read without the
// system ever asking for a medium; a drive whose label cannot be read (no medium) or
// that has none shows its letter alone.

#include <optional>
#include <string>
#include <vector>

namespace verdaxo::win32 {

enum class DriveKind { Fixed, CdRom, RamDisk, Network, Removable, Other };

struct Drive {
    wchar_t letter;  // upper case
    std::wstring caption;
};

// The caption of one drive, or nothing for a kind that is not listed.
std::optional<std::wstring> driveCaption(wchar_t letter, DriveKind kind, const std::wstring& label,
                                         const std::wstring& networkPath);

std::vector<Drive> listDrives();

// The folder the system keeps as the drive's current one (as a rule its root).
std::wstring currentFolderOfDrive(wchar_t letter);

}  // namespace verdaxo::win32
