// The Windows body of platform/interrupts.h. A console's Ctrl+C and Ctrl+Break, its
// window closing, and the user logging off or Windows shutting down reach the process
// as control events, each on a thread of its own (SetConsoleCtrlHandler). They end
// the process as the POSIX signals do, with the same exit statuses:
//   Ctrl+C, Ctrl+Break      128 + 2   (as SIGINT)
//   logoff, shutdown        128 + 15  (as SIGTERM)
//   the console closing     128 + 1   (as SIGHUP)
// "Held back" is a lock: the handler waits for it, so that it never cuts a held step
// in two, and holds it to the end, so that no held step starts after it.
#include "platform/interrupts.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "interrupt_files.h"
#include "platform/process.h"
#include "wide_text.h"

namespace verdaxo {
namespace {

constexpr InterruptKind kKinds[kInterruptKinds] = {
    {2, "Ctrl+C"}, {15, "завершение сеанса Windows"}, {1, "закрытие окна консоли"}};
constexpr std::size_t kMessageBytes = 512;

struct Messages {
    char withFiles[kMessageBytes];
    char withoutFiles[kMessageBytes];
};

Messages messages[kInterruptKinds];
InterruptEnd howToEnd = InterruptEnd::EndBySignal;
InterruptCleanup cleanUp = nullptr;

// Recursive, as held steps may nest; made before main() runs.
struct HeldLock {
    CRITICAL_SECTION section;
    HeldLock() { ::InitializeCriticalSection(&section); }
};
HeldLock& heldLock() {
    static HeldLock lock;
    return lock;
}
const HeldLock& madeAtStart = heldLock();

int indexOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            return 0;
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            return 1;
        case CTRL_CLOSE_EVENT:
            return 2;
        default:
            return -1;
    }
}

// The message goes to a console as UTF-16, to a file or pipe as the bytes prepared.
void writeMessage(const char* text) {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    if (isTerminal(StandardStream::Error)) {
        const std::wstring wide = windows::wide(text);
        ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        ::WriteFile(error, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    }
}

void copyInto(char (&buffer)[kMessageBytes], const std::string& text) {
    const std::size_t length = std::min(text.size(), kMessageBytes - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

BOOL WINAPI onControlEvent(DWORD event) {
    const int index = indexOf(event);
    if (index < 0) return FALSE;
    ::EnterCriticalSection(&heldLock().section);  // never left: the process ends here
    const bool removed = cleanUp != nullptr && cleanUp();
    windows::removeInterruptFiles();
    if (howToEnd == InterruptEnd::ExitWithMessage) {
        writeMessage(removed ? messages[index].withFiles : messages[index].withoutFiles);
    }
    ::ExitProcess(static_cast<UINT>(128 + kKinds[index].number));
}

}  // namespace

namespace windows {
namespace {

constexpr int kOwnFiles = 4;
wchar_t ownFiles[kOwnFiles][MAX_PATH + 1];
volatile LONG ownFileTaken[kOwnFiles];

void removeNow(const wchar_t* path) {
    if (::DeleteFileW(path) || ::GetLastError() != ERROR_SHARING_VIOLATION) return;
    ::_fcloseall();
    ::DeleteFileW(path);
}

}  // namespace

int removeAtInterrupt(const std::wstring& path) {
    if (path.size() > MAX_PATH) return -1;
    for (int slot = 0; slot < kOwnFiles; ++slot) {
        if (::InterlockedCompareExchange(&ownFileTaken[slot], 1, 0) != 0) continue;
        path.copy(ownFiles[slot], path.size());
        ownFiles[slot][path.size()] = L'\0';
        ::InterlockedExchange(&ownFileTaken[slot], 2);  // complete: the handler may use it
        return slot;
    }
    return -1;
}

void forgetAtInterrupt(int slot) {
    if (slot >= 0 && slot < kOwnFiles) ::InterlockedExchange(&ownFileTaken[slot], 0);
}

void removeInterruptFiles() {
    for (int slot = 0; slot < kOwnFiles; ++slot) {
        if (ownFileTaken[slot] == 2) removeNow(ownFiles[slot]);
    }
}

}  // namespace windows

const InterruptKind (&interruptKinds())[kInterruptKinds] { return kKinds; }

InterruptsHeld::InterruptsHeld() {
    ::EnterCriticalSection(&heldLock().section);
    held_ = true;
}

InterruptsHeld::~InterruptsHeld() {
    if (held_) ::LeaveCriticalSection(&heldLock().section);
}

void catchInterrupts(InterruptEnd end, InterruptCleanup cleanup,
                     const InterruptMessage (&prepared)[kInterruptKinds]) {
    howToEnd = end;
    cleanUp = cleanup;
    for (std::size_t i = 0; i < kInterruptKinds; ++i) {
        copyInto(messages[i].withFiles, prepared[i].withFiles);
        copyInto(messages[i].withoutFiles, prepared[i].withoutFiles);
    }
    // A process started with Ctrl+C turned off (CREATE_NEW_PROCESS_GROUP, "start /b")
    // keeps it off: the handler is added, the flag left as it was.
    ::SetConsoleCtrlHandler(onControlEvent, TRUE);
}

void removeFileInHandler(const char* path) noexcept {
    // The library may still have the file open through the C library, which shares no
    // deletion: its streams are then closed (the process ends anyway) and the file goes.
    windows::removeNow(windows::widePath(path).c_str());
}

void surviveBrokenConnections() {
    // Windows has no signal for it: a write to a closed pipe fails with ERROR_NO_DATA.
}

}  // namespace verdaxo
