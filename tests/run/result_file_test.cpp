/*
 * Opens ResultFile on files, links, folders, a FIFO and a device, and checks the bytes read, the
 * IoError thrown and the number of open descriptors. The failing openings form a table in which
 * each case builds its path in a fresh folder. openFailure turns an opening into a plain pair, so
 * that a forked child can judge it and report by exit status alone.
 */
#include "run/result_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "test_files.h"

namespace verdaxo::test {
namespace {

// Relies on read returning 0 at the end of the file. An earlier call may fill only part of the
// buffer, so just the first `count` bytes are appended.
std::string readAll(ResultFile& file, std::size_t chunk) {
    std::string bytes;
    std::string buffer(chunk, '\0');
    while (const std::size_t count = file.read(buffer.data(), buffer.size())) {
        bytes.append(buffer, 0, count);
    }
    return bytes;
}

TEST(ResultFile, ReadsTheWholeFileAndReleasesItsDescriptor) {
    ScratchFolder folder;
    const std::string bytes = resultFileBytes();
    const std::string path = folder.write("a.txt", bytes);
    const std::string link = folder.makeSymlink("a.txt", "link.txt");
    const int descriptorsBefore = openDescriptorCount();
    for (const std::string& opened : {path, link}) {
        ResultFile file(opened);
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore + 1);
        // With 7 bytes at a time, a longer file comes back whole only if each call goes on where
        // the last one stopped.
        EXPECT_EQ(readAll(file, 7), bytes);
        // A read of no bytes returns 0 and must not touch the null buffer.
        EXPECT_EQ(file.read(nullptr, 0), 0u);
        file.close();
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
        file.close();  // again: nothing happens
    }
    { ResultFile unclosed(path); }
    // The object in the block above was never closed by hand, so this count shows that its
    // destructor releases the descriptor.
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

// `makePath` is a plain function pointer, so the lambdas in the table can capture nothing and
// build what they need from the folder passed in.
struct OpenCase {
    const char* name;
    std::string (*makePath)(const ScratchFolder&);
    int code;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class ResultFileOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(ResultFileOpen, FailsAtOnceWithTheMappedMessage) {
    ScratchFolder folder;
    const std::string path = GetParam().makePath(folder);
    const int descriptorsBefore = openDescriptorCount();
    try {
        // An ordinary blocking open of a FIFO for reading waits for a writer, so the case
        // FifoWithoutWriter would hang here if the constructor opened it that way.
        ResultFile file(path);
        FAIL() << "opened " << path;
    } catch (const IoError& failure) {
        EXPECT_EQ(failure.code(), GetParam().code);
        EXPECT_STREQ(failure.what(), GetParam().message);
    }
    // The destructor of ResultFile does not run when its constructor throws, so a descriptor
    // obtained before the refusal must already have been released.
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

// Three cases share ENOENT but not the message. The folder of a missing file and that of a
// dangling link exist, which gives "File not found"; in MissingFolder it does not, which gives
// "Invalid filename". LinkLoop is a link to itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultFileOpen,
    testing::Values(
        OpenCase{"MissingFile", [](const ScratchFolder& f) { return f.path() + "/gone.txt"; },
                 ENOENT, "File not found"},
        OpenCase{"MissingFolder", [](const ScratchFolder& f) { return f.path() + "/gone/a.txt"; },
                 ENOENT, "Invalid filename"},
        OpenCase{"FileAsFolder",
                 [](const ScratchFolder& f) { return f.write("a.txt", "x") + "/b.txt"; }, ENOTDIR,
                 "Invalid filename"},
        OpenCase{"Folder", [](const ScratchFolder& f) { return f.makeFolder("dir.txt"); }, EISDIR,
                 "I/O error 21"},
        OpenCase{"LinkToFolder",
                 [](const ScratchFolder& f) {
                     f.makeFolder("dir");
                     return f.makeSymlink("dir", "dir.txt");
                 },
                 EISDIR, "I/O error 21"},
        OpenCase{"FifoWithoutWriter", [](const ScratchFolder& f) { return f.makeFifo("p.txt"); },
                 ENXIO, "I/O error 6"},
        OpenCase{"CharacterDevice", [](const ScratchFolder&) { return std::string("/dev/null"); },
                 ENXIO, "I/O error 6"},
        OpenCase{"DanglingLink",
                 [](const ScratchFolder& f) { return f.makeSymlink("gone.txt", "link.txt"); },
                 ENOENT, "File not found"},
        OpenCase{"LinkLoop",
                 [](const ScratchFolder& f) { return f.makeSymlink("loop.txt", "loop.txt"); },
                 ELOOP, "I/O error 40"}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// The code and message of opening `path`; 0 and "" when it opens.
std::pair<int, std::string> openFailure(const std::string& path) {
    try {
        ResultFile file(path);
        return {0, ""};
    } catch (const IoError& failure) {
        return {failure.code(), failure.what()};
    }
}

TEST(ResultFile, AnUnreadableFileIsAccessDenied) {
    ScratchFolder folder;
    const std::string path = folder.write("a.txt", "x");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // An ordinary user is stopped by mode 0, so the check can be made in this process.
    if (::geteuid() != 0) {
        EXPECT_EQ(openFailure(path), std::make_pair(EACCES, std::string("File access denied")));
        return;
    }
    // File modes do not stop the superuser: try it as an unprivileged user instead.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    // Giving up root cannot be undone, so a child does it and the test process keeps its rights.
    // Mode 0755 set above lets that child pass through the folder, which leaves the file's own
    // mode as the reason for the refusal.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Status 2
        // says that the ids could not be changed, 1 that the opening did not fail as expected.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const auto failure = openFailure(path);
        ::_exit(failure.first == EACCES && failure.second == "File access denied" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Has to precede the check for 0: status 2 means that the opening was never tried.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot take an unprivileged user id here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused with \"File access denied\"";
}

}  // namespace
}  // namespace verdaxo::test
