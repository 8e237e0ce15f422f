#pragma once
// A headless office for a test or a benchmark, in a session of its own that ends with
// the process that started it, however that process ends (a failed assertion, a crash,
// a time-out's kill): at the head of the session a small supervisor waits on a pipe
// that only the starting process holds open, and when the pipe closes it kills the
// whole session, the office's launcher and the office with it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace verdaxo::test {

struct OfficeSession {
    pid_t leader = -1;  // the supervisor, head of the session and of its process group
    int lifeline = -1;  // our end of the pipe; closing it ends the session
};

// Starts `args` (the program's path first, null-terminated) with `environment`, its
// standard input from /dev/null and its output into `outPath`. Only async-signal-safe
// calls between fork and exec.
inline OfficeSession startOfficeSession(char* const* args, char* const* environment,
                                        const char* outPath) {
    int life[2];
    if (::pipe2(life, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    const pid_t leader = ::fork();
    if (leader < 0) {
        ::close(life[0]);
        ::close(life[1]);
        throw std::runtime_error("fork failed");
    }
    if (leader == 0) {
        ::close(life[1]);
        const int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 ||
            ::setsid() < 0) {
            ::_exit(126);
        }
        const pid_t office = ::fork();
        if (office < 0) ::_exit(126);
        if (office == 0) {
            ::execve(args[0], args, environment);
            ::_exit(127);
        }
        char byte;
        while (::read(life[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::kill(0, SIGKILL);  // the whole group, this supervisor included
        ::_exit(0);
    }
    ::close(life[0]);
    return {leader, life[1]};
}

// Kills the whole session now and reaps its head. Calling it again does nothing.
inline void endOfficeSession(OfficeSession& session) {
    if (session.leader <= 0) return;
    ::kill(-session.leader, SIGCONT);  // a stopped session must be able to die
    ::kill(-session.leader, SIGKILL);
    while (::waitpid(session.leader, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(session.lifeline);
    session = {};
}

}  // namespace verdaxo::test
