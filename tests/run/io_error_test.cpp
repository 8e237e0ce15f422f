/*
 * Checks how error numbers become messages, at two levels. ioErrorMessage is told by a flag
 * whether the folder exists, while ioErrorFor gets a path, looks for its folder itself and returns
 * an IoError with the code and the text.
 */
#include "run/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "test_files.h"

namespace verdaxo::test {
namespace {

TEST(IoErrorMessage, MapsErrorNumbersToThePlatformWording) {
    struct Case {
        int code;
        bool folderExists;
        const char* message;
    };
    // ENOENT is tried with both flags, since the folder decides its wording. A number without
    // wording of its own appears in decimal after "I/O error", as EIO does with 5.
    const Case cases[] = {
        {ENOENT, true, "File not found"},
        {ENOENT, false, "Invalid filename"},
        {ENOTDIR, true, "Invalid filename"},
        {EMFILE, true, "Too many open files"},
        {ENFILE, true, "Too many open files"},
        {EACCES, true, "File access denied"},
        {EPERM, true, "File access denied"},
        {EISDIR, true, "I/O error 21"},
        {EIO, true, "I/O error 5"},
        {ELOOP, true, "I/O error 40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ioErrorMessage(c.code, c.folderExists), c.message) << c.code;
    }
}

TEST(IoErrorFor, LooksWhetherTheFolderOfAMissingFileExists) {
    ScratchFolder folder;
    struct Case {
        std::string path;
        const char* message;
    };
    // A doubled slash must not make the folder look missing, and in "/gone.txt" nothing stands
    // before the last slash.
    const Case cases[] = {
        {folder.path() + "/gone.txt", "File not found"},
        {folder.path() + "//gone.txt", "File not found"},
        {folder.path() + "/gone/x.txt", "Invalid filename"},
        {"/gone.txt", "File not found"},  // the root always exists
    };
    for (const Case& c : cases) {
        const IoError failure = ioErrorFor(ENOENT, c.path);
        EXPECT_EQ(failure.code(), ENOENT);
        EXPECT_STREQ(failure.what(), c.message) << c.path;
    }
}

}  // namespace
}  // namespace verdaxo::test
