// Bad input and failing sources: the reader ends with a message, never crashes or hangs,
// and whatever it delivered before the failure stays delivered.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "results/failure.h"
#include "results/result_reader.h"
#include "test_support.h"

namespace verdaxo {
namespace {

using testing::Reading;
using testing::readRecorded;
using testing::sampleDeliveries;
using testing::SampleLines;

constexpr std::size_t kHugeLine = 50 * 1024 * 1024;

TEST(ReaderRobustness, HugeLinesArePassedOverInEveryForm) {
    // Line 2 is skipped by number; the one after line 9 is passed over by a search.
    std::string bytes = SampleLines().insertBefore(10, "#").set(2, "#").bytes();
    // The long lines go in after the sample was encoded, in place of the "#" marks. The filling
    // holds no "#", so each pass removes one mark and the loop ends.
    for (std::size_t at; (at = bytes.find('#')) != std::string::npos;) {
        bytes.replace(at, 1, std::string(kHugeLine, 'x'));
    }
    EXPECT_EQ(readRecorded(std::string_view(bytes)).deliveries, sampleDeliveries());
    std::istringstream stream(bytes);
    EXPECT_EQ(readRecorded(static_cast<std::istream&>(stream)).deliveries, sampleDeliveries());
}

TEST(ReaderRobustness, HugeFileWithoutLineBreakEndsWithMissingMarker) {
    const std::string bytes(kHugeLine, '\0');
    std::istringstream stream(bytes);
    const Reading reading = readRecorded(static_cast<std::istream&>(stream));
    // The first five columns are delivered before "Тест1." is searched for, and lines past the end
    // read as empty, so even a file of one line gives five deliveries.
    EXPECT_EQ(reading.deliveries.size(), 5u);
    EXPECT_EQ(reading.failure, "В файле результатов не найден раздел «Тест1.»");
}

TEST(ReaderRobustness, BinaryDataEndsWithAFailureMessage) {
    std::string bytes;
    for (int round = 0; round < 64; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            // 37 is odd, so it shares no factor with 256 and each round yields every byte value
            // once; the round number shifts the sequence. The 64 rounds make 16384 bytes.
            bytes.push_back(static_cast<char>((byte * 37 + round) & 0xFF));
        }
    }
    try {
        readResultFile(bytes, [](int, const Text&) {});
        FAIL() << "binary data was read as a result file";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()), "");
    }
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
