#include "win32/drives.h"

#include <windows.h>
#include <winnetwk.h>

#include "win32/folder_path.h"

namespace verdaxo::win32 {
namespace {

// Letters to lower case as the user's locale has them.
std::wstring lowerCase(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_LOWERCASE, text.data(), length,
                                   nullptr, 0, nullptr, nullptr, 0);
    std::wstring lower(static_cast<std::size_t>(size), L'\0');
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_LOWERCASE, text.data(), length, lower.data(),
                  size, nullptr, nullptr, 0);
    return lower;
}

DriveKind kindOf(const std::wstring& root) {
    switch (GetDriveTypeW(root.c_str())) {
        case DRIVE_FIXED:
            return DriveKind::Fixed;
        case DRIVE_CDROM:
            return DriveKind::CdRom;
        case DRIVE_RAMDISK:
            return DriveKind::RamDisk;
        case DRIVE_REMOTE:
            return DriveKind::Network;
        case DRIVE_REMOVABLE:
            return DriveKind::Removable;
        default:
            return DriveKind::Other;
    }
}

std::wstring volumeLabel(const std::wstring& root) {
    wchar_t label[MAX_PATH + 1] = {};
    DWORD previous = 0;
    // No "insert a disk" box for an empty CD drive: the label is simply not there.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous);
    const BOOL read = GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                                            nullptr, nullptr, 0);
    SetThreadErrorMode(previous, nullptr);
    return read ? std::wstring(label) : std::wstring();
}

std::wstring networkPath(wchar_t letter) {
    const wchar_t device[] = {letter, L':', 0};
    wchar_t path[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH + 1;
    return WNetGetConnectionW(device, path, &size) == NO_ERROR ? std::wstring(path)
                                                               : std::wstring();
}

}  // namespace

std::optional<std::wstring> driveCaption(wchar_t letter, DriveKind kind, const std::wstring& label,
                                         const std::wstring& networkPath) {
    std::wstring caption = lowerCase(std::wstring{letter, L':'});
    switch (kind) {
        case DriveKind::Network:
            if (!networkPath.empty()) return caption + L' ' + lowerCase(networkPath);
            [[fallthrough]];
        case DriveKind::Fixed:
        case DriveKind::CdRom:
        case DriveKind::RamDisk:
            if (!label.empty()) caption += L" [" + lowerCase(label) + L']';
            return caption;
        case DriveKind::Removable:
            return caption;
        case DriveKind::Other:
            break;
    }
    return std::nullopt;
}

std::vector<Drive> listDrives() {
    std::vector<Drive> drives;
    const DWORD present = GetLogicalDrives();
    for (int bit = 0; bit < 26; ++bit) {
        if (!(present & (1u << bit))) continue;
        const wchar_t letter = static_cast<wchar_t>(L'A' + bit);
        const std::wstring root{letter, L':', L'\\'};
        const DriveKind kind = kindOf(root);
        const bool labelled = kind != DriveKind::Removable && kind != DriveKind::Other;
        const std::optional<std::wstring> caption =
            driveCaption(letter, kind, labelled ? volumeLabel(root) : std::wstring(),
                         kind == DriveKind::Network ? networkPath(letter) : std::wstring());
        if (caption) drives.push_back({letter, *caption});
    }
    return drives;
}

std::wstring currentFolderOfDrive(wchar_t letter) {
    const wchar_t drive[] = {letter, L':', 0};
    wchar_t full[MAX_PATH + 1] = {};
    const DWORD length = GetFullPathNameW(drive, MAX_PATH + 1, full, nullptr);
    if (length == 0 || length > MAX_PATH) return std::wstring{letter, L':', L'\\'};
    return asFolderText(full);
}

}  // namespace verdaxo::win32
