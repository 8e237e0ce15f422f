#include "office/calc/office_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/system_reason.h"
#include "results/failure.h"

extern char** environ;

namespace verdaxo {

struct LaunchedOffice::State {
    std::atomic<bool> ended{false};
    std::atomic<int> status{0};
};

namespace {

// posix_spawn's helpers, released whatever happens.
class SpawnSetup {
  public:
    SpawnSetup() {
        if (::posix_spawn_file_actions_init(&actions_) != 0 ||
            ::posix_spawnattr_init(&attributes_) != 0) {
            throw Failure("Не удалось запустить LibreOffice: недостаточно памяти");
        }
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

void check(int error) {
    if (error != 0) throw Failure("Не удалось запустить LibreOffice: " + systemReason(error));
}

}  // namespace

LaunchedOffice::LaunchedOffice(const std::string& launcher,
                               const std::vector<std::string>& arguments)
    : state_(std::make_shared<State>()) {
    SpawnSetup setup;
    check(::posix_spawn_file_actions_addopen(&setup.actions_, STDIN_FILENO, "/dev/null", O_RDONLY,
                                             0));
    check(::posix_spawn_file_actions_addopen(&setup.actions_, STDOUT_FILENO, "/dev/null", O_WRONLY,
                                             0));
    check(::posix_spawn_file_actions_addopen(&setup.actions_, STDERR_FILENO, "/dev/null", O_WRONLY,
                                             0));
    // A fresh session, and the signal state of a program started from the desktop.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGCHLD);
    check(::posix_spawnattr_setsigmask(&setup.attributes_, &none));
    check(::posix_spawnattr_setsigdefault(&setup.attributes_, &defaults));
    check(::posix_spawnattr_setflags(
        &setup.attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launcher.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    check(::posix_spawn(&pid, launcher.c_str(), &setup.actions_, &setup.attributes_, argv.data(),
                        environ));

    std::thread([pid, state = state_] {
        int status = 0;
        pid_t ended;
        do {
            ended = ::waitpid(pid, &status, 0);
        } while (ended < 0 && errno == EINTR);
        state->status = ended == pid ? status : 0;
        state->ended = true;
    }).detach();
}

std::optional<int> LaunchedOffice::exitStatus() const {
    if (!state_->ended) return std::nullopt;
    return state_->status.load();
}

std::string LaunchedOffice::describeStatus(int status) {
    if (WIFSIGNALED(status)) return "сигнал " + std::to_string(WTERMSIG(status));
    return "код " + std::to_string(WEXITSTATUS(status));
}

}  // namespace verdaxo
