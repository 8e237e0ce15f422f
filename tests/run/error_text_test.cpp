/*
 * Runs a table of messages through errorDialogText and compares the text shown: a full stop is
 * added when the last character sorts after ".", and otherwise the message stays as it is, an
 * empty one included.
 */
#include "run/error_text.h"

#include <gtest/gtest.h>

namespace verdaxo {
namespace {

// The code point of the last character decides: "/" is U+002F, one above "." at U+002E, while "-"
// (U+002D), "," (U+002C), ")", "'", "!" and the space lie below it.
TEST(ErrorDialogText, AppendsAFullStopOnlyAfterCharactersAboveIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"File not found", "File not found."},
        {"I/O error 21", "I/O error 21."},
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"Слишком много файлов", "Слишком много файлов."},  // a Cyrillic letter sorts after "."
        {"Ошибка «x»", "Ошибка «x»."},
        {"a/", "a/."},  // "/" is the character right after "."
        {"Done.", "Done."},
        {"ends with space ", "ends with space "},
        {"Внимание!", "Внимание!"},
        {"(x)", "(x)"},
        {"quoted 'x'", "quoted 'x'"},
        {"a-", "a-"},
        {"a,", "a,"},
        {"broken \xD0", "broken \xD0."},  // a malformed last character counts as U+FFFD
        {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80."},
    };
    for (const Case& c : cases) EXPECT_EQ(errorDialogText(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace verdaxo
