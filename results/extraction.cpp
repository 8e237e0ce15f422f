#include "results/extraction.h"

#include <string>

#include "core/failure.h"

namespace verdaxo {
namespace {

constexpr std::size_t npos = TextView::npos;

// The characters strictly between the first `open` and the first `close`; everything
// before `close` when there is no `open`; empty when `close` is missing, comes first or
// follows `open` directly.
Text between(TextView line, char16_t open, char16_t close) {
    const std::size_t end = line.find(close);
    if (end == npos) {
        return {};
    }
    const std::size_t start = line.find(open);
    if (start == npos) {
        return Text(line.substr(0, end));
    }
    if (end < start) {
        return {};
    }
    return Text(line.substr(start + 1, end - start - 1));
}

// The message quotes the text as it was cut out, except that a NUL is shown as U+FFFD:
// what() is a C string, and a NUL would cut the message short.
[[noreturn]] void refuse(TextView text) {
    std::string quoted;
    for (const char byte : toUtf8(text)) {
        if (byte == '\0') {
            quoted += "\xEF\xBF\xBD";
        } else {
            quoted += byte;
        }
    }
    throw IntegerConversionError("'" + quoted + "' is not a valid integer value");
}

bool isDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

Text scoreText(TextView line) { return between(line, u'-', u'('); }

Text percentText(TextView line) { return between(line, u'(', u'%'); }

std::int32_t textToInteger(TextView text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    const TextView rest = text.substr(i);

    // Hexadecimal: a prefix, then one to eight digits whose bit pattern is the value.
    std::size_t prefix = 0;
    if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
        prefix = 1;
    } else if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        prefix = 2;
    }
    if (prefix != 0) {
        const TextView digits = rest.substr(prefix);
        if (digits.empty() || digits.size() > 8) {
            refuse(text);
        }
        std::uint32_t pattern = 0;
        for (const char16_t c : digits) {
            const int value = hexDigitValue(c);
            if (value < 0) {
                refuse(text);
            }
            pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
        }
        return static_cast<std::int32_t>(pattern);
    }

    bool negative = false;
    std::size_t j = 0;
    if (!rest.empty() && (rest[0] == u'+' || rest[0] == u'-')) {
        negative = rest[0] == u'-';
        j = 1;
    }
    if (j == rest.size()) {
        refuse(text);
    }
    // Magnitude up to 2^31 is enough to tell every fitting value from every other.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; j < rest.size(); ++j) {
        if (!isDecimalDigit(rest[j])) {
            refuse(text);
        }
        magnitude = magnitude * 10 + (rest[j] - u'0');
        if (magnitude > kLimit) {
            refuse(text);
        }
    }
    if (!negative && magnitude == kLimit) {
        refuse(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace verdaxo
