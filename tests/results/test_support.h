#pragma once
// Shared helpers of the results tests: readable UTF-8 in the test code, Windows-1251
// bytes in the files, and a consumer that records what the reader delivers.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "results/result_reader.h"

namespace verdaxo::testing {

inline std::string windows1251(std::string_view utf8) { return encodeWindows1251(fromUtf8(utf8)); }

inline std::filesystem::path sourcePath(std::string_view relative) {
    return std::filesystem::path(VERDAXO_SOURCE_DIR) / relative;
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string fixture(std::string_view name) {
    return readBytes(sourcePath("tests/fixtures/" + std::string(name)));
}

// One delivered column: its number and its text in UTF-8.
using Delivery = std::pair<int, std::string>;
using Deliveries = std::vector<Delivery>;

// What a reading delivered, and the message of the failure that ended it (empty when
// it ran to column 13).
struct Reading {
    Deliveries deliveries;
    std::string failure;
};

template <typename Input>
Reading readRecorded(Input&& input) {
    Reading reading;
    try {
        readResultFile(std::forward<Input>(input), [&reading](int column, const Text& text) {
            reading.deliveries.emplace_back(column, toUtf8(text));
        });
    } catch (const std::exception& failure) {
        reading.failure = failure.what();
    }
    return reading;
}

// Hands the bytes out in pieces of a fixed size, to put chunk boundaries everywhere.
class ChunkedSource : public ByteSource {
  public:
    ChunkedSource(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min({chunk_, capacity, bytes_.size()});
        bytes_.copy(buffer, count);
        bytes_.remove_prefix(count);
        return count;
    }

  private:
    std::string_view bytes_;
    std::size_t chunk_;
};

// The thirteen values of the sample file, in delivery order.
inline const Deliveries& sampleDeliveries() {
    static const Deliveries values{
        {1, "9Б"},
        {2, "Примерова"},
        {3, "Анна"},
        {4, "Сергеевна"},
        {5, "информатика"},
        {6, "С"},
        {7, "с-г"},
        {8, "62"},
        {9, "48"},
        {10, "С"},
        {11, "70"},
        {12, "55"},
        {13, "информатика, экономика,техника"},
    };
    return values;
}

// The sample values with some columns replaced, cut off after column `last`.
inline Deliveries sampleWith(const Deliveries& changes, int last = 13) {
    Deliveries values;
    for (const auto& [column, text] : sampleDeliveries()) {
        if (column > last) {
            break;
        }
        values.emplace_back(column, text);
        for (const auto& change : changes) {
            if (change.first == column) {
                values.back().second = change.second;
            }
        }
    }
    return values;
}

// The sample file as UTF-8 lines, to be edited by line number and written out again.
class SampleLines {
  public:
    SampleLines() {
        const std::string text = toUtf8(decodeWindows1251(fixture("sample.txt")));
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines_.push_back(text.substr(start, end - start));
        }
    }

    SampleLines& set(int number, std::string text) {
        lines_.at(number - 1) = std::move(text);
        return *this;
    }
    SampleLines& insertBefore(int number, std::string text) {
        lines_.insert(lines_.begin() + (number - 1), std::move(text));
        return *this;
    }
    SampleLines& erase(int number) {
        lines_.erase(lines_.begin() + (number - 1));
        return *this;
    }
    SampleLines& keepFirst(int count) {
        lines_.resize(count);
        return *this;
    }

    // Windows-1251 bytes, every line ended by CR LF.
    std::string bytes() const { return windows1251(utf8Bytes()); }
    // The same lines as UTF-8 bytes, as an editor saves them again.
    std::string utf8Bytes() const {
        std::string joined;
        for (const auto& line : lines_) {
            joined += line + "\r\n";
        }
        return joined;
    }

  private:
    std::vector<std::string> lines_;
};

// How a case shows in a failure message: its texts quoted, lines joined by " | ".
inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }
inline std::string joinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : " | ") + quoted(line);
    return joined;
}

}  // namespace verdaxo::testing
