#pragma once
// A second, deliberately plain reading of what a cell holds after a text is typed in,
// written apart from the product's code so that the cell fuzzer can compare the two.
//
// Number rule: apart from leading and trailing blanks (U+0020), an optional sign, one
// or more ASCII digits, optionally one "," or "." and one or more digits. Its value is
// the C library's reading of those digits with every digit after the fifteenth
// significant one taken as zero; a value too large for a double leaves the text a
// text, one below the smallest normal double is zero, and so is minus zero.
//
// A text keeps at most 32,767 UTF-16 units as the file stores it, where the "_" of
// each literal escape "_xH_" to "_xHHHH_" (one to four hex digits) takes 6 units more:
// a longer one keeps the longest start that fits with "…" after it (less a high
// surrogate that would lose its partner). In the file, control characters other than
// tab and line feed, U+FFFE, U+FFFF and unpaired surrogates become U+FFFD, and the "_"
// of each literal escape is written "_x005F_". Readers decode every "_xHHHH_" into
// unit HHHH.

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace verdaxo::fuzz {

inline constexpr std::size_t kReferenceCellLimit = 32767;

inline std::optional<double> referenceNumber(TextView text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    if (begin == end) return std::nullopt;

    std::string ascii;
    std::size_t i = begin;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < end && text[i] >= u'0' && text[i] <= u'9') ascii.push_back(char(text[i++]));
        return i > start;
    };
    if (!digits()) return std::nullopt;
    if (i < end && (text[i] == u',' || text[i] == u'.')) {
        ++i;
        ascii.push_back('.');
        if (!digits()) return std::nullopt;
    }
    if (i != end) return std::nullopt;

    const std::size_t firstSignificant = ascii.find_first_of("123456789");
    if (firstSignificant != std::string::npos) {
        std::size_t kept = 0;
        for (std::size_t at = firstSignificant; at < ascii.size(); ++at) {
            if (ascii[at] != '.' && ++kept > 15) ascii[at] = '0';
        }
    }
    char* parsedEnd = nullptr;
    const double value = std::strtod(ascii.c_str(), &parsedEnd);
    if (parsedEnd != ascii.c_str() + ascii.size()) return std::nullopt;
    if (std::isinf(value)) return std::nullopt;
    if (std::fabs(value) < DBL_MIN) return 0.0;
    return negative ? -value : value;
}

inline bool referenceIsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool referenceIsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

inline std::size_t referenceEscapeLength(TextView text, std::size_t at);

inline Text referenceFitted(TextView text) {
    // What each unit costs in the file: the last unit of a literal escape brings its 6.
    std::vector<std::size_t> cost(text.size(), 1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const std::size_t length = referenceEscapeLength(text, at)) cost[at + length - 1] += 6;
    }
    std::size_t total = 0;
    for (const std::size_t c : cost) total += c;
    if (total <= kReferenceCellLimit) return Text(text);
    std::size_t keep = 0;
    std::size_t used = 0;
    while (keep < text.size() && used + cost[keep] + 1 <= kReferenceCellLimit) used += cost[keep++];
    if (keep > 0 && referenceIsHigh(text[keep - 1]) && keep < text.size() &&
        referenceIsLow(text[keep])) {
        --keep;
    }
    return Text(text.substr(0, keep)) + u'…';
}

inline Text referenceSanitised(TextView text) {
    Text out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (referenceIsHigh(c) && i + 1 < text.size() && referenceIsLow(text[i + 1])) {
            out += c;
            out += text[++i];
        } else if (referenceIsHigh(c) || referenceIsLow(c) || c == 0xFFFE || c == 0xFFFF ||
                   (c < 0x20 && c != u'\t' && c != u'\n')) {
            out += u'\uFFFD';
        } else {
            out += c;
        }
    }
    return out;
}

// The value of a hexadecimal digit, or -1.
inline int referenceHex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The length of a literal escape "_x" + one to four hex digits + "_" at `at`, or 0.
inline std::size_t referenceEscapeLength(TextView text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != u'_' || text[at + 1] != u'x') return 0;
    std::size_t digits = 0;
    while (digits < 4 && at + 2 + digits < text.size() &&
           referenceHex(text[at + 2 + digits]) >= 0) {
        ++digits;
    }
    if (digits == 0 || at + 2 + digits >= text.size() || text[at + 2 + digits] != u'_') return 0;
    return digits + 3;
}

// The unit a "_xHHHH_" at `at` stands for, or nothing.
inline std::optional<char16_t> referenceEscapeAt(TextView text, std::size_t at) {
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = referenceHex(text[i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(value);
}

struct ReferenceEscaped {
    Text written;             // what the file holds
    bool everyEscape = true;  // false when the limit left a literal "_xHHHH_" unescaped
};

inline ReferenceEscaped referenceEscaped(TextView sanitised) {
    ReferenceEscaped result;
    std::size_t length = sanitised.size();
    for (std::size_t i = 0; i < sanitised.size(); ++i) {
        if (referenceEscapeLength(sanitised, i) != 0) {
            if (length + 6 <= kReferenceCellLimit) {
                result.written += u"_x005F";  // the "_" itself follows
                length += 6;
            } else {
                result.everyEscape = false;
            }
        }
        result.written += sanitised[i];
    }
    return result;
}

// What a reader shows for a cell text as the file holds it.
inline Text referenceDecoded(TextView written) {
    Text out;
    for (std::size_t i = 0; i < written.size();) {
        if (const auto unit = referenceEscapeAt(written, i)) {
            out += *unit;
            i += 7;
        } else {
            out += written[i++];
        }
    }
    return out;
}

}  // namespace verdaxo::fuzz
