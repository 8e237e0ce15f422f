#pragma once
// The encoding of one result file, decided before its first line is read. A byte-order
// mark decides first: EF BB BF is UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE (the mark is no
// part of the text). Without one, bytes that are valid UTF-8 and hold at least one
// multi-byte sequence are UTF-8; anything else is Windows-1251, the testing program's own.
// Russian text in Windows-1251 is valid UTF-8 for two letters at most: an upper-case
// letter is a lead byte, and no letter is the continuation byte it asks for.
//
// The decision looks at the first kEncodingLookAhead bytes, the whole of any real result
// file, so that the reader never holds more of a file than that; of a longer file the
// beginning of a sequence cut off by the end of those bytes counts as valid.

#include <cstddef>
#include <string_view>

namespace verdaxo {

enum class ResultEncoding { windows1251, utf8, utf16le, utf16be };

inline constexpr std::size_t kEncodingLookAhead = 64 * 1024;

struct EncodingChoice {
    ResultEncoding encoding;
    std::size_t markLength;  // the bytes of the byte-order mark, 0 without one
};

// `firstBytes`: the file's first bytes, at most kEncodingLookAhead of them; `wholeFile`:
// whether they are the whole file.
EncodingChoice chooseEncoding(std::string_view firstBytes, bool wholeFile);

constexpr bool isUtf16(ResultEncoding encoding) {
    return encoding == ResultEncoding::utf16le || encoding == ResultEncoding::utf16be;
}

}  // namespace verdaxo
