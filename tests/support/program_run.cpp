#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "tests/support/scratch_folder.h"

extern char** environ;

namespace verdaxo::test {
namespace {

// Waits until `child` has ended or `bound` has passed; true when it has ended (it is
// not reaped). A process descriptor becomes readable when the process ends.
bool endsWithin(pid_t child, std::chrono::milliseconds bound) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (process < 0) throw std::runtime_error("pidfd_open failed");
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wanted{process, POLLIN, 0};
        const int ready =
            ::poll(&wanted, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready > 0) break;
        if (ready == 0) {
            ::close(process);
            return false;
        }
        if (errno != EINTR) {
            ::close(process);
            throw std::runtime_error("poll failed");
        }
    }
    ::close(process);
    return true;
}

}  // namespace

Finished runProgram(const std::vector<std::string>& argv, const RunSettings& settings) {
    std::unique_ptr<ScratchFolder> own;
    if (settings.outputFolder.empty()) own = std::make_unique<ScratchFolder>();
    const std::string folder = own ? own->path() : settings.outputFolder;
    const std::string outPath = folder + "/.stdout";
    const std::string errPath = folder + "/.stderr";
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // Only async-signal-safe calls between fork and exec.
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = settings.outputTogether
                            ? out
                            : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || (settings.folder && ::chdir(settings.folder->c_str()) != 0) ||
            (settings.ownSession && ::setsid() < 0)) {
            ::_exit(126);
        }
        ::execve(args[0], args.data(), environ);
        ::_exit(127);
    }
    const bool ended = endsWithin(child, settings.bound);
    // Before its setsid there is no session to kill yet: then the child alone.
    if (!ended && !(settings.ownSession && ::kill(-child, SIGKILL) == 0)) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    if (!ended) {
        throw std::runtime_error(args[0] + std::string(" still ran after ") +
                                 std::to_string(settings.bound.count()) +
                                 " ms and was killed; its output: " + contents(outPath));
    }
    Finished finished;
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    finished.out = contents(outPath);
    if (!settings.outputTogether) finished.err = contents(errPath);
    return finished;
}

}  // namespace verdaxo::test
