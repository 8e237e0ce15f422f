// For the tests that read the stand-in from outside (a script, another program's run):
//
//   verdaxo_standin_dump PATH    the running stand-in's dump written to PATH, then the
//                                stand-in ended; status 1 when none runs
#include <cstdio>
#include <exception>
#include <string>

#include "tests/excel/standin_client.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: verdaxo_standin_dump PATH\n", stderr);
        return 2;
    }
    try {
        if (!verdaxo::test::dumpStandInTo(argv[1])) {
            std::fputs("no stand-in runs\n", stderr);
            return 1;
        }
        verdaxo::test::endStandIn();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
