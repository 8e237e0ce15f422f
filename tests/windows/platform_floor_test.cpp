// The Windows floor on a real (Wine's) file system: the result file's share mode, the
// system's error codes in the run's messages, the folder listing, a drive's root,
// Cyrillic names, reserved device names, the careful save, starting programs.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/module.h"
#include "platform/read_file.h"
#include "platform/spawn.h"
#include "platform/system_error.h"
#include "platform/windows/desktop.h"
#include "run/analysis_run.h"
#include "run/io_error.h"
#include "run/result_file.h"
#include "run/result_folder.h"
#include "saving/save_target.h"
#include "scratch.h"

namespace verdaxo {
namespace {

using test::Scratch;
using test::wide;

// A handle of "another program", closed at the end of its scope.
class OtherProgramsHandle {
  public:
    OtherProgramsHandle(const std::string& path, DWORD access, DWORD share)
        : handle_(
              ::CreateFileW(wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)),
          error_(handle_ == INVALID_HANDLE_VALUE ? ::GetLastError() : 0) {}
    ~OtherProgramsHandle() {
        if (opened()) ::CloseHandle(handle_);
    }
    bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD error() const { return error_; }

  private:
    HANDLE handle_;
    DWORD error_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// --- The result file: other readers allowed, writers kept out -------------------------

TEST(ResultFileShareMode, WritersAreKeptOutWhileTheRunReads) {
    const Scratch scratch;
    const std::string path = scratch.write("ученик.txt", "Результаты");
    ResultFile file(path);
    const OtherProgramsHandle writer(path, GENERIC_WRITE, kShareAll);
    EXPECT_FALSE(writer.opened());
    EXPECT_EQ(writer.error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const OtherProgramsHandle reader(path, GENERIC_READ, kShareAll);
    EXPECT_TRUE(reader.opened()) << "another reader is let in, error " << reader.error();
}

TEST(ResultFileShareMode, ClosedFileCanBeChangedAtOnce) {
    const Scratch scratch;
    const std::string path = scratch.write("ученик.txt", "Результаты");
    ResultFile file(path);
    file.close();
    const OtherProgramsHandle writer(path, GENERIC_WRITE, kShareAll);
    EXPECT_TRUE(writer.opened()) << "error " << writer.error();
}

TEST(ResultFileShareMode, ReadsTheBytesAsTheyAre) {
    const Scratch scratch;
    const std::string bytes("\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xFB\r\n\0\x1A end", 18);
    ResultFile file(scratch.write("Ёлкина Софья.TXT", bytes));
    std::string read;
    char buffer[7];
    for (std::size_t got; (got = file.read(buffer, sizeof buffer)) > 0;) read.append(buffer, got);
    EXPECT_EQ(read, bytes);
}

// --- Every failure as the system numbers it, in the message the user knows ------------

struct OpenFailure {
    const char* name;
    // Makes the situation in `scratch` and returns the path to open; `hold` keeps what
    // must stay open meanwhile.
    std::string (*arrange)(const Scratch& scratch, std::vector<HANDLE>& hold);
    int code;
    const char* message;
};

void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.name; }

HANDLE openedBy(const std::string& path, DWORD access, DWORD share, DWORD flags = 0) {
    return ::CreateFileW(wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
}

const OpenFailure kOpenFailures[] = {
    {"file_deleted_from_its_folder",
     [](const Scratch& s, std::vector<HANDLE>&) { return s / "удалён.txt"; }, 2,
     "File not found.\nФайл «удалён.txt» не найден: его удалили, переименовали или перенесли "
     "после того, как папка была открыта. Откройте папку снова и выберите файлы заново."},
    {"folder_gone", [](const Scratch& s, std::vector<HANDLE>&) { return s / "нет папки/a.txt"; }, 3,
     "Invalid filename.\nНе найдена папка, в которой был файл «a.txt»: её удалили, "
     "переименовали или перенесли. Выберите папку заново."},
    {"file_where_a_folder_should_be",
     [](const Scratch& s, std::vector<HANDLE>&) { return s.write("файл.txt", "x") + "/a.txt"; }, 3,
     "Invalid filename.\nНе найдена папка, в которой был файл «a.txt»: её удалили, "
     "переименовали или перенесли. Выберите папку заново."},
    {"held_open_for_writing_by_another_program",
     [](const Scratch& s, std::vector<HANDLE>& hold) {
         const std::string path = s.write("занят.txt", "x");
         hold.push_back(openedBy(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));
         return path;
     },
     32,
     "I/O error 32.\nФайл «занят.txt» занят другой программой (например, программой "
     "тестирования или редактором): закройте его в ней и повторите."},
    {"a_folder", [](const Scratch& s, std::vector<HANDLE>&) { return s.makeFolder("папка.txt"); },
     336, "I/O error 336"},
    {"the_null_device", [](const Scratch&, std::vector<HANDLE>&) { return std::string("NUL"); },
     222, "I/O error 222"},
    {"a_name_windows_refuses", [](const Scratch& s, std::vector<HANDLE>&) { return s / "а<б.txt"; },
     123, "I/O error 123"},
};

class OpeningFails : public testing::TestWithParam<OpenFailure> {};

TEST_P(OpeningFails, WithTheSystemsCodeAndItsMessage) {
    const Scratch scratch;
    std::vector<HANDLE> hold;
    const std::string path = GetParam().arrange(scratch, hold);
    for (HANDLE handle : hold) ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "arranging failed";
    try {
        ResultFile file(path);
        ADD_FAILURE() << "opened " << path;
    } catch (const IoError& failure) {
        EXPECT_EQ(failure.code(), GetParam().code);
        EXPECT_STREQ(failure.what(), GetParam().message);
    }
    for (HANDLE handle : hold) ::CloseHandle(handle);
}

INSTANTIATE_TEST_SUITE_P(Windows, OpeningFails, testing::ValuesIn(kOpenFailures),
                         [](const testing::TestParamInfo<OpenFailure>& info) {
                             return std::string(info.param.name);
                         });

struct Wording {
    const char* name;
    int code;
    const char* message;
};

void PrintTo(const Wording& c, std::ostream* out) { *out << c.name; }

// Codes that no test can bring about on its own (too many open files) included.
const Wording kWordings[] = {
    {"file_not_found", 2, "File not found"},           {"path_not_found", 3, "Invalid filename"},
    {"too_many_open_files", 4, "Too many open files"}, {"access_denied", 5, "File access denied"},
    {"sharing_violation", 32, "I/O error 32"},         {"lock_violation", 33, "I/O error 33"},
    {"device_error", 1117, "I/O error 1117"},
};

class FailureWording : public testing::TestWithParam<Wording> {};

TEST_P(FailureWording, ComesFromTheCodeAlone) {
    // Windows' codes tell a missing file from a missing folder themselves.
    EXPECT_EQ(ioErrorMessage(GetParam().code, false), GetParam().message);
    EXPECT_EQ(ioErrorMessage(GetParam().code, true), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Windows, FailureWording, testing::ValuesIn(kWordings),
                         [](const testing::TestParamInfo<Wording>& info) {
                             return std::string(info.param.name);
                         });

// --- The folder listing ---------------------------------------------------------------

TEST(FolderListing, TakesTxtInAnyCaseLeavingHiddenSystemAndFoldersOut) {
    const Scratch scratch;
    scratch.write("Иванов.txt", "x");
    scratch.write("ПЕТРОВ.TXT", "x");
    scratch.write("Ёлкина.Txt", "x");
    scratch.write("только для чтения.txt", "x", FILE_ATTRIBUTE_READONLY);
    scratch.write("скрытый.txt", "x", FILE_ATTRIBUTE_HIDDEN);
    scratch.write("системный.txt", "x", FILE_ATTRIBUTE_SYSTEM);
    scratch.write("похожий.txtx", "x");
    scratch.write("без расширения", "x");
    scratch.makeFolder("папка.txt");
    scratch.makeFolder("скрытая папка", FILE_ATTRIBUTE_HIDDEN);
    const std::vector<std::string> expected = {"Ёлкина.Txt", "Иванов.txt", "ПЕТРОВ.TXT",
                                               "только для чтения.txt"};
    EXPECT_EQ(listResultFiles(scratch.path()), expected);
}

TEST(FolderListing, MissingFolderIsInvalidFilename) {
    const Scratch scratch;
    const std::string folder = scratch / "нет такой";
    try {
        listResultFiles(folder);
        ADD_FAILURE() << "listed a missing folder";
    } catch (const IoError& failure) {
        EXPECT_EQ(failure.code(), 3);
        EXPECT_EQ(failure.what(), "Invalid filename.\nПапка «" + folder +
                                      "» не найдена: проверьте, что она есть и что её имя "
                                      "написано верно.");
    }
}

TEST(FolderListing, EmptyFolderListsNothing) {
    const Scratch scratch;
    EXPECT_TRUE(listResultFiles(scratch.path()).empty());
}

// --- A drive's root: the folder text "C:\", the path with two backslashes -----------

TEST(DriveRoot, PathHoldsTwoBackslashesAndOpens) {
    const std::string name = "вердаксо-" + std::to_string(::GetCurrentProcessId()) + ".txt";
    const std::string atRoot = "C:\\" + name;
    Scratch::writeFile(atRoot, "Результаты");
    const std::string path = resultFilePath("C:\\", name);
    std::wstring asTheSystemSees = wide(path);
    EXPECT_EQ(asTheSystemSees.rfind(L"C:\\\\", 0), 0u) << test::narrow(asTheSystemSees);
    const std::vector<std::string> listed = listResultFiles("C:\\");
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end());
    {
        ResultFile file(path);
        char buffer[64];
        EXPECT_EQ(file.read(buffer, sizeof buffer), std::string("Результаты").size());
        file.close();
    }
    ::DeleteFileW(wide(atRoot).c_str());
}

// --- Paths as the user writes them ----------------------------------------------------

struct Split {
    const char* path;
    const char* folder;
    const char* name;
};

// A result file's path, as messages show it: the folder and the name joined by the
// system's backslash ("/" only after a folder the user wrote with it), never a mix.
TEST(Paths, AResultFilesPathHasOneKindOfSeparator) {
    const Split joins[] = {
        {"C:\\Классы\\9В с ошибкой\\Кузнецов_Алексей.txt", "C:\\Классы\\9В с ошибкой",
         "Кузнецов_Алексей.txt"},
        {"\\\\server\\share\\a.txt", "\\\\server\\share", "a.txt"},
        {"C:/Классы/9В/a.txt", "C:/Классы/9В", "a.txt"},
        {"папка\\a.txt", "папка", "a.txt"},
    };
    for (const Split& join : joins) {
        EXPECT_EQ(resultFilePath(join.folder, join.name), join.path) << join.folder;
    }
}

TEST(Paths, SplitAtEitherSeparatorKeepingARootWhole) {
    const Split splits[] = {
        {"C:\\Сводки\\9А.xlsx", "C:\\Сводки", "9А.xlsx"},
        {"C:/Сводки/9А.xlsx", "C:/Сводки", "9А.xlsx"},
        {"папка/вложенная\\a.xlsx", "папка/вложенная", "a.xlsx"},
        {"C:\\a.xlsx", "C:\\", "a.xlsx"},
        {"C:a.xlsx", "C:", "a.xlsx"},
        {"\\a.xlsx", "\\", "a.xlsx"},
        {"a.xlsx", "", "a.xlsx"},
        {"папка\\", "папка", ""},
    };
    for (const Split& split : splits) {
        const PathParts parts = splitPath(split.path);
        EXPECT_EQ(parts.folder, split.folder) << split.path;
        EXPECT_EQ(parts.name, split.name) << split.path;
    }
}

// What splitPath takes apart, joinPath puts together in the system's form: the path a
// user is shown ("C:\…\Сводка (неполная).xlsx"), one backslash between folder and name;
// "/" after a folder that was written with it.
TEST(Paths, JoinWithABackslashUnlessTheFolderEndsInASeparator) {
    const Split joins[] = {
        {"C:\\Сводки\\9А.xlsx", "C:\\Сводки", "9А.xlsx"},
        {"C:/Сводки/9А.xlsx", "C:/Сводки/", "9А.xlsx"},
        {"C:/Сводки/9А.xlsx", "C:/Сводки", "9А.xlsx"},
        {"C:\\Users/Сводки/9А.xlsx", "C:\\Users/Сводки", "9А.xlsx"},
        {"C:/Users\\Сводки\\9А.xlsx", "C:/Users\\Сводки", "9А.xlsx"},
        {"Сводки\\9А.xlsx", "Сводки", "9А.xlsx"},
        {"C:\\a.xlsx", "C:\\", "a.xlsx"},
        {"C:a.xlsx", "C:", "a.xlsx"},
        {"\\a.xlsx", "\\", "a.xlsx"},
        {"\\\\server\\share\\a.xlsx", "\\\\server\\share", "a.xlsx"},
        {"a.xlsx", "", "a.xlsx"},
    };
    for (const Split& join : joins) {
        EXPECT_EQ(joinPath(join.folder, join.name), join.path) << join.folder << " + " << join.name;
    }
}

TEST(Paths, DriveLetterAndRootedPathsStandAlone) {
    for (const char* absolute : {"C:\\Сводки\\a.xlsx", "c:/a.txt", "D:a.txt",
                                 "\\\\server\\share\\a.txt", "\\a.txt", "/a.txt"}) {
        EXPECT_TRUE(isAbsolutePath(absolute)) << absolute;
    }
    for (const char* relative : {"a.txt", "Сводки\\a.txt", "./a.txt", "1:a.txt", ""}) {
        EXPECT_FALSE(isAbsolutePath(relative)) << relative;
    }
}

// --- Reserved device names and folders: refused before anything is written ----------

class ReservedTarget : public testing::TestWithParam<const char*> {};

TEST_P(ReservedTarget, IsRefusedAsADeviceBeforeAnyFile) {
    const Scratch scratch;
    try {
        SaveTarget target(scratch / GetParam(), SavePolicy::ReplaceWhenComplete);
        ADD_FAILURE() << "accepted " << GetParam();
    } catch (const SaveError& failure) {
        EXPECT_NE(std::string(failure.what()).find("устройство, а не файл"), std::string::npos)
            << failure.what();
    }
    EXPECT_TRUE(scratch.names().empty()) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(Windows, ReservedTarget,
                         testing::Values("CON", "con.xlsx", "NUL.xlsx", "Aux.xlsx", "PRN.txt.xlsx",
                                         "COM1.xlsx", "com9.xlsx", "LPT1.xlsx", "lpt9", "NUL .xlsx",
                                         "CONOUT$"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(ReservedTarget, NamesThatOnlyLookAlikeAreFiles) {
    const Scratch scratch;
    for (const char* name :
         {"CONSOLE.xlsx", "COM10.xlsx", "LPT0.xlsx", "NULL.xlsx", "CON-9А.xlsx"}) {
        SaveTarget target(scratch / name, SavePolicy::ReplaceWhenComplete);
        Scratch::writeFile(target.temporaryPath(), "workbook");
        EXPECT_EQ(target.commit(Completeness::Complete), scratch / name);
        EXPECT_EQ(Scratch::contents(scratch / name), "workbook");
    }
}

TEST(FolderTarget, IsRefusedBeforeAnyFile) {
    const Scratch scratch;
    const std::string folder = scratch.makeFolder("Сводка.xlsx");
    try {
        SaveTarget target(folder, SavePolicy::ReplaceWhenComplete);
        ADD_FAILURE() << "accepted a folder";
    } catch (const SaveError& failure) {
        EXPECT_NE(std::string(failure.what()).find("папка"), std::string::npos) << failure.what();
    }
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"Сводка.xlsx"});
}

// --- The careful save -----------------------------------------------------------------

TEST(CarefulSave, TemporaryFileStandsBesideTheTarget) {
    const Scratch scratch;
    SaveTarget target(scratch / "Сводка 9А.xlsx", SavePolicy::ReplaceWhenComplete);
    const std::string temporary = target.temporaryPath();
    EXPECT_EQ(temporary.rfind(scratch.path() + "\\", 0), 0u) << temporary;
    EXPECT_NE(Scratch::attributesOf(temporary), INVALID_FILE_ATTRIBUTES);
}

TEST(CarefulSave, CompleteWorkbookReplacesKeepingTheAttributes) {
    const Scratch scratch;
    const DWORD marked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
    const std::string path = scratch.write("Сводка.xlsx", "прежняя", marked);
    SaveTarget target(path, SavePolicy::ReplaceWhenComplete);
    Scratch::writeFile(target.temporaryPath(), "новая");
    EXPECT_EQ(target.commit(Completeness::Complete), path);
    EXPECT_EQ(Scratch::contents(path), "новая");
    EXPECT_EQ(Scratch::attributesOf(path), marked);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"Сводка.xlsx"});
}

TEST(CarefulSave, PartialWorkbookNeverReplaces) {
    const Scratch scratch;
    const std::string path = scratch.write("Сводка.xlsx", "прежняя");
    SaveTarget target(path, SavePolicy::ReplaceWhenComplete);
    Scratch::writeFile(target.temporaryPath(), "неполная");
    EXPECT_EQ(target.commit(Completeness::Partial), scratch / "Сводка (неполная).xlsx");
    EXPECT_EQ(Scratch::contents(path), "прежняя");
    EXPECT_EQ(Scratch::contents(scratch / "Сводка (неполная).xlsx"), "неполная");
}

TEST(CarefulSave, NewFileTakesTheNextFreeNumber) {
    const Scratch scratch;
    scratch.write("Сводка.xlsx", "1");
    scratch.write("Сводка (2).xlsx", "2");
    SaveTarget target(scratch / "Сводка.xlsx", SavePolicy::NewFile);
    Scratch::writeFile(target.temporaryPath(), "3");
    EXPECT_EQ(target.commit(Completeness::Complete), scratch / "Сводка (3).xlsx");
    EXPECT_EQ(Scratch::contents(scratch / "Сводка.xlsx"), "1");
    EXPECT_EQ(Scratch::contents(scratch / "Сводка (2).xlsx"), "2");
    EXPECT_EQ(Scratch::contents(scratch / "Сводка (3).xlsx"), "3");
}

TEST(CarefulSave, MoveWithoutReplacingLeavesATakenNameAlone) {
    const Scratch scratch;
    const std::string from = scratch.write("новый.tmp", "новый");
    const std::string to = scratch.write("занято.xlsx", "чужой");
    NoReplaceMethod method = NoReplaceMethod::Best;
    SystemError error;
    EXPECT_EQ(moveWithoutReplacing(from, to, method, error), MoveOutcome::Taken);
    EXPECT_EQ(Scratch::contents(to), "чужой");
    EXPECT_EQ(Scratch::contents(from), "новый");
}

TEST(CarefulSave, TargetHeldByAnotherProgramStaysAndTheTemporaryGoes) {
    const Scratch scratch;
    const std::string path = scratch.write("Сводка.xlsx", "прежняя");
    SaveTarget target(path, SavePolicy::ReplaceWhenComplete);
    Scratch::writeFile(target.temporaryPath(), "новая");
    {
        // As a spreadsheet program holds the workbook it shows: others may read it.
        const OtherProgramsHandle holder(path, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(holder.opened());
        try {
            target.commit(Completeness::Complete);
            ADD_FAILURE() << "replaced a file in use";
        } catch (const SaveError& failure) {
            EXPECT_NE(std::string(failure.what()).find("Сводка.xlsx"), std::string::npos);
        }
    }
    EXPECT_EQ(Scratch::contents(path), "прежняя");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"Сводка.xlsx"});
}

// --- Programs and modules -------------------------------------------------------------

TEST(StartedProgram, EndsWithItsExitStatus) {
    StartedProgram program;
    StartOptions options;
    options.searchPath = true;
    options.quiet = true;
    ASSERT_FALSE(StartedProgram::start("cmd.exe", {"/c", "exit 7"}, options, program));
    const auto exit = program.wait();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->code, 7);
    EXPECT_FALSE(exit->succeeded());
}

TEST(StartedProgram, MissingProgramIsNoSuchFile) {
    StartedProgram program;
    const SystemError error =
        StartedProgram::start("C:\\нет такой программы.exe", {}, StartOptions{}, program);
    EXPECT_TRUE(is(error, SystemCondition::NoSuchFile)) << error.code();
}

TEST(Module, MissingModuleSaysWhyNot) {
    std::string whyNot;
    EXPECT_EQ(loadModule(programFolder() + "\\" + moduleFileName("нет-модуля"), whyNot), nullptr);
    EXPECT_FALSE(whyNot.empty());
}

TEST(Module, ProgramFolderHoldsThisProgram) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::string path = test::narrow(self);
    EXPECT_EQ(path.rfind(programFolder(), 0), 0u) << path << " in " << programFolder();
    EXPECT_TRUE(isReadable(path));
}

// --- The desktop: documents folder, the program for a workbook -----------------------

TEST(Desktop, DocumentsFolderIsTheUsersFolder) {
    const std::string folder = windows::documentsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(isFolder(folder)) << folder;
    EXPECT_TRUE(isAbsolutePath(folder)) << folder;
}

TEST(Desktop, WorkbookWithoutAProgramForItSaysSo) {
    const Scratch scratch;
    const std::string workbook = scratch.write("Сводка 9А.xlsx", "PK");
    EXPECT_EQ(windows::openWithItsProgram(workbook),
              "на компьютере не назначена программа для файлов этого типа");
}

TEST(Desktop, MissingWorkbookSaysSo) {
    const Scratch scratch;
    EXPECT_EQ(windows::openWithItsProgram(scratch / "нет такой.xlsx"), "файл не найден");
}

}  // namespace
}  // namespace verdaxo
