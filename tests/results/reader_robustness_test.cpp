// Bad input and failing sources: the reader ends with a message, never crashes or hangs,
// and whatever it delivered before the failure stays delivered.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "core/failure.h"
#include "results/result_reader.h"
#include "test_support.h"

// The largest block asked of the heap since the last reset: a reader that keeps a whole
// line asks for one as long as the line.
namespace {
std::atomic<std::size_t> largestAllocation{0};
}  // namespace

void* operator new(std::size_t size) {
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// Not inlined: the compiler would see a new-expression's block go to free() and warn.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace verdaxo {
namespace {

using testing::Reading;
using testing::readRecorded;
using testing::sampleDeliveries;
using testing::SampleLines;

constexpr std::size_t kHugeLine = 50 * 1024 * 1024;
// What the reader may take for itself at once, far below a huge line.
constexpr std::size_t kReaderBlockBound = 1024 * 1024;

// `read` run with the heap watched; the largest block it asked for.
template <typename Read>
std::size_t largestBlockOf(Read&& read) {
    largestAllocation = 0;
    read();
    return largestAllocation;
}

std::string withHugeLines(SampleLines lines) {
    std::string bytes = lines.bytes();
    for (std::size_t at; (at = bytes.find('#')) != std::string::npos;) {
        bytes.replace(at, 1, std::string(kHugeLine, 'x'));
    }
    return bytes;
}

TEST(ReaderRobustness, HugeLinesArePassedOverInEveryForm) {
    // Line 2 is skipped by number; the one after line 9 is passed over by a search.
    const std::string bytes = withHugeLines(SampleLines().insertBefore(10, "#").set(2, "#"));
    Reading fromMemory, fromStream;
    EXPECT_LT(largestBlockOf([&] { fromMemory = readRecorded(std::string_view(bytes)); }),
              kReaderBlockBound);
    EXPECT_EQ(fromMemory.deliveries, sampleDeliveries());
    std::istringstream stream(bytes);
    fromStream = readRecorded(static_cast<std::istream&>(stream));
    EXPECT_EQ(fromStream.deliveries, sampleDeliveries());
    // Read in chunks, a line skipped by its number is never kept.
    const std::string skipped = withHugeLines(SampleLines().set(2, "#"));
    std::istringstream skippedStream(skipped);
    EXPECT_LT(largestBlockOf(
                  [&] { fromStream = readRecorded(static_cast<std::istream&>(skippedStream)); }),
              kReaderBlockBound);
    EXPECT_EQ(fromStream.deliveries, sampleDeliveries());
}

TEST(ReaderRobustness, HugeFileWithoutLineBreakEndsWithMissingMarker) {
    const std::string bytes(kHugeLine, '\0');
    std::istringstream stream(bytes);
    Reading reading;
    EXPECT_LT(largestBlockOf([&] { reading = readRecorded(static_cast<std::istream&>(stream)); }),
              kReaderBlockBound);
    EXPECT_EQ(reading.deliveries.size(), 5u);
    EXPECT_EQ(reading.failure, "В файле результатов не найден раздел «Тест1.»");
}

TEST(ReaderRobustness, BinaryDataEndsWithAFailureMessage) {
    std::string bytes;
    for (int round = 0; round < 64; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            bytes.push_back(static_cast<char>((byte * 37 + round) & 0xFF));
        }
    }
    // The head's lines are taken as they come; no section marker is found after them.
    const Reading reading = readRecorded(std::string_view(bytes));
    EXPECT_EQ(reading.deliveries.size(), 5u);
    EXPECT_EQ(reading.failure, "В файле результатов не найден раздел «Тест1.»");
}

// Gives the first part of the bytes, then fails as a broken disk would.
class FailingSource : public ByteSource {
  public:
    FailingSource(std::string_view bytes, std::size_t goodBytes)
        : bytes_(bytes.substr(0, goodBytes)) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        if (bytes_.empty()) {
            throw Failure("I/O error 23");
        }
        const std::size_t count = std::min(capacity, bytes_.size());
        bytes_.copy(buffer, count);
        bytes_.remove_prefix(count);
        return count;
    }

  private:
    std::string_view bytes_;
};

TEST(ReaderRobustness, SourceFailurePassesThroughAfterTheColumnsReadSoFar) {
    const std::string bytes = SampleLines().bytes();
    const std::size_t throughTest5 = SampleLines().keepFirst(24).bytes().size();
    FailingSource source(bytes, throughTest5);
    const Reading reading = readRecorded(static_cast<ByteSource&>(source));
    EXPECT_EQ(reading.failure, "I/O error 23");
    EXPECT_EQ(reading.deliveries, testing::sampleWith({}, 8));
}

TEST(ReaderRobustness, ConsumerFailureStopsTheReading) {
    int delivered = 0;
    EXPECT_THROW(readResultFile(SampleLines().bytes(),
                                [&delivered](int column, const Text&) {
                                    ++delivered;
                                    if (column == 3) throw Failure("OLE error 800a03ec");
                                }),
                 Failure);
    EXPECT_EQ(delivered, 3);
}

}  // namespace
}  // namespace verdaxo
