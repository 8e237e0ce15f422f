// Waits until the system lists the given drives, for the window tests' runner:
//   wait_for_drives LETTERS           e.g. "CZ"
// Under Wine the drive letters are published by the mount manager, a driver the
// prefix's services start after a fresh server's first program is already running:
// until then GetLogicalDrives answers with none. The runner waits here once per
// server, so that no test sees the drive selector of a system still starting.
// Exits 0 once every letter is listed, 1 (with the list it saw) when they never come.

#include <windows.h>

#include <cstdio>
#include <cwctype>

namespace {

constexpr DWORD kPatienceMs = 120000;  // a loaded machine starts the services late
constexpr DWORD kStepMs = 50;

DWORD wanted(const wchar_t* letters) {
    DWORD mask = 0;
    for (const wchar_t* letter = letters; *letter; ++letter) {
        const wchar_t upper = static_cast<wchar_t>(std::towupper(*letter));
        if (upper >= L'A' && upper <= L'Z') mask |= 1u << (upper - L'A');
    }
    return mask;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 || wanted(argv[1]) == 0) {
        std::fputs("usage: wait_for_drives LETTERS\n", stderr);
        return 2;
    }
    const DWORD mask = wanted(argv[1]);
    const ULONGLONG start = GetTickCount64();
    DWORD present = GetLogicalDrives();
    while ((present & mask) != mask && GetTickCount64() - start < kPatienceMs) {
        Sleep(kStepMs);
        present = GetLogicalDrives();
    }
    if ((present & mask) == mask) return 0;
    std::fprintf(stderr,
                 "wait_for_drives: after %lu ms the system lists the drives %08lx, not %08lx\n",
                 static_cast<unsigned long>(kPatienceMs), static_cast<unsigned long>(present),
                 static_cast<unsigned long>(mask));
    return 1;
}
