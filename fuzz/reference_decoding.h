#pragma once
// The reference reader's own reading of the encoding rule, written apart from the
// product's: a byte-order mark decides first; else the first kEncodingLookAhead bytes
// are UTF-8 when every sequence in them is well formed by Unicode's table of UTF-8 byte
// ranges (a sequence cut off by their end, when the file goes on, counts if it could
// still be one) and one of them is longer than a byte; else the file is Windows-1251.
// A malformed UTF-8 sequence (its lead and the continuation bytes after it, up to the
// length the lead announces) reads as one U+FFFD. A UTF-16 file is decoded unit by unit
// up to its first fault, which the reader meets before the first line when it shows in
// the look-ahead (or the file ends there), else when the fault's line is asked for.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "results/encoding.h"

namespace verdaxo::fuzz {

struct EncodingFault {
    std::string message;
    std::size_t line;  // the line that holds it, counted from 0
    bool beforeTheFirstLine;
};

struct DecodedFile {
    Text text;  // up to the fault, if there is one
    std::optional<EncodingFault> fault;
};

namespace reference {

// One row of the table: the leads it covers, the sequence's length, the range of the
// byte after the lead; every further byte is 80..BF.
struct Utf8Row {
    unsigned char leadFrom, leadTo;
    std::size_t length;
    unsigned char secondFrom, secondTo;
};
inline constexpr Utf8Row kUtf8Rows[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

inline unsigned char byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The length of the well-formed sequence at `at`, or 0; `cut` tells that the bytes ended
// while the sequence was still well formed so far.
inline std::size_t wellFormedLength(std::string_view bytes, std::size_t at, bool& cut) {
    cut = false;
    const unsigned char lead = byteAt(bytes, at);
    if (lead < 0x80) return 1;
    for (const Utf8Row& row : kUtf8Rows) {
        if (lead < row.leadFrom || lead > row.leadTo) continue;
        for (std::size_t i = 1; i < row.length; ++i) {
            if (at + i >= bytes.size()) {
                cut = true;
                return 0;
            }
            const unsigned char byte = byteAt(bytes, at + i);
            const unsigned char from = i == 1 ? row.secondFrom : 0x80;
            const unsigned char to = i == 1 ? row.secondTo : 0xBF;
            if (byte < from || byte > to) return 0;
        }
        return row.length;
    }
    return 0;
}

inline bool isUtf8(std::string_view firstBytes, bool wholeFile) {
    bool longer = false;
    for (std::size_t at = 0; at < firstBytes.size();) {
        bool cut = false;
        const std::size_t length = wellFormedLength(firstBytes, at, cut);
        if (length == 0) return cut && !wholeFile;
        longer = longer || length > 1;
        at += length;
    }
    return longer;
}

inline void appendCharacter(char32_t character, Text& text) {
    if (character < 0x10000) {
        text.push_back(static_cast<char16_t>(character));
    } else {
        text.push_back(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
    }
}

inline Text decodeUtf8(std::string_view bytes) {
    Text text;
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char lead = byteAt(bytes, at);
        const std::size_t announced = lead < 0x80   ? 1
                                      : lead < 0xC0 ? 0
                                      : lead < 0xE0 ? 2
                                      : lead < 0xF0 ? 3
                                      : lead < 0xF8 ? 4
                                                    : 0;
        if (announced == 1) {
            text.push_back(lead);
            ++at;
            continue;
        }
        std::size_t taken = 1;
        while (taken < announced && at + taken < bytes.size() &&
               byteAt(bytes, at + taken) >= 0x80 && byteAt(bytes, at + taken) <= 0xBF) {
            ++taken;
        }
        bool cut = false;
        if (announced != 0 && taken == announced && wellFormedLength(bytes, at, cut) == announced) {
            char32_t character = lead & (0xFF >> (announced + 1));
            for (std::size_t i = 1; i < announced; ++i) {
                character = (character << 6) | (byteAt(bytes, at + i) & 0x3F);
            }
            appendCharacter(character, text);
        } else {
            text.push_back(0xFFFD);
        }
        at += taken;
    }
    return text;
}

inline DecodedFile decodeUtf16(std::string_view bytes, bool bigEndian, bool wholeFile) {
    static const std::string kBroken = "Файл результатов в кодировке UTF-16 повреждён: ";
    DecodedFile file;
    std::size_t lineFeeds = 0;
    const auto unitAt = [&](std::size_t at) {
        const char16_t first = byteAt(bytes, at), second = byteAt(bytes, at + 1);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    // `seenBy`: the bytes the unit or units that show the fault end at.
    const auto fault = [&](std::string message, std::size_t seenBy) {
        file.fault =
            EncodingFault{std::move(message), lineFeeds, wholeFile || seenBy <= kEncodingLookAhead};
        return file;
    };
    const auto unpaired = [&]() {
        return kBroken + "в строке " + std::to_string(lineFeeds + 1) + " непарный суррогат";
    };
    std::size_t at = 2;  // after the mark
    for (; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = unitAt(at);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (at + 3 >= bytes.size()) break;  // nothing after it: the end decides
            const char16_t after = unitAt(at + 2);
            if (after < 0xDC00 || after > 0xDFFF) return fault(unpaired(), at + 4);
            file.text += {unit, after};
            at += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return fault(unpaired(), at + 2);
        } else {
            if (unit == u'\n') ++lineFeeds;
            file.text.push_back(unit);
        }
    }
    if (bytes.size() % 2 != 0) return fault(kBroken + "в нём нечётное число байтов", SIZE_MAX);
    if (at + 1 < bytes.size()) return fault(unpaired(), SIZE_MAX);  // a high unit last
    return file;
}

}  // namespace reference

inline DecodedFile decodeResultFile(std::string_view bytes) {
    using namespace reference;
    const bool wholeFile = bytes.size() < kEncodingLookAhead;
    if (bytes.starts_with("\xFF\xFE")) return decodeUtf16(bytes, false, wholeFile);
    if (bytes.starts_with("\xFE\xFF")) return decodeUtf16(bytes, true, wholeFile);
    if (bytes.starts_with("\xEF\xBB\xBF")) return {decodeUtf8(bytes.substr(3)), {}};
    if (isUtf8(bytes.substr(0, kEncodingLookAhead), wholeFile)) return {decodeUtf8(bytes), {}};
    return {decodeWindows1251(bytes), {}};
}

}  // namespace verdaxo::fuzz
