// A program interrupted in the middle of a save, for interrupt_test.cpp:
//   verdaxo_interrupted_save TARGET READY
// catches the interrupts as verdaxo-cli does, begins saving TARGET (its temporary file
// held open through the C library, as the .xlsx library holds it), makes the file
// READY and waits to be interrupted; without an interrupt it ends with status 3.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "run/interrupt_cleanup.h"
#include "saving/save_target.h"
#include "scratch.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    verdaxo::cleanUpOnInterrupt(verdaxo::InterruptEnd::ExitWithMessage, "verdaxo-cli: ");
    const std::string target = verdaxo::test::narrow(argv[1]);
    std::FILE* workbook = nullptr;
    std::unique_ptr<verdaxo::SaveTarget> save;
    if (target != "-") {
        save =
            std::make_unique<verdaxo::SaveTarget>(target, verdaxo::SavePolicy::ReplaceWhenComplete);
        workbook = std::fopen(save->temporaryPath().c_str(), "wb");
        if (workbook == nullptr) return 4;
        std::fputs("PK half a workbook", workbook);
        std::fflush(workbook);
    }
    verdaxo::test::Scratch::writeFile(verdaxo::test::narrow(argv[2]), "ready");
    ::Sleep(60000);
    return 3;
}
