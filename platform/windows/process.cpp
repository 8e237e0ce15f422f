// The Windows body of platform/process.h.
#include "platform/process.h"

#include <windows.h>

namespace verdaxo {

long processId() { return static_cast<long>(::GetCurrentProcessId()); }

bool isTerminal(StandardStream stream) {
    const HANDLE handle =
        ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    // A console answers GetConsoleMode; a file or a pipe does not.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

}  // namespace verdaxo
