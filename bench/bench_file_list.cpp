// Filling the window's file list: listing and sorting the result files of a large
// folder, named the way schools name them (Cyrillic, mixed case, a few other files).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/synthetic_pupil.h"
#include "run/result_folder.h"

namespace {

// A temporary folder of `count` result files, removed when the benchmark process ends.
class ResultFolder {
  public:
    explicit ResultFolder(int count) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                              "/verdaxo-file-list.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        for (int index = 1; index <= count; ++index) {
            const auto pupil = verdaxo::bench::makeSyntheticPupil(3, index);
            const auto& columns = pupil.expectedColumns;
            // e.g. "Иванова Анна 9Б 00042.txt"; every fiftieth written by hand as ".TXT".
            std::string name = verdaxo::toUtf8(columns[1] + u" " + columns[2] + u" " + columns[0]);
            name += " " + std::to_string(100000 + index).substr(1);
            name += index % 50 == 0 ? ".TXT" : ".txt";
            std::ofstream(path_ / name) << "x";
            if (index % 100 == 0) std::ofstream(path_ / (name + ".bak")) << "x";
        }
        std::filesystem::create_directory(path_ / "Архив.txt");
        std::ofstream(path_ / ".~lock.txt") << "x";
    }
    ~ResultFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ResultFolder(const ResultFolder&) = delete;
    ResultFolder& operator=(const ResultFolder&) = delete;

    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

const ResultFolder& folderOf(int count) {
    static std::map<int, std::unique_ptr<ResultFolder>> folders;
    auto& folder = folders[count];
    if (!folder) folder = std::make_unique<ResultFolder>(count);
    return *folder;
}

// Argument: the number of result files in the folder.
void BM_ListResultFiles(benchmark::State& state) {
    const std::string folder = folderOf(static_cast<int>(state.range(0))).path();
    std::size_t listed = 0;
    for (auto _ : state) {
        listed = verdaxo::listResultFiles(folder).size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["files"] = static_cast<double>(listed);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(listed));
}
BENCHMARK(BM_ListResultFiles)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
