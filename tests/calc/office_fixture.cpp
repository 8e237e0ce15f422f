/*
 * Starts and ends headless LibreOffice processes for the tests and runs the helper script that
 * looks into their documents. HeadlessOffice fills a scratch profile, starts the office in a
 * session of its own on a unique pipe, and returns from its constructor only once the script's
 * wait command succeeds. The profile's path is part of the office's command line, so it also
 * serves as the marker by which killOfficesNaming finds processes that have to go.
 */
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

Finished runInSession(const std::vector<std::string>& argv) {
    RunSettings settings;
    settings.ownSession = true;
    settings.outputTogether = true;
    return runProgram(argv, settings);
}

Finished calcDocument(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kPython, kCalcDocument};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runInSession(argv);
}

std::string uniquePipe() {
    // The process id separates test programs running side by side, the counter the calls within
    // one: process 4321 gets verdaxo-test-4321-0, then verdaxo-test-4321-1.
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
            // atoi gives 0 for entries that are not process numbers.
            if (pid <= 0 || pid == ::getpid()) continue;
            std::string commandLine = contents("/proc/" + std::to_string(pid) + "/cmdline");
            if (commandLine.find(marker) == std::string::npos) continue;
            const pid_t group = ::getpgid(pid);
            // getpgid is negative if the process has gone meanwhile, and the test's own group is
            // left out so that it does not kill itself. A group enters once per matching process,
            // so the result tells none from some and is not a count of offices.
            if (group > 0 && group != ::getpgrp()) groups.push_back(group);
        }
        ::closedir(processes);
    }
    for (const pid_t group : groups) ::kill(-group, signal);
    if (signal == SIGKILL || signal == SIGTERM) {
        // Gone for good: no process of the group left (zombies of ours are reaped).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (const pid_t group : groups) {
            // Signal 0 only asks whether the group exists. Zombies still count as existing, so
            // without the reaping inside, the loop would run until the deadline.
            while (::kill(-group, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
                while (::waitpid(-group, nullptr, WNOHANG) > 0) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    return static_cast<int>(groups.size());
}

const char kRussianOfficeSettings[] =
    R"(<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" )"
    R"(oor:op="fuse"><value>ru-RU</value></prop></item>)";

HeadlessOffice::HeadlessOffice(const std::string& settings) : pipe_(uniquePipe()) {
    if (!settings.empty()) {
        fs::create_directories(folder_ / "profile/user");
        std::ofstream xcu(folder_ / "profile/user/registrymodifications.xcu");
        xcu << R"(<?xml version="1.0" encoding="UTF-8"?>)"
               "\n"
            << R"(<oor:items xmlns:oor="http://openoffice.org/2001/registry" )"
               R"(xmlns:xs="http://www.w3.org/2001/XMLSchema" )"
               R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
               "\n"
            << settings << "\n</oor:items>\n";
        // The stream does not throw by itself; flushing here finds a failed write before the
        // office starts without its settings.
        if (!xcu.flush()) throw std::runtime_error("the office's settings could not be written");
    }
    std::vector<std::string> argv{kLauncher};
    for (const std::string& argument : privateOfficeArguments(folder_.path()))
        argv.push_back(argument);
    argv.push_back("--accept=pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext");
    for (const char* flag : {"--nologo", "--norestore", "--nodefault"}) argv.push_back(flag);
    std::vector<char*> args;
    // These pointers lead into the strings of argv, which must not change from here until the
    // office has been started.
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
        // A constructor that throws gets no destructor call, so the office has to be ended here.
        kill();
        throw std::runtime_error("the headless office did not start: " + ready.out +
                                 contents(folder_ / "office-output"));
    }
}

HeadlessOffice::~HeadlessOffice() { kill(); }

LiveOfficeOptions HeadlessOffice::options() const {
    LiveOfficeOptions options;
    options.connection = connection();
    return options;
}

void HeadlessOffice::signal(int number) {
    // The leader's id is also its group's id, and the minus sign addresses the whole group.
    // Without the check, 0 would mean the test's own group.
    if (session_.leader > 0) ::kill(-session_.leader, number);
}

void HeadlessOffice::kill() {
    if (session_.leader <= 0) return;
    endOfficeSession(session_);
    // An office that left the session would still name its profile.
    killOfficesNaming(folder_.path(), SIGKILL);
}

}  // namespace verdaxo::test
