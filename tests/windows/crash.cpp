// A console program that crashes at once, for windows.crash_ends_at_once: under the
// build's Wine runner it must end with an error status instead of waiting for anyone.
#include <windows.h>

#include <cstdint>
#include <cstdio>

int wmain() {
    std::puts("crashing");
    std::fflush(stdout);
    // An address the compiler cannot see through, in the page no program may touch.
    volatile std::uintptr_t nowhere = 8;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
    return 0;
}
