// The reader alone, on a class of result files already in memory: how many MB/s of
// Windows-1251 text one core turns into rows, and of the same class saved again as UTF-8
// and as UTF-16.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/synthetic_pupil.h"
#include "results/result_reader.h"
#include "tests/support/reencoded_text.h"

namespace {

constexpr std::uint64_t kSeed = 1;
constexpr std::uint64_t kFileCount = 1024;

const std::vector<std::string>& resultFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> made;
        for (std::uint64_t index = 1; index <= kFileCount; ++index) {
            made.push_back(verdaxo::bench::makeSyntheticPupil(kSeed, index).fileBytes);
        }
        return made;
    }();
    return files;
}

std::int64_t totalBytes(const std::vector<std::string>& files) {
    std::int64_t total = 0;
    for (const auto& file : files) total += static_cast<std::int64_t>(file.size());
    return total;
}

// Hands out a file in pieces, as reading an open file does.
class ChunkedSource : public verdaxo::ByteSource {
  public:
    ChunkedSource(std::string_view bytes, std::size_t chunk) : rest_(bytes), chunk_(chunk) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min({capacity, chunk_, rest_.size()});
        std::memcpy(buffer, rest_.data(), count);
        rest_.remove_prefix(count);
        return count;
    }

  private:
    std::string_view rest_;
    std::size_t chunk_;
};

void reportThroughput(benchmark::State& state, const std::vector<std::string>& files) {
    state.SetBytesProcessed(state.iterations() * totalBytes(files));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void readFromMemory(benchmark::State& state, const std::vector<std::string>& files) {
    std::size_t delivered = 0;
    const verdaxo::ColumnConsumer consumer = [&](int, const verdaxo::Text& text) {
        delivered += text.size();
    };
    for (auto _ : state) {
        for (const auto& file : files) verdaxo::readResultFile(std::string_view(file), consumer);
    }
    benchmark::DoNotOptimize(delivered);
    reportThroughput(state, files);
}

void BM_ReadResultFileFromMemory(benchmark::State& state) { readFromMemory(state, resultFiles()); }
BENCHMARK(BM_ReadResultFileFromMemory);

// Argument: the size of each piece the source hands out.
void BM_ReadResultFileFromSource(benchmark::State& state) {
    const auto& files = resultFiles();
    std::size_t delivered = 0;
    const verdaxo::ColumnConsumer consumer = [&](int, const verdaxo::Text& text) {
        delivered += text.size();
    };
    for (auto _ : state) {
        for (const auto& file : files) {
            ChunkedSource source(file, static_cast<std::size_t>(state.range(0)));
            verdaxo::readResultFile(source, consumer);
        }
    }
    benchmark::DoNotOptimize(delivered);
    reportThroughput(state, files);
}
BENCHMARK(BM_ReadResultFileFromSource)->Arg(512)->Arg(65536);

// Argument: the form, as verdaxo::test::SavedAs.
void BM_ReadResultFileSavedAgain(benchmark::State& state) {
    const auto form = static_cast<verdaxo::test::SavedAs>(state.range(0));
    std::vector<std::string> files;
    for (const auto& file : resultFiles()) files.push_back(verdaxo::test::savedAgain(file, form));
    readFromMemory(state, files);
    state.SetLabel(verdaxo::test::formName(form));
}
BENCHMARK(BM_ReadResultFileSavedAgain)
    ->Arg(static_cast<int>(verdaxo::test::SavedAs::utf8))
    ->Arg(static_cast<int>(verdaxo::test::SavedAs::utf16le));

}  // namespace

BENCHMARK_MAIN();
