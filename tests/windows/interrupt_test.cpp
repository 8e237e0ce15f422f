// Ctrl+C in the middle of a save, as a console delivers it (GenerateConsoleCtrlEvent
// to a program with a console of its own): the temporary file is removed, an earlier
// file stays as it was, the message is the command line's and the exit status 130,
// as on Linux.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "scratch.h"

namespace verdaxo {
namespace {

using test::Scratch;
using test::wide;

struct Interrupted {
    DWORD exitCode = 0;
    std::string message;
    std::string temporary;  // the file the save was writing
};

// Starts the helper in a console of its own, waits for it to be ready, then presses
// Ctrl+C in that console.
Interrupted interruptSave(const std::string& target) {
    const Scratch own;  // the helper's signal and its standard error, apart from the save
    const std::string ready = own / "готово.flag";
    const std::string errors = own / "stderr.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE errorFile = ::CreateFileW(wide(errors).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                           &inherited, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(errorFile, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = errorFile;
    startup.hStdError = errorFile;
    std::wstring line = L"\"" + wide(VERDAXO_INTERRUPTED_SAVE) + L"\" \"" + wide(target) +
                        L"\" \"" + wide(ready) + L"\"";
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                          CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process);
    ::CloseHandle(errorFile);
    EXPECT_TRUE(started) << ::GetLastError();
    if (!started) return {};
    // A new console under a loaded machine can take many seconds to come up: the bound
    // only keeps a helper that never starts from hanging the suite.
    for (int i = 0; i < 2400 && Scratch::attributesOf(ready) == INVALID_FILE_ATTRIBUTES; ++i) {
        if (::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
    }
    EXPECT_NE(Scratch::attributesOf(ready), INVALID_FILE_ATTRIBUTES)
        << "the helper never got ready";
    Interrupted result;
    result.temporary = Scratch::contents(ready);
    EXPECT_NE(Scratch::attributesOf(result.temporary), INVALID_FILE_ATTRIBUTES)
        << "the save's temporary file " << result.temporary << " was not there to remove";
    // Into the helper's console, ourselves deaf to it, and press Ctrl+C there.
    ::FreeConsole();
    EXPECT_TRUE(::AttachConsole(process.dwProcessId)) << ::GetLastError();
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    EXPECT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << ::GetLastError();
    ::FreeConsole();
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the helper did not end on Ctrl+C";
        ::TerminateProcess(process.hProcess, 9);
        ::WaitForSingleObject(process.hProcess, 5000);
    }
    ::GetExitCodeProcess(process.hProcess, &result.exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    result.message = Scratch::contents(errors);
    return result;
}

TEST(CtrlC, DuringASaveRemovesTheTemporaryFileAndKeepsTheEarlierOne) {
    const Scratch scratch;
    const std::string target = scratch.write("Сводка 9А.xlsx", "прежняя сводка");
    const Interrupted interrupted = interruptSave(target);
    EXPECT_EQ(interrupted.exitCode, 130u);
    EXPECT_EQ(interrupted.message,
              "verdaxo-cli: Работа прервана (Ctrl+C): незаконченная сводка не сохранена, "
              "прежние файлы не изменены.\n");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"Сводка 9А.xlsx"});
    EXPECT_EQ(Scratch::contents(target), "прежняя сводка");
}

TEST(CtrlC, DuringOutputToAPipeLeavesNoTemporaryFileAnywhere) {
    const Interrupted interrupted = interruptSave("-");
    EXPECT_EQ(interrupted.exitCode, 130u);
    // Nothing of the user's was at stake: the short message.
    EXPECT_EQ(interrupted.message, "verdaxo-cli: Работа прервана (Ctrl+C).\n");
    ASSERT_FALSE(interrupted.temporary.empty());
    EXPECT_EQ(Scratch::attributesOf(interrupted.temporary), INVALID_FILE_ATTRIBUTES)
        << interrupted.temporary << " is left behind";
}

}  // namespace
}  // namespace verdaxo
