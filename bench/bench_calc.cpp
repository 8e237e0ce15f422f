// The live office's speed against a headless LibreOffice started for the purpose (a
// private profile, removed at the end): for each N, best of R runs,
//   (a) a run over N result files into a new live document, end to end, sending a
//       block at least every 100 ms as the window does;
//   (b) the same cells held back and sent in one bulk call: the floor of any live
//       filling over the pipe.
// It fails only when something fails, never on a time.
//   bench_calc [--counts "1000 32762"] [--repeat R] [--plugin PATH]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/live_bench_options.h"
#include "bench/synthetic_pupil.h"
#include "cli/command_line_selection.h"
#include "core/failure.h"
#include "office/live/live_office.h"
#include "run/result_folder.h"
#include "run/run_and_save.h"
#include "summary/summary_sheet.h"
#include "tests/support/office_session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kSeed = 20240315;

// A headless office on a pipe of its own; its whole session is killed at the end, or
// when the benchmark dies.
class BenchOffice {
  public:
    BenchOffice() {
        std::string pattern = "/tmp/verdaxo-bench-calc-XXXXXX";
        if (const char* base = std::getenv("TMPDIR"); base != nullptr && *base != '\0') {
            pattern = std::string(base) + "/verdaxo-bench-calc-XXXXXX";
        }
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        pipe_ = "verdaxo-bench-" + std::to_string(::getpid());
        std::vector<std::string> argv{
            VERDAXO_OFFICE_LAUNCHER,
            "-env:UserInstallation=file://" + folder_ + "/profile",
            "--headless",
            "--invisible",
            "--nolockcheck",
            "--nologo",
            "--norestore",
            "--nodefault",
            "--accept=pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext"};
        std::vector<char*> args;
        for (std::string& arg : argv) args.push_back(arg.data());
        args.push_back(nullptr);
        session_ = verdaxo::test::startOfficeSession(args.data(), environ, "/dev/null");
    }
    ~BenchOffice() {
        verdaxo::test::endOfficeSession(session_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchOffice(const BenchOffice&) = delete;
    BenchOffice& operator=(const BenchOffice&) = delete;

    std::string connection() const { return "pipe,name=" + pipe_; }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::string pipe_;
    verdaxo::test::OfficeSession session_;
};

std::unique_ptr<verdaxo::LiveOffice> liveOffice(const std::string& plugin,
                                                verdaxo::LiveOfficeOptions options) {
    verdaxo::LiveOfficeSetup setup;
    setup.pluginPath = plugin;
    setup.options = std::move(options);
    verdaxo::LiveOfficeLoad load = verdaxo::loadLiveOffice(setup);
    if (!load.office) throw std::runtime_error(load.whyNot);
    return std::move(load.office);
}

// Waits for the office to answer: the first connection, retried.
void waitFor(verdaxo::LiveOffice& office) {
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    for (;;) {
        try {
            office.show();
            return;
        } catch (const verdaxo::Failure&) {
            if (Clock::now() > deadline) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
}

// N made-up pupils' result files (as bench/generate_results writes them), in a
// temporary folder removed with the object.
class PupilFolder {
  public:
    PupilFolder(const std::string& base, int count)
        : path_(base + "/results-" + std::to_string(count)) {
        std::filesystem::create_directories(path_);
        for (int index = 1; index <= count; ++index) {
            const auto pupil =
                verdaxo::bench::makeSyntheticPupil(kSeed, static_cast<std::uint64_t>(index));
            std::ofstream(path_ + "/" + pupil.fileName, std::ios::binary) << pupil.fileBytes;
        }
    }
    ~PupilFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PupilFolder(const PupilFolder&) = delete;
    PupilFolder& operator=(const PupilFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double timeRun(verdaxo::LiveOffice& office, const std::string& folder, int count) {
    verdaxo::ProgressLine progress(std::cerr, false);
    verdaxo::CommandLineSelection window(
        std::string("Скорость: ") + std::to_string(count) + " файлов", folder,
        verdaxo::listResultFiles(folder), progress);
    const auto start = Clock::now();
    const verdaxo::RunOutcome outcome = verdaxo::runLive(window, office);
    const auto end = Clock::now();
    if (!outcome.succeeded) throw std::runtime_error(outcome.errorText + outcome.saveErrorText);
    return milliseconds(end - start);
}

double timeBulk(verdaxo::LiveOffice& office, int count) {
    std::vector<std::array<verdaxo::Text, 13>> rows;
    for (int index = 1; index <= count; ++index) {
        rows.push_back(verdaxo::bench::makeSyntheticPupil(kSeed, static_cast<std::uint64_t>(index))
                           .expectedColumns);
    }
    const auto start = Clock::now();
    verdaxo::SummarySheet sheet(office);
    sheet.startSheet(u"Одним вызовом");
    for (int i = 0; i < count; ++i) {
        for (int column = 1; column <= 13; ++column)
            sheet.writeDataCell(5 + i, column, rows[i][column - 1]);
    }
    sheet.writeFooter(5 + count);
    office.finishWorkbook();
    return milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    verdaxo::bench::LiveBenchOptions options;
    std::string plugin = VERDAXO_PLUGIN_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (verdaxo::bench::takeLiveBenchOption(options, option, argv[i + 1])) continue;
        if (option == "--plugin") {
            plugin = argv[i + 1];
        } else {
            std::cerr << "usage: bench_calc [--counts \"N ...\"] [--repeat R] [--plugin PATH]\n";
            return 2;
        }
    }
    try {
        const BenchOffice office;
        verdaxo::LiveOfficeOptions liveOptions;
        liveOptions.connection = office.connection();
        verdaxo::LiveOfficeOptions bulkOptions = liveOptions;
        bulkOptions.sendInterval = std::chrono::milliseconds::max();
        bulkOptions.maxHeldRows = std::numeric_limits<std::size_t>::max();
        // One connection to the office at a time: two bridges from one process to
        // one office did not last, each new one ending the other, so that runs made
        // their connection anew (and a write on the ended one raised SIGPIPE).
        const auto connected = [&](const verdaxo::LiveOfficeOptions& options) {
            auto made = liveOffice(plugin, options);
            waitFor(*made);
            return made;
        };

        std::printf("%8s  %14s  %14s  %7s  %s\n", "files", "(a) live run", "(b) one call",
                    "(a)/(b)", "limit");
        for (const int count : options.counts) {
            const PupilFolder folder(office.folder(), count);
            double bestRun = std::numeric_limits<double>::max();
            double bestBulk = std::numeric_limits<double>::max();
            {
                const auto live = connected(liveOptions);
                for (int r = 0; r < options.repeat; ++r) {
                    bestRun = std::min(bestRun, timeRun(*live, folder.path(), count));
                }
            }
            {
                const auto bulk = connected(bulkOptions);
                for (int r = 0; r < options.repeat; ++r)
                    bestBulk = std::min(bestBulk, timeBulk(*bulk, count));
            }
            const double limit = count <= 1000 ? 1500 : 15000;
            std::printf("%8d  %11.0f ms  %11.0f ms  %7.2f  %s %.1f s\n", count, bestRun, bestBulk,
                        bestRun / bestBulk, bestRun <= limit ? "within" : "OVER", limit / 1000);
            std::fflush(stdout);
        }
    } catch (const std::exception& failure) {
        std::cerr << "bench_calc: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
