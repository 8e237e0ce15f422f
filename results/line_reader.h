#pragma once
// The lines of a result file, taken once from the front. A line ends at a line feed;
// every carriage return inside it is dropped (one before the line feed ends nothing, a
// lone one is left out of the line). Lines come out as raw Windows-1251 bytes so that
// lines the reader only passes over cost no decoding.

#include <memory>
#include <string>
#include <string_view>

#include "results/byte_source.h"

namespace verdaxo {

class LineReader {
  public:
    // The whole file in memory; lines are views into it where no carriage return is inside.
    explicit LineReader(std::string_view bytes);
    // Read in chunks; whatever the source throws passes through.
    explicit LineReader(ByteSource& source);

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line into `line`, valid until the next call; false (and an empty line)
    // past the end of the file.
    bool next(std::string_view& line);
    // Passes over the next line without keeping it; false past the end of the file.
    bool skip();

  private:
    bool refill();
    std::string_view withoutCarriageReturns(std::string_view raw);

    ByteSource* source_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    const char* position_ = nullptr;
    const char* end_ = nullptr;
    std::string longLine_;  // a line that runs over a chunk boundary
    std::string cleaned_;   // a line with a lone carriage return inside
};

}  // namespace verdaxo
