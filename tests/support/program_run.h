#pragma once
// Running a program to its end as a test does: its arguments as given (argv[0] is its
// path, no search), standard input from the null device, its output caught in files
// (no pipe can fill up), and a bound on how long it may take: a program still running
// then is killed (its whole session, when it has one) and the run fails saying so.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace verdaxo::test {

struct Finished {
    int exitCode = -1;  // 128 + the signal's number when a signal ended it
    std::string out;    // standard output (and error, when caught together)
    std::string err;
};

struct RunSettings {
    // The working folder it runs in; ours when not given.
    std::optional<std::string> folder;
    // A session of its own (what it starts is not in our process group).
    bool ownSession = false;
    // Standard error caught with the output, in `out`.
    bool outputTogether = false;
    // Where the output files go (".stdout", ".stderr"); a scratch folder of its own
    // when empty.
    std::string outputFolder;
    // How long it may run.
    std::chrono::milliseconds bound = std::chrono::seconds(120);
};

// Throws std::runtime_error when the program cannot be started or waited for, or runs
// past its bound.
Finished runProgram(const std::vector<std::string>& argv, const RunSettings& settings = {});

}  // namespace verdaxo::test
