// The generated files are only worth timing if the reader takes every one of them and
// makes of it exactly the row the generator meant.
#include "bench/synthetic_pupil.h"

#include <gtest/gtest.h>

#include <set>

#include "results/encoding.h"
#include "results/result_reader.h"
#include "tests/support/reencoded_text.h"

namespace verdaxo::bench {
namespace {

TEST(SyntheticPupilTest, EveryFileReadsToTheRowItWasMadeFor) {
    for (const std::uint64_t seed : {1ull, 7ull, 20240315ull}) {
        for (std::uint64_t index = 1; index <= 1500; ++index) {
            const SyntheticPupil pupil = makeSyntheticPupil(seed, index);
            const PupilResult row = readPupilResult(pupil.fileBytes);
            for (int column = 1; column <= 13; ++column) {
                ASSERT_EQ(toUtf8(row.column(column)), toUtf8(pupil.expectedColumns[column - 1]))
                    << "seed " << seed << ", pupil " << index << ", column " << column;
            }
        }
    }
}

// Files as the testing program writes them are never taken for UTF-8, and each one saved
// again as UTF-8 or UTF-16 reads to the same row.
TEST(SyntheticPupilTest, EveryFileIsWindows1251AndReadsTheSameSavedAgain) {
    for (const std::uint64_t seed : {1ull, 7ull, 20240315ull}) {
        for (std::uint64_t index = 1; index <= 1500; ++index) {
            const SyntheticPupil pupil = makeSyntheticPupil(seed, index);
            ASSERT_EQ(chooseEncoding(pupil.fileBytes, true).encoding, ResultEncoding::windows1251)
                << "seed " << seed << ", pupil " << index;
            for (const test::SavedAs form : {test::SavedAs::utf8, test::SavedAs::utf16le}) {
                const PupilResult row = readPupilResult(test::savedAgain(pupil.fileBytes, form));
                for (int column = 1; column <= 13; ++column) {
                    ASSERT_EQ(toUtf8(row.column(column)), toUtf8(pupil.expectedColumns[column - 1]))
                        << "seed " << seed << ", pupil " << index << ", column " << column << ", "
                        << test::formName(form);
                }
            }
        }
    }
}

TEST(SyntheticPupilTest, AClassOfFilesUsesEveryCodeAndLayout) {
    std::set<Text> temperaments, personalities, orientations;
    std::set<bool> finalLineBreak;
    for (std::uint64_t index = 1; index <= 300; ++index) {
        const SyntheticPupil pupil = makeSyntheticPupil(1, index);
        temperaments.insert(pupil.expectedColumns[5]);
        personalities.insert(pupil.expectedColumns[6]);
        orientations.insert(pupil.expectedColumns[9]);
        finalLineBreak.insert(pupil.fileBytes.ends_with("\r\n"));
        for (std::size_t at = pupil.fileBytes.find('\n'); at != std::string::npos;
             at = pupil.fileBytes.find('\n', at + 1)) {
            ASSERT_EQ(pupil.fileBytes[at - 1], '\r') << "pupil " << index;
        }
    }
    EXPECT_EQ(temperaments, (std::set<Text>{u"А", u"М", u"Ф", u"Х", u"С"}));
    EXPECT_EQ(personalities, (std::set<Text>{u"е-н", u"с-г", u"ф-м"}));
    EXPECT_EQ(orientations, (std::set<Text>{u"Р", u"С", u"П", u"А"}));
    EXPECT_EQ(finalLineBreak.size(), 2u);
}

TEST(SyntheticPupilTest, TheSameSeedGivesTheSameFiles) {
    EXPECT_EQ(makeSyntheticPupil(5, 42).fileBytes, makeSyntheticPupil(5, 42).fileBytes);
    EXPECT_NE(makeSyntheticPupil(5, 42).fileBytes, makeSyntheticPupil(6, 42).fileBytes);
    EXPECT_NE(makeSyntheticPupil(5, 42).fileBytes, makeSyntheticPupil(5, 43).fileBytes);
}

}  // namespace
}  // namespace verdaxo::bench
