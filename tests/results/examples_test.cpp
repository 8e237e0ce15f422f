// The class folder in examples/ reads without failure and shows every code.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "results/result_reader.h"
#include "test_support.h"

namespace verdaxo {
namespace {

TEST(Examples, EveryFileReadsAndEveryCodeAppears) {
    std::set<std::string> temperaments, personalities, orientations;
    int files = 0;
    // The iterator gives entries in no fixed order and does not enter subfolders, so the traced
    // file name is what tells which example a failure belongs to.
    for (const auto& entry : std::filesystem::directory_iterator(testing::sourcePath("examples"))) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = testing::readBytes(entry.path());
        PupilResult result;
        // A file that fails to read ends the whole test here, so the code sets are compared only
        // after each .txt file was read.
        ASSERT_NO_THROW(result = readPupilResult(bytes));
        for (int column = 1; column <= kColumnCount; ++column) {
            EXPECT_FALSE(result.column(column).empty()) << "column " << column;
        }
        temperaments.insert(toUtf8(result.temperament));
        personalities.insert(toUtf8(result.personalityType));
        orientations.insert(toUtf8(result.socialOrientation));
    }
    EXPECT_GE(files, 12);
    // Equality works both ways: a code that no example shows fails the test, and so does a code
    // outside the list.
    EXPECT_EQ(temperaments, (std::set<std::string>{"А", "М", "Ф", "Х", "С"}));
    EXPECT_EQ(personalities, (std::set<std::string>{"е-н", "с-г", "ф-м"}));
    EXPECT_EQ(orientations, (std::set<std::string>{"Р", "С", "П", "А"}));
}

}  // namespace
}  // namespace verdaxo
