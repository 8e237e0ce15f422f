// The live Excel target against the stand-in Excel (under Wine here), as bench_calc
// measures the live LibreOffice target: (a) a run over N result files into a new
// workbook, end to end, the sheet growing at least every 100 ms; (b) the same cells
// held back and sent in one bulk call, the floor of any live filling; (c) a call per
// cell, as a program that writes each value on its own would, over a few pupils.
// The program's own time is its processor time (Excel's, the stand-in's, is not in it).
//
//   bench_excel [--counts "1000 32762"] [--repeat 3] [--per-cell 100]

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bench/live_bench_options.h"
#include "bench/synthetic_pupil.h"
#include "office/excel/automation/apartment.h"
#include "office/excel/automation/dispatch.h"
#include "office/excel/excel_office.h"
#include "run/analysis_run.h"
#include "run/result_folder.h"
#include "run/run_and_save.h"
#include "summary/summary_sheet.h"
#include "tests/excel/standin_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kSeed = 20240901;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The process's processor time so far, in milliseconds.
double ownTime() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

std::string temporaryFolder() {
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring wide(folder);
    return verdaxo::toUtf8(verdaxo::Text(wide.begin(), wide.end())) + "verdaxo-bench-excel";
}

// N made-up pupils' result files, in a temporary folder removed with the object.
class PupilFolder {
  public:
    explicit PupilFolder(int count)
        : path_(temporaryFolder() + "\\results-" + std::to_string(count)) {
        std::filesystem::create_directories(std::filesystem::u8path(path_));
        for (int index = 1; index <= count; ++index) {
            const auto pupil =
                verdaxo::bench::makeSyntheticPupil(kSeed, static_cast<std::uint64_t>(index));
            std::ofstream(std::filesystem::u8path(path_ + "\\" + pupil.fileName), std::ios::binary)
                << pupil.fileBytes;
        }
    }
    ~PupilFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::u8path(path_), ignored);
    }
    PupilFolder(const PupilFolder&) = delete;
    PupilFolder& operator=(const PupilFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class FolderSelection : public verdaxo::RunSelection {
  public:
    FolderSelection(std::string folder, std::vector<std::string> entries)
        : folder_(std::move(folder)), entries_(std::move(entries)) {}
    verdaxo::Text promptTitle() override { return u"Скорость"; }
    std::string folderText() const override { return folder_; }
    int itemCount() const override { return static_cast<int>(entries_.size()); }
    std::string itemText(int index) const override { return entries_.at(index); }
    bool itemSelected(int) const override { return true; }
    std::string itemPath(const std::string& folder, int index) const override {
        return folder + "\\" + entries_.at(index);
    }
    void runFinished() override {}

  private:
    std::string folder_;
    std::vector<std::string> entries_;
};

struct Measure {
    double wall = std::numeric_limits<double>::max();
    double own = std::numeric_limits<double>::max();
    double longestGap = 0;  // of the best run
    std::size_t cells = 0;  // of the best run, the summary's
};

// A fresh stand-in for each measure, started by hand (not timed), so that its
// workbooks of earlier measures weigh on none.
// The longest wait between two blocks of rows while the pupils' rows arrive: from the
// first block to the one that brings the last pupil's row. (What follows it, the footer,
// the statistics and the cards, may come in blocks of lower rows of other sheets.)
double longestGapWhileFilling(const verdaxo::test::Dump& dump, int pupils) {
    double longest = 0;
    double previous = -1;
    const bool shown = std::getenv("VERDAXO_BENCH_BLOCKS") != nullptr;
    for (const auto& block : dump.blocks) {
        if (shown)
            std::fprintf(stderr, "block at %.1f ms: rows %d-%d\n", block.at, block.firstRow,
                         block.lastRow);
        if (previous >= 0) longest = std::max(longest, block.at - previous);
        previous = block.at;
        if (block.lastRow >= 4 + pupils) break;
    }
    return longest;
}

template <typename Step>
void measure(Measure& best, int pupils, Step&& step) {
    verdaxo::test::endStandIn();
    const HANDLE standIn = verdaxo::test::startStandIn();
    ::CloseHandle(standIn);
    const double ownBefore = ownTime();
    const auto start = Clock::now();
    step();
    const double wall = milliseconds(Clock::now() - start);
    const double own = ownTime() - ownBefore;
    const verdaxo::test::Dump dump = verdaxo::test::dumpStandIn();
    if (wall < best.wall) {
        best.wall = wall;
        best.own = own;
        best.longestGap = longestGapWhileFilling(dump, pupils);
        best.cells = dump.workbooks.empty() ? 0 : dump.workbooks.back().sheets.front().cells.size();
    }
    verdaxo::test::endStandIn();
}

void liveRun(const std::string& folder) {
    const auto excel = verdaxo::makeExcelOffice();
    FolderSelection selection(folder, verdaxo::listResultFiles(folder));
    const verdaxo::RunOutcome outcome = verdaxo::runLive(selection, *excel);
    if (!outcome.succeeded) throw std::runtime_error(outcome.errorText + outcome.saveErrorText);
}

void bulkCall(const std::vector<std::array<verdaxo::Text, 13>>& rows) {
    verdaxo::ExcelOptions options;
    options.sendInterval = std::chrono::milliseconds::max();
    options.maxHeldRows = std::numeric_limits<std::size_t>::max();
    const auto excel = verdaxo::makeExcelOffice(options);
    verdaxo::SummarySheet sheet(*excel);
    sheet.startSheet(u"Одним вызовом");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(5 + static_cast<int>(i), column, rows[i][column - 1]);
        }
    }
    sheet.writeFooter(5 + static_cast<int>(rows.size()));
    excel->finishWorkbook();
}

// Every value of `pupils` rows a call of its own, into a new workbook.
void callPerCell(const std::vector<std::array<verdaxo::Text, 13>>& rows) {
    using verdaxo::automation::Dispatch;
    using verdaxo::automation::Variant;
    verdaxo::automation::Apartment apartment;
    apartment.run(
        [&] {
            const CLSID excel = {0x00024500, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
            IUnknown* running = nullptr;
            if (FAILED(::GetActiveObject(excel, nullptr, &running)))
                throw std::runtime_error("no Excel");
            IDispatch* application = nullptr;
            running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&application));
            running->Release();
            Dispatch app(application, "Application");
            Dispatch book = Dispatch::from(
                app.object({L"Workbooks"}, "Workbooks").call({L"Add"}, Variant::missing()),
                "Workbook");
            Dispatch cells = book.object({L"Worksheets"}, "Sheets")
                                 .object({L"Item", 170}, "Worksheet", Variant::ofInt(1))
                                 .object({L"Cells"}, "Range");
            for (std::size_t i = 0; i < rows.size(); ++i) {
                for (int column = 1; column <= 13; ++column) {
                    cells.put({L"Item", 170}, Variant::ofInt(5 + static_cast<long>(i)),
                              Variant::ofInt(column), Variant::ofText(rows[i][column - 1]));
                }
            }
        },
        std::chrono::minutes(30));
}

std::vector<std::array<verdaxo::Text, 13>> pupils(int count) {
    std::vector<std::array<verdaxo::Text, 13>> rows;
    for (int index = 1; index <= count; ++index) {
        rows.push_back(verdaxo::bench::makeSyntheticPupil(kSeed, static_cast<std::uint64_t>(index))
                           .expectedColumns);
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    verdaxo::bench::LiveBenchOptions options;
    int perCell = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (verdaxo::bench::takeLiveBenchOption(options, option, argv[i + 1])) continue;
        if (option == "--per-cell") {
            perCell = std::max(1, std::atoi(argv[i + 1]));
        } else {
            std::cerr << "usage: bench_excel [--counts \"N ...\"] [--repeat R] [--per-cell N]\n";
            return 2;
        }
    }
    try {
        verdaxo::test::registerStandIn();
        std::printf("%8s  %14s  %12s  %9s  %14s  %7s\n", "pupils", "(a) live run", "(a) own time",
                    "(a) gap", "(b) one call", "(a)/(b)");
        for (const int count : options.counts) {
            const PupilFolder folder(count);
            const auto rows = pupils(count);
            Measure live;
            Measure bulk;
            for (int r = 0; r < options.repeat; ++r)
                measure(live, count, [&] { liveRun(folder.path()); });
            for (int r = 0; r < options.repeat; ++r) measure(bulk, count, [&] { bulkCall(rows); });
            // The same summary either way, a row for every pupil (some values are empty).
            if (live.cells != bulk.cells || live.cells < 12u * count) {
                throw std::runtime_error("the summaries differ: " + std::to_string(live.cells) +
                                         " and " + std::to_string(bulk.cells) + " cells");
            }
            std::printf("%8d  %11.0f ms  %9.0f ms  %6.0f ms  %11.0f ms  %7.2f\n", count, live.wall,
                        live.own, live.longestGap, bulk.wall, live.wall / bulk.wall);
            std::fflush(stdout);
        }
        Measure cells;
        const auto rows = pupils(perCell);
        measure(cells, perCell, [&] { callPerCell(rows); });
        std::printf("(c) a call per cell: %d pupils in %.0f ms, %.2f ms a pupil (13 calls)\n",
                    perCell, cells.wall, cells.wall / perCell);
    } catch (const std::exception& failure) {
        std::cerr << "bench_excel: " << failure.what() << "\n";
        verdaxo::test::endStandIn();
        return 1;
    }
    return 0;
}
