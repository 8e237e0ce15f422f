#include "platform/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

extern char** environ;

namespace verdaxo {
namespace {

// posix_spawn's helpers, released whatever happens.
class SpawnSetup {
  public:
    SpawnSetup() {
        if (::posix_spawn_file_actions_init(&actions) != 0) return;
        if (::posix_spawnattr_init(&attributes) != 0) {
            ::posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ready = true;
    }
    ~SpawnSetup() {
        if (!ready) return;
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ready = false;
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
};

int signalOf(ResetSignal reset) {
    switch (reset) {
        case ResetSignal::Interrupt:
            return SIGINT;
        case ResetSignal::Terminate:
            return SIGTERM;
        case ResetSignal::HangUp:
            return SIGHUP;
        case ResetSignal::Quit:
            return SIGQUIT;
        case ResetSignal::BrokenPipe:
            return SIGPIPE;
        case ResetSignal::ChildEnded:
            break;
    }
    return SIGCHLD;
}

ProgramExit exitOf(int status) {
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WEXITSTATUS(status)};
}

}  // namespace

SystemError StartedProgram::start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const StartOptions& options, StartedProgram& started) {
    SpawnSetup setup;
    if (!setup.ready) return systemError(SystemCondition::OutOfMemory);
    int error = 0;
    const auto check = [&error](int result) {
        if (error == 0) error = result;
    };
    check(
        ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0));
    if (options.quiet) {
        check(::posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null",
                                                 O_WRONLY, 0));
        check(::posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null",
                                                 O_WRONLY, 0));
    }
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const ResetSignal reset : options.defaults) sigaddset(&defaults, signalOf(reset));
    check(::posix_spawnattr_setsigmask(&setup.attributes, &none));
    check(::posix_spawnattr_setsigdefault(&setup.attributes, &defaults));
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (options.ownSession) flags |= POSIX_SPAWN_SETSID;
    check(::posix_spawnattr_setflags(&setup.attributes, flags));
    if (error != 0) return SystemError(error);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    error = options.searchPath ? ::posix_spawnp(&pid, program.c_str(), &setup.actions,
                                                &setup.attributes, argv.data(), environ)
                               : ::posix_spawn(&pid, program.c_str(), &setup.actions,
                                               &setup.attributes, argv.data(), environ);
    if (error != 0) return SystemError(error);
    started = StartedProgram();
    started.id_ = pid;
    return {};
}

StartedProgram::StartedProgram(StartedProgram&& other) noexcept
    : id_(std::exchange(other.id_, -1)) {}

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept {
    id_ = std::exchange(other.id_, -1);
    return *this;
}

StartedProgram::~StartedProgram() = default;

StartedProgram::State StartedProgram::poll(ProgramExit& exit) {
    if (id_ < 0) return State::Lost;
    int status = 0;
    const pid_t done = ::waitpid(static_cast<pid_t>(id_), &status, WNOHANG);
    if (done == static_cast<pid_t>(id_)) {
        id_ = -1;
        exit = exitOf(status);
        return State::Ended;
    }
    if (done < 0 && errno != EINTR) {
        id_ = -1;
        return State::Lost;
    }
    return State::Running;
}

std::optional<ProgramExit> StartedProgram::wait() {
    if (id_ < 0) return std::nullopt;
    const auto pid = static_cast<pid_t>(id_);
    id_ = -1;
    int status = 0;
    pid_t ended;
    do {
        ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended != pid) return std::nullopt;
    return exitOf(status);
}

}  // namespace verdaxo
