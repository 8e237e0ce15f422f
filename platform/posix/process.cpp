#include "platform/process.h"

#include <unistd.h>

namespace verdaxo {

long processId() { return static_cast<long>(::getpid()); }

bool isTerminal(StandardStream stream) {
    return ::isatty(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

}  // namespace verdaxo
