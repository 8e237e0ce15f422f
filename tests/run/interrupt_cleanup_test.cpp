// SIGINT, SIGTERM and SIGHUP while a workbook is being written, in a child process of
// its own: the temporary file goes, the earlier file stays, and the process ends as
// its front wants (the command line's status and message, or the window's signal).

#include "run/interrupt_cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "saving/save_target.h"
#include "test_files.h"

namespace verdaxo::test {
namespace {

// Looks at one level only, but hidden names are included, since directory_iterator leaves out just
// "." and "..". A temporary file left behind under a dotted name would therefore show up too.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Binary mode keeps the bytes as they are on disk. A path that cannot be opened gives an empty
// string, not an error.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `status` is the raw word from waitpid, to be read through WIFEXITED, WIFSIGNALED and their kin;
// `err` is what the child wrote to its standard error.
struct Ended {
    int status = 0;
    std::string err;
};

// A child that starts a save over `target`, then gets `signal` from itself.
Ended interruptedSave(InterruptEnd end, int signal, const std::string& target,
                      const std::string& errPath) {
    // The child is a copy of the test process, so the signal handling and the standard error
    // changed below are its own and the test runner keeps running undisturbed.
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips destructors and exit handlers inherited from the test process. Status 126
        // means the redirection failed, which keeps it apart from 125 and from the statuses
        // expected after a signal.
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
        // Set up before the save begins, so that the signal raised below meets it while `save` is
        // still unfinished.
        cleanUpOnInterrupt(end, "verdaxo-cli: ");
        SaveTarget save(target, SavePolicy::ReplaceWhenComplete);
        ::raise(signal);
        ::_exit(125);  // not reached: the signal ends the process
    }
    Ended ended;
    // The wait has to come before errPath is read: only when the child has ended is its message
    // complete.
    EXPECT_EQ(::waitpid(child, &ended.status, 0), child);
    ended.err = contents(errPath);
    return ended;
}

// `status` is the exit status expected of the command line, 128 plus the signal's number: SIGINT
// is 2, which gives 130.
struct Interrupt {
    int signal;
    const char* name;
    int status;
};

class InterruptCleanup : public ::testing::TestWithParam<Interrupt> {};

TEST_P(InterruptCleanup, TheCommandLineRemovesTheTemporaryFileAndExitsWithItsStatus) {
    ScratchFolder folder;
    // The child's standard error goes to a second folder, so that the first one can be expected to
    // hold out.xlsx and nothing else.
    const ScratchFolder logs;
    const std::string target = folder.write("out.xlsx", "earlier");
    const Ended ended = interruptedSave(InterruptEnd::ExitWithMessage, GetParam().signal, target,
                                        logs.path() + "/err");
    // Asserted first, because WEXITSTATUS has a meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(ended.status)) << ended.status;
    EXPECT_EQ(WEXITSTATUS(ended.status), GetParam().status);
    EXPECT_EQ(ended.err, std::string("verdaxo-cli: Работа прервана (") + GetParam().name +
                             "): незаконченная сводка не сохранена, прежние файлы не изменены.\n");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"out.xlsx"});
    EXPECT_EQ(contents(target), "earlier");
}

TEST_P(InterruptCleanup, TheWindowRemovesTheTemporaryFileAndEndsByTheSignal) {
    ScratchFolder folder;
    const ScratchFolder logs;
    const std::string target = folder.write("out.xlsx", "earlier");
    const Ended ended =
        interruptedSave(InterruptEnd::EndBySignal, GetParam().signal, target, logs.path() + "/err");
    // The process must die of the signal itself here; an exit with status 130 would satisfy the
    // command line's test but not this one.
    ASSERT_TRUE(WIFSIGNALED(ended.status)) << ended.status;
    EXPECT_EQ(WTERMSIG(ended.status), GetParam().signal);
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"out.xlsx"});
    EXPECT_EQ(contents(target), "earlier");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptCleanup,
                         ::testing::Values(Interrupt{SIGINT, "SIGINT", 130},
                                           Interrupt{SIGTERM, "SIGTERM", 143},
                                           Interrupt{SIGHUP, "SIGHUP", 129}),
                         [](const auto& info) { return std::string(info.param.name); });

// With false as the second argument the text ends after the signal's name, without the sentence
// about the unsaved summary.
TEST(InterruptCleanupMessage, WithoutASaveUnderWayItOnlySaysSo) {
    EXPECT_EQ(interruptMessage(SIGINT, false, "verdaxo-cli: "),
              "verdaxo-cli: Работа прервана (SIGINT).\n");
}

}  // namespace
}  // namespace verdaxo::test
