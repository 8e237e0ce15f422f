/*
 * Checks how a selection made from file arguments turns an index into a path: absolute names come
 * back unchanged, others are joined to the folder with a slash, even after "/", which gives
 * "//a.txt".
 */
#include "cli/command_line_selection.h"

#include <gtest/gtest.h>

#include <sstream>

namespace verdaxo {
namespace {

TEST(CommandLineSelection, FileArgumentsAreTheirOwnPathsWhereAbsolute) {
    std::ostringstream err;
    ProgressLine progress(err, false);
    const CommandLineSelection selection(std::nullopt, ".",
                                         {"a.txt", "sub/b.txt", "/abs/c.txt", "-d.txt"}, progress);
    EXPECT_EQ(selection.itemPath(".", 0), "./a.txt");
    EXPECT_EQ(selection.itemPath(".", 1), "./sub/b.txt");
    EXPECT_EQ(selection.itemPath(".", 2), "/abs/c.txt");
    EXPECT_EQ(selection.itemPath(".", 3), "./-d.txt");
    // A folder's entries are names in it, joined like the window's.
    EXPECT_EQ(selection.itemPath("/", 0), "//a.txt");
}

}  // namespace
}  // namespace verdaxo
