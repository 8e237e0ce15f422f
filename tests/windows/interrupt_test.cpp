// Ctrl+C in the middle of a save, as a console delivers it (GenerateConsoleCtrlEvent
// to a program with a console of its own): the temporary file is removed, an earlier
// file stays as it was, the message is the command line's and the exit status 130,
// as on Linux.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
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

// Presses Ctrl+C in the console of `process` (ourselves deaf to it) and waits for its end.
void pressCtrlC(const PROCESS_INFORMATION& process, const char* what) {
    ::FreeConsole();
    EXPECT_TRUE(::AttachConsole(process.dwProcessId)) << ::GetLastError();
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    EXPECT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << ::GetLastError();
    ::FreeConsole();
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << what << " did not end on Ctrl+C";
        ::TerminateProcess(process.hProcess, 9);
        ::WaitForSingleObject(process.hProcess, 5000);
    }
}

// Starts `line` in a console of its own, its standard output into `output` (the error
// file when null) and its standard error into the file `errors`.
bool startInOwnConsole(std::wstring line, HANDLE output, const std::string& errors,
                       PROCESS_INFORMATION& process) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE errorFile = ::CreateFileW(wide(errors).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                           &inherited, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(errorFile, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output != nullptr ? output : errorFile;
    startup.hStdError = errorFile;
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                          CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process);
    const DWORD why = ::GetLastError();
    ::CloseHandle(errorFile);
    EXPECT_TRUE(started) << why;
    return started;
}

// Starts the helper in a console of its own, waits for it to be ready, then presses
// Ctrl+C in that console.
Interrupted interruptSave(const std::string& target) {
    const Scratch own;  // the helper's signal and its standard error, apart from the save
    const std::string ready = own / "готово.flag";
    const std::string errors = own / "stderr.txt";
    std::wstring line = L"\"" + wide(VERDAXO_INTERRUPTED_SAVE) + L"\" \"" + wide(target) +
                        L"\" \"" + wide(ready) + L"\"";
    PROCESS_INFORMATION process{};
    const bool started = startInOwnConsole(std::move(line), nullptr, errors, process);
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
    pressCtrlC(process, "the helper");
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

// An environment variable of this process (and of what it starts) for the scope.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        wchar_t old[MAX_PATH + 1];
        const DWORD length = ::GetEnvironmentVariableW(name, old, MAX_PATH + 1);
        if (length > 0 && length <= MAX_PATH) old_ = std::wstring(old, length);
        ::SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { ::SetEnvironmentVariableW(name_.c_str(), old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::wstring name_;
    std::optional<std::wstring> old_;
};

// verdaxo-cli.exe itself, writing a class of 3000 pupils to standard output, a pipe that
// takes a few bytes and is read no further: once the first byte has come, the program
// is held in the middle of its output, and Ctrl+C comes then. Its handler (installed by
// its main) ends it with 130 and the message, and no temporary file stays.
TEST(CtrlC, EndsTheCommandLineProgramInTheMiddleOfItsOutput) {
    const Scratch scratch;
    const std::string pupils = scratch.makeFolder("класс");
    const std::string temporaries = scratch.makeFolder("temp");
    const std::wstring example = wide(VERDAXO_SOURCE_DIR "/examples/Иванов_Пётр.txt");
    for (int i = 0; i < 3000; ++i) {
        const std::wstring copy = wide(pupils) + L"\\" + std::to_wstring(10000 + i) + L".txt";
        ASSERT_TRUE(::CreateHardLinkW(copy.c_str(), example.c_str(), nullptr) ||
                    ::CopyFileW(example.c_str(), copy.c_str(), TRUE))
            << ::GetLastError();
    }
    const ScopedVariable temp(L"TEMP", wide(temporaries));
    const ScopedVariable tmp(L"TMP", wide(temporaries));

    const std::wstring pipeName =
        L"\\\\.\\pipe\\verdaxo-interrupt-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE reading =
        ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(reading, INVALID_HANDLE_VALUE) << ::GetLastError();
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE writing =
        ::CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE) << ::GetLastError();
    std::wstring line =
        L"\"" + wide(VERDAXO_CLI_EXE) + L"\" --output - --folder \"" + wide(pupils) + L"\"";
    const std::string errors = scratch / "stderr.txt";
    PROCESS_INFORMATION process{};
    const bool started = startInOwnConsole(std::move(line), writing, errors, process);
    ::CloseHandle(writing);
    ASSERT_TRUE(started);

    // The first byte of the workbook, or the program's end, whichever comes first.
    OVERLAPPED overlapped{};
    overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    char first = 0;
    if (!::ReadFile(reading, &first, 1, nullptr, &overlapped)) {
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    }
    const HANDLE either[] = {overlapped.hEvent, process.hProcess};
    const DWORD came = ::WaitForMultipleObjects(2, either, FALSE, 120000);
    EXPECT_EQ(came, WAIT_OBJECT_0) << "the program ended (or never wrote) before its output";
    if (came == WAIT_OBJECT_0) {
        pressCtrlC(process, "verdaxo-cli.exe");
    } else {
        ::CancelIo(reading);
        ::TerminateProcess(process.hProcess, 9);
        ::WaitForSingleObject(process.hProcess, 5000);
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(overlapped.hEvent);
    ::CloseHandle(reading);

    EXPECT_EQ(first, 'P') << "a workbook starts with PK";
    EXPECT_EQ(exitCode, 130u);
    EXPECT_EQ(Scratch::contents(errors), "verdaxo-cli: Работа прервана (Ctrl+C).\n");
    EXPECT_TRUE(test::namesIn(temporaries).empty()) << "a temporary file stayed";
}

}  // namespace
}  // namespace verdaxo
