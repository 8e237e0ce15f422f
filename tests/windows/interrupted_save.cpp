// A program interrupted in the middle of a save, for interrupt_test.cpp:
//   verdaxo_interrupted_save TARGET READY
// catches the interrupts as verdaxo-cli does, begins saving TARGET ("-": standard
// output), its temporary file held open through the C library as the .xlsx library
// holds it, writes that file's path into READY and waits to be interrupted; without
// an interrupt it ends with status 3.
#include <windows.h>

#include <cstdio>
#include <string>

#include "run/interrupt_cleanup.h"
#include "saving/save_target.h"
#include "scratch.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    verdaxo::cleanUpOnInterrupt(verdaxo::InterruptEnd::ExitWithMessage, "verdaxo-cli: ");
    const std::string target = verdaxo::test::narrow(argv[1]);
    const auto policy = target == "-" ? verdaxo::SavePolicy::StandardOutput
                                      : verdaxo::SavePolicy::ReplaceWhenComplete;
    verdaxo::SaveTarget save(target, policy);
    std::FILE* workbook = std::fopen(save.temporaryPath().c_str(), "wb");
    if (workbook == nullptr) return 4;
    std::fputs("PK half a workbook", workbook);
    std::fflush(workbook);
    verdaxo::test::Scratch::writeFile(verdaxo::test::narrow(argv[2]), save.temporaryPath());
    ::Sleep(60000);
    return 3;
}
