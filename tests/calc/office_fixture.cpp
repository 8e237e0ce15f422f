#include "tests/calc/office_fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace verdaxo::test {

namespace fs = std::filesystem;

Scratch::Scratch() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/verdaxo-calc-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

Scratch::~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

namespace {

// Starts argv in a session of its own with the output in `outPath`. Only
// async-signal-safe calls between fork and exec.
pid_t start(const std::vector<std::string>& argv, const std::string& outPath) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 ||
            ::setsid() < 0) {
            ::_exit(126);
        }
        ::execve(args[0], args.data(), environ);
        ::_exit(127);
    }
    return child;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

Finished runProgram(const std::vector<std::string>& argv) {
    const Scratch scratch;
    const std::string outPath = scratch / "output";
    const pid_t child = start(argv, outPath);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    Finished finished;
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    finished.out = readFile(outPath);
    return finished;
}

Finished calcDocument(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kPython, kCalcDocument};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv);
}

std::string uniquePipe() {
    static std::atomic<int> counter{0};
    return "verdaxo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::vector<std::string> privateOfficeArguments(const std::string& folder) {
    return {"-env:UserInstallation=file://" + folder + "/profile", "--headless", "--invisible",
            "--nolockcheck"};
}

int killOfficesNaming(const std::string& marker, int signal) {
    std::vector<pid_t> groups;
    if (DIR* processes = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(processes)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0 || pid == ::getpid()) continue;
            std::string commandLine = readFile("/proc/" + std::to_string(pid) + "/cmdline");
            if (commandLine.find(marker) == std::string::npos) continue;
            const pid_t group = ::getpgid(pid);
            if (group > 0 && group != ::getpgrp()) groups.push_back(group);
        }
        ::closedir(processes);
    }
    for (const pid_t group : groups) ::kill(-group, signal);
    if (signal == SIGKILL || signal == SIGTERM) {
        // Gone for good: no process of the group left (zombies of ours are reaped).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (const pid_t group : groups) {
            while (::kill(-group, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
                while (::waitpid(-group, nullptr, WNOHANG) > 0) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    return static_cast<int>(groups.size());
}

HeadlessOffice::HeadlessOffice() : pipe_(uniquePipe()) {
    std::vector<std::string> argv{kLauncher};
    for (const std::string& argument : privateOfficeArguments(folder_.path()))
        argv.push_back(argument);
    argv.push_back("--accept=pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext");
    for (const char* flag : {"--nologo", "--norestore", "--nodefault"}) argv.push_back(flag);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    // HOME in the scratch folder: nothing of the office lands in the user's own.
    std::string home = "HOME=" + folder_.path();
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).substr(0, 5) != "HOME=") environment.push_back(*variable);
    }
    environment.push_back(home.data());
    environment.push_back(nullptr);
    const std::string output = folder_ / "office-output";
    session_ = startOfficeSession(args.data(), environment.data(), output.c_str());
    const Finished ready = calcDocument({"wait", pipe_});
    if (ready.exitCode != 0) {
        kill();
        throw std::runtime_error("the headless office did not start: " + ready.out +
                                 readFile(folder_ / "office-output"));
    }
}

HeadlessOffice::~HeadlessOffice() { kill(); }

LiveOfficeOptions HeadlessOffice::options() const {
    LiveOfficeOptions options;
    options.connection = connection();
    return options;
}

void HeadlessOffice::signal(int number) {
    if (session_.leader > 0) ::kill(-session_.leader, number);
}

void HeadlessOffice::kill() {
    if (session_.leader <= 0) return;
    endOfficeSession(session_);
    // An office that left the session would still name its profile.
    killOfficesNaming(folder_.path(), SIGKILL);
}

}  // namespace verdaxo::test
