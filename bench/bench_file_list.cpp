// The listing half of filling the window's file list: listing and sorting the result
// files of a large folder (bench_window_file_list times the whole fill).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/result_folder_fixture.h"
#include "run/result_folder.h"

namespace {

// Argument: the number of result files in the folder.
void BM_ListResultFiles(benchmark::State& state) {
    const std::string folder =
        verdaxo::bench::resultFolderOf(static_cast<int>(state.range(0))).path();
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
