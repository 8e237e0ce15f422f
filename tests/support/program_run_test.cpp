/*
 * Runs real shell commands through runProgram to check both ways a run can finish: a result with
 * exit code and separate streams, or an exception once the bound has passed.
 */
#include "tests/support/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <stdexcept>

namespace verdaxo::test {
namespace {

using namespace std::chrono_literals;

TEST(RunProgram, GivesTheExitCodeAndTheOutput) {
    const Finished finished = runProgram({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
    EXPECT_EQ(finished.exitCode, 3);
    EXPECT_EQ(finished.out, "out\n");
    EXPECT_EQ(finished.err, "err\n");
}

// A program that never ends fails the run at its bound, and what it started in its own
// session goes with it.
TEST(RunProgram, AProgramPastItsBoundIsKilledAndTheRunFails) {
    for (const bool ownSession : {false, true}) {
        RunSettings settings;
        settings.bound = 300ms;
        settings.ownSession = ownSession;
        const auto start = std::chrono::steady_clock::now();
        try {
            // The exec turns the shell itself into the sleep, so killing the child alone is enough
            // in the round without a session.
            runProgram({"/bin/sh", "-c", "echo started; exec sleep 60"}, settings);
            ADD_FAILURE() << "the run ended";
        } catch (const std::runtime_error& failure) {
            EXPECT_NE(std::string(failure.what()).find("still ran after 300 ms"), std::string::npos)
                << failure.what();
            EXPECT_NE(std::string(failure.what()).find("started"), std::string::npos)
                << "its output so far is in the message";
        }
        // Well under the 60 seconds of the sleep, so passing shows the program was killed and not
        // waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << ownSession;
    }
}

}  // namespace
}  // namespace verdaxo::test
