#pragma once
// The lines of a result file, taken once from the front. Before the first line is taken,
// the file's encoding is decided from its first bytes (results/encoding.h) and its
// byte-order mark dropped. A line ends at a line feed; every carriage return inside it is
// dropped (one before the line feed ends nothing, a lone one is left out of the line).
// Lines come out as raw bytes, Windows-1251 or UTF-8, so that lines the reader only passes
// over cost no decoding; a UTF-16 file comes out as UTF-8, converted on the way with its
// line ends. A UTF-16 file that is not whole throws BrokenEncodingError: before the first
// line when the fault shows in the encoding's look-ahead (or the file ends there), else
// once every line before the fault's line is taken and that line is asked for.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "results/byte_source.h"
#include "results/utf16_converter.h"

namespace verdaxo {

class LineReader {
  public:
    // The whole file in memory; lines are views into it where no carriage return is inside
    // (and the file is no UTF-16).
    explicit LineReader(std::string_view bytes);
    // Read in chunks, the first of them the encoding's look-ahead. Whatever the source
    // throws passes through once the bytes it gave before are taken.
    explicit LineReader(ByteSource& source);

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Whether the lines are UTF-8; else they are Windows-1251.
    bool linesAreUtf8() const { return utf8_; }

    // The next line into `line`, valid until the next call; false (and an empty line)
    // past the end of the file.
    bool next(std::string_view& line);
    // Passes over the next line without keeping it; false past the end of the file.
    bool skip();
    // Reads on to the first line that holds `marker` (bytes in the lines' encoding, no
    // carriage return or line feed in it), as next() would give it; false at the end of
    // the file. A long line is searched piece by piece, never kept whole: lines passed
    // over cost a few pieces of memory whatever their length. With `markerLine`, the
    // marker line is put there, valid until the next call: whole, or (a line that runs
    // over a piece) from a little before its first marker on, which is all that can
    // differ from the whole once the text before the first marker is cut off.
    bool find(std::string_view marker, std::string_view* markerLine);

  private:
    // Decides on the first bytes and, for UTF-16, converts them.
    void start(std::string_view firstBytes, bool wholeFile);
    bool refill();
    bool refillConverted();
    std::size_t readSource(char* buffer, std::size_t capacity);
    std::string_view withoutCarriageReturns(std::string_view raw);
    const char* pieceEnd() const;
    bool findInLongLine(std::string_view marker, std::string_view* markerLine);
    void keepWindow(std::string_view scanned, std::size_t bytes);

    ByteSource* source_ = nullptr;
    std::exception_ptr heldFailure_;  // the source's, thrown when its bytes are taken
    std::unique_ptr<char[]> buffer_;
    const char* position_ = nullptr;
    const char* end_ = nullptr;
    bool utf8_ = false;
    std::optional<Utf16Converter> utf16_;
    std::string_view unconverted_;  // in memory: the UTF-16 bytes not yet converted
    std::string converted_;         // the current chunk of a UTF-16 file, as UTF-8
    bool convertedAll_ = false;
    std::string longLine_;  // a line that runs over a chunk boundary
    std::string cleaned_;   // a line with a lone carriage return inside
    // A long line's search: the end of the bytes searched so far, as much of it as a
    // marker that goes on in the next piece can need; that end and the next piece; and
    // the marker line's bytes from the piece of its first marker on.
    std::string window_;
    std::string scanned_;
    std::string markerLine_;
};

}  // namespace verdaxo
