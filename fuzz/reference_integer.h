#pragma once
// A second, deliberately plain reading of the integer rules, written apart from the
// product's code so that the fuzzer can compare the two: leading spaces (U+0020 only),
// then either an optional sign and decimal digits that fit a signed 32-bit integer, or,
// unsigned, "$", "x", "X", "0x" or "0X" and one to eight hexadecimal digits whose 32-bit
// pattern is the value. Nothing may follow the digits.

#include <cstdint>
#include <optional>

#include "core/text.h"

namespace verdaxo::fuzz {

inline int hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

inline std::optional<std::int32_t> referenceTextToInteger(TextView text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    const TextView rest = text.substr(i);

    std::size_t hexStart = 0;
    if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
        hexStart = 1;
    } else if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        hexStart = 2;
    }
    if (hexStart != 0) {
        const TextView digits = rest.substr(hexStart);
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        std::uint32_t pattern = 0;
        for (const char16_t c : digits) {
            const int value = hexDigitValue(c);
            if (value < 0) return std::nullopt;
            pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
        }
        return static_cast<std::int32_t>(pattern);
    }

    std::size_t j = 0;
    bool negative = false;
    if (j < rest.size() && (rest[j] == u'+' || rest[j] == u'-')) {
        negative = rest[j] == u'-';
        ++j;
    }
    if (j == rest.size()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (; j < rest.size(); ++j) {
        if (rest[j] < u'0' || rest[j] > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (rest[j] - u'0');
        if (magnitude > 2147483648LL) return std::nullopt;  // no longer fits either way
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace verdaxo::fuzz
