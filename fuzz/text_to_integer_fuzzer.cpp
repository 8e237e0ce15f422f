// Fuzzes the integer conversion against the plain reference reading of its rules.
// Each input is tried twice: decoded from Windows-1251, as the reader sees file text,
// and taken as raw UTF-16 units, which reach characters the code page never yields
// (other scripts' digits, fullwidth signs) that a looser parser might accept.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/text.h"
#include "fuzz/reference_integer.h"
#include "results/extraction.h"

namespace {

using verdaxo::Text;

[[noreturn]] void fail(const Text& text, const char* what) {
    std::fprintf(stderr, "textToInteger mismatch on '%s': %s\n", verdaxo::toUtf8(text).c_str(),
                 what);
    std::abort();
}

void check(const Text& text) {
    const std::optional<std::int32_t> expected = verdaxo::fuzz::referenceTextToInteger(text);
    try {
        const std::int32_t value = verdaxo::textToInteger(text);
        if (!expected) fail(text, "accepted a text the rules refuse");
        if (value != *expected) {
            std::fprintf(stderr, "got %d, expected %d\n", value, *expected);
            fail(text, "wrong value");
        }
    } catch (const verdaxo::IntegerConversionError& error) {
        if (expected) fail(text, "refused a text the rules accept");
        // The text as cut out; a NUL shows as U+FFFD, so that the message is never cut short.
        Text quoted = text;
        std::replace(quoted.begin(), quoted.end(), u'\0', u'\uFFFD');
        const std::string message =
            "'" + verdaxo::toUtf8(quoted) + "' is not a valid integer value";
        if (error.what() != message) {
            std::fprintf(stderr, "message: %s\n", error.what());
            fail(text, "wrong failure message");
        }
    }
    // Any other exception escapes, and libFuzzer reports it as a crash.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(verdaxo::decodeWindows1251(bytes));

    Text units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    check(units);
    return 0;
}
