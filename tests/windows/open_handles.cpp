// The Windows body of openDescriptorCount() (tests/run/test_files.h): the handles the
// process holds, which a file left open would raise.
#include <windows.h>

#include <stdexcept>

#include "tests/run/test_files.h"

namespace verdaxo::test {

int openDescriptorCount() {
    DWORD count = 0;
    if (!::GetProcessHandleCount(::GetCurrentProcess(), &count)) {
        throw std::runtime_error("GetProcessHandleCount");
    }
    return static_cast<int>(count);
}

}  // namespace verdaxo::test
