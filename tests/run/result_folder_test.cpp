/*
 * Pins down which folder entries count as result files and the order in which they are listed.
 * Real entries of many kinds are created in a temporary folder and the whole list is compared,
 * while the comparison function is also tested on pairs of names. A folder that cannot be read
 * must raise an error rather than give an empty list.
 */
#include "run/result_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/io_error.h"
#include "test_files.h"

namespace verdaxo::test {
namespace {

using Names = std::vector<std::string>;

TEST(ListResultFiles, TakesPlainTxtFilesOnlyInCaseInsensitiveOrder) {
    ScratchFolder folder;
    for (const char* name :
         {"y.txt", "x.TXT", "B.txt", "a.Txt", "q.txt", "Q.txt", "Яблоко.txt", "Ёлка.txt", "абв.txt",
          "АБГ.txt", "\xFF\xE0.txt", ".hidden.txt", "notes.doc", "txt", "a.txt.bak", "ф.tx"}) {
        folder.write(name, "x");
    }
    folder.makeFolder("dir.txt");
    folder.makeFolder("plain");
    // A link counts as what it leads to: the one to a regular file is listed, while those to a
    // folder and to nothing are left out.
    folder.makeSymlink("y.txt", "link.txt");
    folder.makeSymlink("plain", "dirlink.txt");
    folder.makeSymlink("gone", "dead.txt");
    folder.makeFifo("fifo.txt");

    // "Q.txt" and "q.txt" are equal once case is folded, so their bytes decide: 0x51 comes before
    // 0x71.
    const Names expected = {"a.Txt",   "B.txt",    "link.txt",   "Q.txt",
                            "q.txt",   "x.TXT",    "y.txt",      "абв.txt",
                            "АБГ.txt", "Ёлка.txt", "Яблоко.txt", "\xFF\xE0.txt"};
    EXPECT_EQ(listResultFiles(folder.path()), expected);
    EXPECT_EQ(listResultFiles(folder.path() + "/"), expected);
}

TEST(ListResultFiles, AnEmptyFolderListsNothing) {
    ScratchFolder folder;
    EXPECT_TRUE(listResultFiles(folder.path()).empty());
}

TEST(ListResultFiles, AFolderThatCannotBeReadFails) {
    ScratchFolder folder;
    const std::string file = folder.write("a.txt", "x");
    // Two different causes, a path that does not exist and a path that is a file, must give the
    // same wording.
    for (const std::string& path : {folder.path() + "/gone", file}) {
        try {
            listResultFiles(path);
            FAIL() << "listed " << path;
        } catch (const IoError& failure) {
            // The system's wording; Windows says below it what it means (windows.*).
            EXPECT_EQ(failure.wording(), "Invalid filename") << path;
        }
    }
}

TEST(ListOrder, FoldsLatinAndCyrillicCaseAndBreaksTiesByBytes) {
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"a.txt", "B.txt"},
        {"Z.txt", "а.txt"},  // Latin before Cyrillic
        {"Е.txt", "ж.txt"},  // А..Я fold
        {"ю.txt", "Я.txt"},
        {"Ё.txt", "ё.txt"},            // a tie in letters: upper-case bytes first
        {"éa.txt", "Éb.txt"},          // Latin-1 letters fold too
        {"я.txt", "\x80.txt"},         // invalid bytes after every character
        {"\x80.txt", "\x81.txt"},      // ... by their value
        {"\xD0\x90.txt", "\xD0.txt"},  // a lone lead byte is invalid
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(comesBeforeInFileList(c.before, c.after)) << c.before << " < " << c.after;
        // The reverse must be false for a strict order, which sorting relies on. Together the two
        // checks also rule out a tie.
        EXPECT_FALSE(comesBeforeInFileList(c.after, c.before)) << c.after << " < " << c.before;
    }
}

}  // namespace
}  // namespace verdaxo::test
