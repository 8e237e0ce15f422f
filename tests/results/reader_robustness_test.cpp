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
#include "tests/support/reencoded_text.h"

// The largest block asked of the heap since the last reset: a reader that keeps a whole
// line asks for one as long as the line.
namespace {
std::atomic<std::size_t> largestAllocation{0};
}  // namespace

// Not inlined, as the deletes below: inlined, the compiler would see its malloc() block
// go to a delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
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

// `lines` saved in `form`, each "#" in them kHugeLine bytes of "x".
std::string withHugeLines(const SampleLines& lines,
                          test::SavedAs form = test::SavedAs::windows1251) {
    const std::size_t markLength = test::savedAgain("", form).size();
    const std::string hash = test::savedAgain("#", form).substr(markLength);
    const std::string letter = test::savedAgain("x", form).substr(markLength);
    std::string huge;
    huge.reserve(kHugeLine);
    while (huge.size() < kHugeLine) huge += letter;
    std::string bytes = test::savedAgain(lines.bytes(), form);
    for (std::size_t at = markLength; (at = bytes.find(hash, at)) != std::string::npos;) {
        if ((at - markLength) % hash.size() != 0) {
            ++at;  // the halves of two UTF-16 units
            continue;
        }
        bytes.replace(at, hash.size(), huge);
        at += huge.size();
    }
    return bytes;
}

// Read from memory and from a stream, `bytes` give the sample's values, and neither
// reading asks the heap for a block anywhere near a huge line.
void expectSampleWithinTheBound(const std::string& bytes) {
    Reading fromMemory, fromStream;
    EXPECT_LT(largestBlockOf([&] { fromMemory = readRecorded(std::string_view(bytes)); }),
              kReaderBlockBound);
    EXPECT_EQ(fromMemory.deliveries, sampleDeliveries());
    std::istringstream stream(bytes);
    EXPECT_LT(
        largestBlockOf([&] { fromStream = readRecorded(static_cast<std::istream&>(stream)); }),
        kReaderBlockBound);
    EXPECT_EQ(fromStream.deliveries, sampleDeliveries());
}

TEST(ReaderRobustness, HugeLinesArePassedOverInEveryForm) {
    // Line 2 is skipped by number; the one after line 9 is passed over by a search.
    expectSampleWithinTheBound(withHugeLines(SampleLines().insertBefore(10, "#").set(2, "#")));
    // ... and a line skipped by its number alone.
    expectSampleWithinTheBound(withHugeLines(SampleLines().set(2, "#")));
}

// Huge lines where a search passes over them or finds its marker at their end, in each
// form a file comes in.
class HugeSearchedLines : public ::testing::TestWithParam<test::SavedAs> {};

TEST_P(HugeSearchedLines, AreNeverKeptWhole) {
    const struct {
        const char* name;
        SampleLines lines;
    } cases[] = {
        {"passed over", SampleLines().insertBefore(10, "#").insertBefore(29, "#")},
        {"marker at the end", SampleLines().set(10, "#Тест1.")},
        {"directions at the end",
         SampleLines().set(39, "#\tРекомендуемые направления: информатика, экономика,")},
    };
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        expectSampleWithinTheBound(withHugeLines(lines, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, HugeSearchedLines,
                         ::testing::Values(test::SavedAs::windows1251, test::SavedAs::utf8,
                                           test::SavedAs::utf16le, test::SavedAs::utf16be),
                         [](const auto& info) { return std::string(test::formName(info.param)); });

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
    // The source keeps a view and no copy, so the caller's bytes must outlive it.
    FailingSource(std::string_view bytes, std::size_t goodBytes)
        : bytes_(bytes.substr(0, goodBytes)) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        // A return of 0 is how ChunkedSource shows the end of its data, so the failure has to be
        // thrown to differ from a short file.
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
                                    // The count goes up before the throw, so the refused third
                                    // column is included and the total is 3.
                                    ++delivered;
                                    if (column == 3) throw Failure("OLE error 800a03ec");
                                }),
                 Failure);
    EXPECT_EQ(delivered, 3);
}

}  // namespace
}  // namespace verdaxo
