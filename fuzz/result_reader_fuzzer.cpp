// Fuzzes the result-file reader: arbitrary bytes must give the thirteen columns in
// order or one of the product's failures, never a crash, hang, leak or other exception.
// The bytes are read four ways that must agree: from memory, from a byte source
// that hands them over in ragged small chunks, from a stream, and by the plain
// reference reader, which decodes them by its own reading of the encoding rule (marks,
// UTF-8, UTF-16 and its faults, Windows-1251). Inputs that begin with a mark or hold
// UTF-8 reach the other encodings; the dictionary and the seeds hold both.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "core/text.h"
#include "fuzz/read_outcome.h"
#include "fuzz/reference_reader.h"
#include "results/result_reader.h"

namespace {

using verdaxo::Text;
using verdaxo::fuzz::Ending;
using verdaxo::fuzz::ReadOutcome;

// Hands the bytes over in chunks of changing, mostly small sizes, so that lines and
// markers straddle every kind of chunk boundary.
class RaggedSource : public verdaxo::ByteSource {
  public:
    explicit RaggedSource(std::string_view bytes) : bytes_(bytes) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        static constexpr std::array<std::size_t, 8> kSizes = {1, 2, 3, 7, 1, 64, 4093, 65536};
        const std::size_t size =
            std::min({capacity, kSizes[turn_++ % kSizes.size()], bytes_.size()});
        std::memcpy(buffer, bytes_.data(), size);
        bytes_.remove_prefix(size);
        return size;
    }

  private:
    std::string_view bytes_;
    std::size_t turn_ = 0;
};

void describe(const char* name, const ReadOutcome& outcome) {
    std::fprintf(stderr, "%s: %zu columns, ending %d, message '%s'\n", name, outcome.columns.size(),
                 static_cast<int>(outcome.ending), outcome.message.c_str());
    for (const auto& [column, text] : outcome.columns) {
        std::fprintf(stderr, "  %2d: '%s'\n", column, verdaxo::toUtf8(text.substr(0, 200)).c_str());
    }
}

[[noreturn]] void finding(const char* what, const ReadOutcome& outcome) {
    std::fprintf(stderr, "reader finding: %s\n", what);
    describe("reading", outcome);
    std::abort();
}

[[noreturn]] void disagreement(const char* what, const ReadOutcome& expected,
                               const ReadOutcome& actual) {
    std::fprintf(stderr, "reader finding: %s\n", what);
    describe("from memory", expected);
    describe("other", actual);
    std::abort();
}

void expect(bool holds, const char* what, const ReadOutcome& outcome) {
    if (!holds) finding(what, outcome);
}

// Columns delivered before each marker's search and before each conversion step.
std::size_t columnsBeforeMissing(const std::string& message) {
    static const std::array<std::pair<const char16_t*, std::size_t>, 7> kMarkers = {{
        {u"Тест1.", 5},
        {u"Тесты3,4.", 6},
        {u"Тест5.", 7},
        {u"Тест6.", 8},
        {u"Тест7.", 9},
        {u"Тест8.", 10},
        {u"направлени", 12},
    }};
    for (const auto& [marker, columns] : kMarkers) {
        if (message == verdaxo::fuzz::ReferenceReader::missingMarkerMessage(marker)) return columns;
    }
    return SIZE_MAX;
}

void checkShape(const ReadOutcome& outcome, std::string_view bytes) {
    for (std::size_t i = 0; i < outcome.columns.size(); ++i) {
        expect(outcome.columns[i].first == static_cast<int>(i) + 1, "columns out of order",
               outcome);
    }
    const std::size_t count = outcome.columns.size();
    if (count >= 6) {
        const Text& temperament = outcome.columns[5].second;
        expect(temperament == u"А" || temperament == u"М" || temperament == u"Ф" ||
                   temperament == u"Х" || temperament == u"С",
               "temperament outside the five codes", outcome);
    }
    if (count >= 7) {
        const std::size_t length = outcome.columns[6].second.size();
        expect(length >= 1 && length <= 3, "personality code not one to three characters", outcome);
    }
    if (count >= 10) {
        expect(outcome.columns[9].second.size() == 1, "orientation code not one character",
               outcome);
    }
    expect(verdaxo::toUtf8(verdaxo::fromUtf8(outcome.message)) == outcome.message,
           "failure message is not valid UTF-8", outcome);

    switch (outcome.ending) {
        case Ending::complete:
            expect(count == 13, "complete reading without thirteen columns", outcome);
            break;
        case Ending::missingMarker:
            expect(columnsBeforeMissing(outcome.message) == count,
                   "missing-marker message or the columns before it are wrong", outcome);
            break;
        case Ending::integerFailure: {
            const std::string_view message = outcome.message;
            const std::string_view tail = "' is not a valid integer value";
            expect(
                message.size() > tail.size() && message.front() == '\'' && message.ends_with(tail),
                "integer failure message malformed", outcome);
            expect(count == 5 || count == 6 || count == 9,
                   "integer failure after the wrong columns", outcome);
            break;
        }
        case Ending::brokenEncoding:
            expect(bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"),
                   "broken encoding without a UTF-16 mark", outcome);
            expect(outcome.message.starts_with("Файл результатов в кодировке UTF-16 повреждён: "),
                   "broken-encoding message malformed", outcome);
            break;
        case Ending::otherFailure:
            finding("unexpected failure type from an in-memory reading", outcome);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const ReadOutcome fromMemory = verdaxo::fuzz::observe(
        [&](const auto& consumer) { verdaxo::readResultFile(bytes, consumer); });
    checkShape(fromMemory, bytes);

    const ReadOutcome fromReference = verdaxo::fuzz::observe(
        [&](const auto& consumer) { verdaxo::fuzz::ReferenceReader(bytes).read(consumer); });
    if (!(fromMemory == fromReference))
        disagreement("differs from the reference reader", fromMemory, fromReference);

    const ReadOutcome fromChunks = verdaxo::fuzz::observe([&](const auto& consumer) {
        RaggedSource source(bytes);
        verdaxo::readResultFile(source, consumer);
    });
    if (!(fromMemory == fromChunks))
        disagreement("chunked reading differs", fromMemory, fromChunks);

    const ReadOutcome fromStream = verdaxo::fuzz::observe([&](const auto& consumer) {
        std::istringstream stream{std::string(bytes)};
        verdaxo::readResultFile(stream, consumer);
    });
    if (!(fromMemory == fromStream)) disagreement("stream reading differs", fromMemory, fromStream);

    if (fromMemory.ending == Ending::complete) {
        const verdaxo::PupilResult row = verdaxo::readPupilResult(bytes);
        for (int column = 1; column <= verdaxo::kColumnCount; ++column) {
            if (row.column(column) != fromMemory.columns[column - 1].second) {
                finding("readPupilResult differs", fromMemory);
            }
        }
    }
    return 0;
}
