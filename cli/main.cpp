// verdaxo-cli: the analysis run from the command line (see cli/command_line.h).

#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "run/interrupt_cleanup.h"

int main(int argc, char** argv) {
    verdaxo::useUserLocaleExceptNumbers();
    const bool onTerminal = verdaxo::isTerminal(verdaxo::StandardStream::Error);
    // On a terminal the message starts on a line of its own, below the progress line.
    verdaxo::cleanUpOnInterrupt(verdaxo::InterruptEnd::ExitWithMessage,
                                onTerminal ? "\nverdaxo-cli: " : "verdaxo-cli: ");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return verdaxo::runCommandLine(arguments, std::cout, std::cerr, onTerminal);
}
