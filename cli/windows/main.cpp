// verdaxo-cli.exe: the analysis run from the command line (see cli/command_line.h), the
// Windows twin of cli/main.cpp. The arguments come as UTF-16 (wmain) and go on as
// UTF-8, whatever the system's code page; the messages reach a console as UTF-16 and
// a file or pipe as UTF-8 (platform/standard_streams.h).

#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/text.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "run/interrupt_cleanup.h"

int wmain(int argc, wchar_t** argv) {
    verdaxo::useUserLocaleExceptNumbers();
    verdaxo::prepareStandardStreams();
    const bool onTerminal = verdaxo::isTerminal(verdaxo::StandardStream::Error);
    // On a console the message starts on a line of its own, below the progress line.
    verdaxo::cleanUpOnInterrupt(verdaxo::InterruptEnd::ExitWithMessage,
                                onTerminal ? "\nverdaxo-cli: " : "verdaxo-cli: ");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide text is UTF-16");
        const std::u16string_view argument(reinterpret_cast<const char16_t*>(argv[i]),
                                           std::char_traits<wchar_t>::length(argv[i]));
        // UTF-8, as paths are on Windows; our manifest makes it the code page as well,
        // so the heading reads the same.
        arguments.push_back(verdaxo::toUtf8(argument));
    }
    const int status = verdaxo::runCommandLine(arguments, std::cout, std::cerr, onTerminal);
    std::cout.flush();
    std::cerr.flush();
    return status;
}
