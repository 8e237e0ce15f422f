/*
 * Checks that an .xlsx workbook is streamed to a temporary file and takes its target's place only
 * when it is finished. The save tests write a summary through SummarySheet and then look at the
 * folder: the target, its earlier contents, and any file left over. Failures are provoked with bad
 * paths, a read-only folder, a tiny file system and a file-size limit; those that change rights or
 * mounts run in a child process. The streaming tests call the sheets directly and pin the order of
 * calls: rows go downwards, and names and wraps come before the first row leaves.
 */
#include "office/xlsx/xlsx_file_office.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "summary/print_layout.h"
#include "summary/summary_sheet.h"
#include "tests/support/scratch_folder.h"

namespace verdaxo {
namespace {

namespace fs = std::filesystem;

using test::contents;
using test::ScratchFolder;
using test::writeFile;

// A summary with `files` data rows, saved.
std::optional<std::string> saveSummary(XlsxFileOffice& office, int files) {
    // Data starts at row 5 and fills 13 columns; the footer gets the row after the data, which is
    // row 5 itself when `files` is 0. The returned path is the one finishWorkbook gives.
    SummarySheet sheet(office);
    sheet.startSheet(u"Итоги");
    for (int row = 5; row < 5 + files; ++row) {
        for (int column = 1; column <= 13; ++column) {
            sheet.writeDataCell(row, column,
                                u"Длинный текст ячейки номер " + fromUtf8(std::to_string(row)));
        }
    }
    sheet.writeFooter(5 + files);
    return office.finishWorkbook();
}

// Looks for the signature at position 0 only, so it tells a new workbook from the old text but
// does not prove the archive complete.
bool isZip(const std::string& path) { return contents(path).rfind("PK\x03\x04", 0) == 0; }

TEST(XlsxFileOfficeSave, WritesTheTargetAndNothingElse) {
    ScratchFolder folder;
    const std::string target = folder / "сводка.xlsx";
    XlsxFileOffice office([&] { return target; });
    EXPECT_EQ(saveSummary(office, 3), target);
    EXPECT_TRUE(isZip(target));
    EXPECT_EQ(folder.names(), std::set<std::string>{"сводка.xlsx"});
    EXPECT_EQ(office.finishWorkbook(), std::nullopt);  // nothing open any more
}

TEST(XlsxFileOfficeSave, ReplacesAnEarlierFileKeepingItsPermissions) {
    ScratchFolder folder;
    const std::string target = folder / "x.xlsx";
    writeFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    // With this mask a newly created file would normally get 0644, so 0600 at the end shows that
    // the mode came from the earlier file. The mask belongs to the whole process and is put back
    // before the checks.
    const mode_t previous = umask(022);
    XlsxFileOffice office([&] { return target; });
    saveSummary(office, 0);
    umask(previous);
    EXPECT_TRUE(isZip(target));
    struct stat saved {};
    ASSERT_EQ(stat(target.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 0777, 0600u);
}

TEST(XlsxFileOfficeSave, AnUnfinishedWorkbookLeavesNoFile) {
    ScratchFolder folder;
    {
        // The office goes out of scope without finishWorkbook, and its destructor has to remove
        // the temporary file, which lies in the target's folder.
        XlsxFileOffice office([&] { return folder / "x.xlsx"; });
        SummarySheet sheet(office);
        sheet.startSheet(u"Итоги");
        sheet.writeDataCell(5, 1, u"9А");
        EXPECT_FALSE(folder.names().empty());  // the temporary file is there meanwhile
    }
    EXPECT_TRUE(folder.names().empty());
}

TEST(XlsxFileOfficeSave, ANewWorkbookFinishesTheOpenOne) {
    ScratchFolder folder;
    int made = 0;
    // Each workbook asks for its target once, so the counter names the first run1.xlsx and the
    // second run2.xlsx; a second question for the same workbook would shift the names.
    XlsxFileOffice office([&] { return folder / ("run" + std::to_string(++made) + ".xlsx"); });
    SummarySheet first(office);
    first.startSheet(u"Первый");
    first.writeDataCell(5, 1, u"9А");  // a failed run: no footer
    SummarySheet second(office);
    // Starting the second sheet saves the first workbook though it has no footer. The second has
    // no file under its own name until it is finished.
    second.startSheet(u"Второй");
    EXPECT_TRUE(isZip(folder / "run1.xlsx"));
    EXPECT_FALSE(fs::exists(folder / "run2.xlsx"));
    EXPECT_EQ(office.finishWorkbook(), folder / "run2.xlsx");
}

struct BadTarget {
    const char* name;
    std::string (*make)(const ScratchFolder&);  // prepares the folder, returns the target
    const char* reason;
};

void PrintTo(const BadTarget& target, std::ostream* os) { *os << target.name; }

class XlsxFileOfficeBadTarget : public ::testing::TestWithParam<BadTarget> {};

TEST_P(XlsxFileOfficeBadTarget, FailsWithTheReasonAndLeavesNothing) {
    ScratchFolder folder;
    const std::string target = GetParam().make(folder);
    // Taken after `make`, so that files the case itself created count as there before and only
    // leftovers of the save show as a difference.
    const std::set<std::string> before = folder.names();
    XlsxFileOffice office([&] { return target; });
    try {
        saveSummary(office, 1);
        FAIL() << "saved";
    } catch (const SaveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Не удалось сохранить сводку в файл «" + target + "»: " + GetParam().reason);
    }
    EXPECT_EQ(folder.names(), before);
}

// Each case pairs a path with the reason expected at the end of the message, which is compared in
// full. The lambdas capture nothing, as `make` is a plain function pointer.
INSTANTIATE_TEST_SUITE_P(
    Targets, XlsxFileOfficeBadTarget,
    ::testing::Values(BadTarget{"MissingFolder",
                                [](const ScratchFolder& f) { return f / "нет/x.xlsx"; },
                                "папка не найдена"},
                      BadTarget{"FolderIsAFile",
                                [](const ScratchFolder& f) {
                                    writeFile(f / "file.txt", "x");
                                    return f / "file.txt/x.xlsx";
                                },
                                "часть пути к папке — не папка"},
                      BadTarget{"TargetIsAFolder",
                                [](const ScratchFolder& f) {
                                    fs::create_directory(f / "x.xlsx");
                                    return f / "x.xlsx";
                                },
                                "по этому пути находится папка"},
                      BadTarget{"NoFileName", [](const ScratchFolder& f) { return f / ""; },
                                "не указано имя файла"}),
    [](const auto& info) { return std::string(info.param.name); });

// What `check` finds wrong ("" when nothing), found in a child process that first
// takes `prepare` (which says why it could not, or ""); the test's process keeps its
// rights and its mounts.
std::string inChild(const std::function<std::string()>& prepare,
                    const std::function<std::string()>& check) {
    // The child sends its finding through this pipe as text. A gtest check failing in the child
    // would be lost to the parent, so `check` has to return what is wrong as a string.
    int pipe[2];
    if (::pipe(pipe) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(pipe[0]);
        // When the preparation fails, its reason is returned instead and `check` does not run, for
        // it would test the wrong conditions.
        std::string found = prepare();
        if (found.empty()) {
            // An exception must not leave this block: it would unwind into the child's copy of the
            // test run, which would then carry on beside the parent's.
            try {
                found = check();
            } catch (const std::exception& failure) {
                found = std::string("threw: ") + failure.what();
            }
        }
        const char* at = found.data();
        std::size_t left = found.size();
        // One write may take only part of the text, so the rest is sent in further rounds. The
        // child then leaves by _exit, which skips exit handlers and does not flush buffers copied
        // from the parent.
        while (left > 0) {
            const ssize_t written = ::write(pipe[1], at, left);
            if (written <= 0) break;
            at += written;
            left -= static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string found;
    char buffer[512];
    // Reads to the end before waiting for the child: the other way round, a finding larger than
    // the pipe's buffer would block both. The end is seen only because the parent has closed its
    // own writing end.
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;
        found.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipe[0]);
    int status = 0;
    // A signal can interrupt the wait; without the retry the status would stay 0 and read as a
    // normal exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Makes a crash visible even when the child had nothing written, since an empty finding means
    // success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) found += " (the child did not end well)";
    return found;
}

// File modes do not stop the superuser: as root, the case runs as the unprivileged
// "nobody".
std::string asAnUnprivilegedUser() {
    if (::geteuid() != 0) return "";
    // The order matters: groups and group id need root's rights, which setuid gives up for good.
    // Supplementary groups are dropped so that none of them grants access.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
        return "cannot take an unprivileged user id";
    }
    return "";
}

// What saving into `target` says, "" when it saves.
std::string saveFailure(const std::string& target, int files) {
    XlsxFileOffice office([&] { return target; });
    try {
        saveSummary(office, files);
        return "";
    } catch (const SaveError& error) {
        return error.what();
    }
}

TEST(XlsxFileOfficeSave, ReadOnlyFolderIsRefused) {
    ScratchFolder folder;
    fs::create_directory(folder / "ro");
    // Reading and entering for everybody and writing for nobody, mode 0555.
    fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    // The unprivileged user must be able to pass through the scratch folder, or the save would
    // fail there and not at the read-only folder.
    fs::permissions(folder.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const std::string target = folder / "ro/x.xlsx";
    EXPECT_EQ(inChild(asAnUnprivilegedUser,
                      [&] {
                          const std::string said = saveFailure(target, 1);
                          const std::string wanted = "Не удалось сохранить сводку в файл «" +
                                                     target + "»: нет прав на запись в папку";
                          return said == wanted ? "" : "said: " + said;
                      }),
              "");
    EXPECT_TRUE(fs::is_empty(folder / "ro"));
}

// A tiny file system of its own, mounted in a private mount namespace (as root, or in a
// user namespace of its own where the system allows one).
std::string onATinyFileSystem(const std::string& folder) {
    if (::geteuid() != 0) {
        // Both ids are read before unshare: in the new user namespace they have no mapping yet and
        // would show as the overflow id.
        const uid_t user = ::geteuid();
        const gid_t group = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "no user namespace here";
        // The kernel refuses an unprivileged process's gid_map until setgroups is denied. Each map
        // line then makes id 0 inside stand for the caller's id outside, for a length of 1, which
        // gives the right to mount.
        writeFile("/proc/self/setgroups", "deny");
        writeFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1");
        writeFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("no private mount namespace: ") + std::strerror(errno);
    }
    // Private propagation comes first, so that the tmpfs does not appear in the system's other
    // mount namespaces. It holds 32 KiB and goes away with the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=32k") != 0) {
        return std::string("a tmpfs cannot be mounted: ") + std::strerror(errno);
    }
    return "";
}

// A disk that really fills up; even root cannot write past it.
TEST(XlsxFileOfficeSave, AFullDiskKeepsTheEarlierFile) {
    ScratchFolder folder;
    const std::string tiny = folder.makeFolder("tiny");
    const std::string target = tiny + "/x.xlsx";
    const std::string found = inChild(
        [&] { return onATinyFileSystem(tiny); },
        [&] {
            // The earlier file is written and checked in the child, because the parent does not
            // see this mount and would find an empty folder.
            writeFile(target, "earlier summary");
            std::string wrong;
            // 400 rows of 13 cells are 5200 cells, more than the 32 KiB can take beside the
            // earlier file.
            const std::string said = saveFailure(target, 400);
            if (said != "Не удалось сохранить сводку в файл «" + target + "»: на диске нет места") {
                wrong += "said: " + said + "; ";
            }
            if (contents(target) != "earlier summary") {
                wrong += "the earlier file changed; ";
            }
            std::set<std::string> left;
            for (const auto& entry : fs::directory_iterator(tiny)) {
                left.insert(entry.path().filename());
            }
            if (left != std::set<std::string>{"x.xlsx"}) {
                wrong += "other files were left";
            }
            return wrong;
        });
    // Compares with the exact text returned by onATinyFileSystem, so the two must change together.
    // Any other obstacle, such as a refused mount, fails the test.
    if (found == "no user namespace here") GTEST_SKIP() << "not root, and " << found;
    EXPECT_EQ(found, "");
}

// A file-size limit makes every write past it fail, as a full disk does.
class FileSizeLimit {
  public:
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
    // Only the soft limit is lowered, so an ordinary user may raise it again. Both settings hold
    // for the whole process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is lifted before the handler returns, so that no write in between can meet the
    // limit with the default action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

struct WriteLimit {
    int files;
    rlim_t bytes;
};

void PrintTo(const WriteLimit& limit, std::ostream* os) {
    *os << limit.files << " files within " << limit.bytes << " bytes";
}

class XlsxFileOfficeWriteLimit : public ::testing::TestWithParam<WriteLimit> {};

// Many rows fail while they stream out; a small sheet fails only as the file is packed.
TEST_P(XlsxFileOfficeWriteLimit, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
    ScratchFolder folder;
    const std::string target = folder / "x.xlsx";
    writeFile(target, "earlier summary");
    {
        // Declared before the office, so the limit outlives it and the cleanup of the temporary
        // file also happens under it. The earlier file is written before the block and read after
        // it, free of the limit.
        FileSizeLimit limit(GetParam().bytes);
        XlsxFileOffice office([&] { return target; });
        try {
            saveSummary(office, GetParam().files);
            FAIL() << "saved";
        } catch (const SaveError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Не удалось сохранить сводку в файл «" + target + "»: файл слишком велик");
        }
    }
    EXPECT_EQ(contents(target), "earlier summary");
    EXPECT_EQ(folder.names(), std::set<std::string>{"x.xlsx"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, XlsxFileOfficeWriteLimit,
                         ::testing::Values(WriteLimit{400, 16 * 1024}, WriteLimit{0, 4 * 1024}));

TEST(XlsxFileOfficeStreaming, AnEarlierRowAfterALaterOneIsAProgrammingError) {
    ScratchFolder folder;
    XlsxFileOffice office([&] { return folder / "x.xlsx"; });
    OfficeSheet& sheet = office.addWorkbook();
    sheet.setCellInput(5, 1, u"a");
    sheet.setCellBold(5, 1);  // the same row is fine, any column
    sheet.setCellInput(5, 13, u"b");
    sheet.setCellInput(6, 1, u"c");
    sheet.setAllColumnsWidth(15);  // at any time
    // Row 6 has begun, so row 5 is closed, even for a column it never had.
    EXPECT_THROW(sheet.setCellInput(5, 2, u"d"), std::logic_error);
    // Row 8 lies below row 6, so it is not the row order that refuses this formula.
    EXPECT_THROW(sheet.setCellFormulaLocal(8, 1, u"=СРЗНАЧ(A5:A8)"), std::logic_error);
    // Rows count from 1; a bad position is a Failure, not the logic_error of a wrong order.
    EXPECT_THROW(sheet.setCellInput(0, 1, u"x"), Failure);
    // The refused calls have not spoiled the workbook, which still saves. The sheet reference
    // stays usable afterwards, but a further cell is an error.
    EXPECT_TRUE(office.finishWorkbook().has_value());
    EXPECT_THROW(sheet.setCellInput(9, 1, u"late"), std::logic_error);
}

TEST(XlsxFileOfficeStreaming, TheSheetIsNamedAndWrappedBeforeItsRowsGoOut) {
    ScratchFolder folder;
    XlsxFileOffice office([&] { return folder / "x.xlsx"; });
    OfficeSheet& sheet = office.addWorkbook();
    // A refused name leaves the sheet unnamed and still open to a valid one.
    EXPECT_THROW(sheet.setSheetName(u"Итоги: 9А"), std::invalid_argument);  // ":" is refused
    sheet.setSheetName(u"Сводка");
    sheet.setColumnWrap(13, 15);
    sheet.setCellInput(4, 13, u"x");
    sheet.setColumnWrap(12, 15);  // row 4 is not out yet
    // The first cell of row 5 sends row 4 out, and from here on a name or a wrap comes too late.
    sheet.setCellInput(5, 13, u"y");
    sheet.setAutoFilter({4, 1, 5, 13});  // sheet-wide settings at any time
    sheet.setPrintLayout({{1, 1, 5, 13}, 4, {}, summaryPage()});
    sheet.freezeTopRows(4);
    EXPECT_THROW(sheet.setColumnWrap(11, 15), std::logic_error);
    EXPECT_THROW(sheet.setSheetName(u"Другое"), std::logic_error);
    EXPECT_TRUE(office.finishWorkbook().has_value());
}

TEST(XlsxFileOfficeStreaming, AnAddedSheetStreamsItsOwnRows) {
    ScratchFolder folder;
    XlsxFileOffice office([&] { return folder / "x.xlsx"; });
    EXPECT_THROW(office.addSheet(u"Статистика"), std::logic_error);  // no workbook yet
    OfficeSheet& summary = office.addWorkbook();
    summary.setSheetName(u"Сводка");
    summary.setCellInput(5, 1, u"a");
    EXPECT_THROW(office.addSheet(u"Сводка"), std::invalid_argument);  // the name is taken
    OfficeSheet& statistics = office.addSheet(u"Статистика");
    statistics.setCellInput(1, 1, u"b");
    // Row 6 is allowed here although the other sheet has begun since: each sheet keeps its own
    // current row, and the first reference stays valid after addSheet.
    summary.setCellInput(6, 1, u"c");  // each sheet has rows of its own
    // The result is handed over with the formula: A5 to A6 are 2 rows, hence 2. The next formula
    // is refused for its missing "=".
    statistics.setCellFormula(2, 1, u"=ROWS('Сводка'!$A$5:$A$6)", FormulaResult::ofNumber(2));
    EXPECT_THROW(statistics.setCellFormula(3, 1, u"ROWS(A1:A2)", FormulaResult::ofNumber(2)),
                 std::invalid_argument);
    EXPECT_THROW(statistics.setCellInput(1, 2, u"late"), std::logic_error);
    EXPECT_THROW(statistics.setColumnWrap(1, 15), std::logic_error);
    ChartSpec chart;
    chart.dataSheet = u"Статистика";
    // Rows 1 to 2 by columns 1 to 2 is a square of 4 cells. Cut to column 1 it becomes 2
    // categories, matching the 2 values of the series, and the same chart is accepted.
    chart.categories = {1, 1, 2, 2};  // neither one row nor one column
    chart.series = {{1, 1, {1, 1, 2, 1}}};
    EXPECT_THROW(statistics.addChart(chart), std::invalid_argument);
    chart.categories = {1, 1, 2, 1};
    statistics.addChart(chart);
    EXPECT_TRUE(office.finishWorkbook().has_value());
}

}  // namespace
}  // namespace verdaxo
