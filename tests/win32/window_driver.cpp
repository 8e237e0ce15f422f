// Drives verdaxo.exe from outside, as a user would, for the end-to-end tests: starts
// it in a folder, selects every file through the popup menu's command, presses
// "Просмотр результатов", types the heading into the prompt and confirms it, answers
// an error dialog if one comes, and reports what it saw, one fact a line (UTF-8):
//   entry <file list entry>            the file list, in its order
//   error <text of the error dialog>   (newlines as \n)
//   opened-before-ok <yes|no>          whether the workbook was opened before OK
//   opened <path>                      what the shell was asked to open
//   window <closed|open>               after the run
//   selected <count>                   the file list's selection after the run
// The shell's program for .xlsx files is this program itself (--record), which writes
// the path it is given to a record file; the association lives while the driver runs.
//
//   window_driver VERDAXO.EXE FOLDER HEADING
//   window_driver --record RECORD PATH

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPatienceMs = 120000;  // a hang fails the test instead of stalling CI
constexpr int kLbButton3 = 105;
constexpr int kLbButton2 = 106;
constexpr int kFileList = 103;
constexpr int kN2 = 202;
constexpr int kPromptEdit = 102;
// Set by --record once the record is whole.
constexpr wchar_t kOpenedEvent[] = L"Local\\VerdaxoDriverOpened";

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

void report(const char* fact, const std::wstring& value) {
    std::string line = utf8(value);
    std::string escaped;
    for (char c : line) {
        if (c == '\n') {
            escaped += "\\n";
        } else if (c != '\r') {
            escaped += c;
        }
    }
    std::printf("%s %s\n", fact, escaped.c_str());
    std::fflush(stdout);
}

std::wstring textOf(HWND window) {
    wchar_t text[4096] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    return text;
}

// A top-level window of the process with that class and caption, once it is up.
HWND waitForWindow(DWORD process, const wchar_t* windowClass, const wchar_t* caption,
                   HANDLE processHandle) {
    const ULONGLONG end = GetTickCount64() + kPatienceMs;
    while (GetTickCount64() < end) {
        HWND found = nullptr;
        while ((found = FindWindowExW(nullptr, found, windowClass, caption)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(found, &owner);
            if (owner == process && IsWindowVisible(found)) return found;
        }
        if (WaitForSingleObject(processHandle, 0) == WAIT_OBJECT_0) return nullptr;
        Sleep(50);
    }
    return nullptr;
}

std::wstring readRecord(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    wchar_t buffer[2048] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer - sizeof(wchar_t), &read, nullptr);
    CloseHandle(file);
    return std::wstring(buffer, read / sizeof(wchar_t));
}

int record(const std::wstring& recordPath, const std::wstring& opened) {
    HANDLE file =
        CreateFileW(recordPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, opened.data(), static_cast<DWORD>(opened.size() * sizeof(wchar_t)), &written,
              nullptr);
    CloseHandle(file);
    if (HANDLE opened = OpenEventW(EVENT_MODIFY_STATE, FALSE, kOpenedEvent)) {
        SetEvent(opened);
        CloseHandle(opened);
    }
    return 0;
}

// The opener for .xlsx files while the driver runs (Wine finds classes in HKLM).
class XlsxOpener {
  public:
    XlsxOpener(const std::wstring& driver, const std::wstring& recordPath) {
        const std::wstring command = L"\"" + driver + L"\" --record \"" + recordPath + L"\" \"%1\"";
        set(L"Software\\Classes\\.xlsx", L"Verdaxo.TestWorkbook");
        set(L"Software\\Classes\\Verdaxo.TestWorkbook\\shell\\open\\command", command);
    }
    ~XlsxOpener() {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Verdaxo.TestWorkbook");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.xlsx");
    }
    XlsxOpener(const XlsxOpener&) = delete;
    XlsxOpener& operator=(const XlsxOpener&) = delete;

  private:
    static void set(const wchar_t* key, const std::wstring& value) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
};

int drive(const std::wstring& program, const std::wstring& folder, const std::wstring& heading) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring recordPath = folder + L"\\..\\opened.record";
    DeleteFileW(recordPath.c_str());
    const XlsxOpener opener(self, recordPath);
    const HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, kOpenedEvent);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &started)) {
        std::fprintf(stderr, "verdaxo.exe did not start: %lu\n", GetLastError());
        return 2;
    }
    CloseHandle(started.hThread);
    const HANDLE process = started.hProcess;
    const DWORD id = started.dwProcessId;

    HWND form = waitForWindow(id, L"VerdaxoForm1", L"Verdaxo", process);
    if (form == nullptr) {
        std::fprintf(stderr, "Form1 did not show\n");
        TerminateProcess(process, 3);
        return 3;
    }
    HWND files = GetDlgItem(form, kFileList);
    const LRESULT count = SendMessageW(files, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t entry[MAX_PATH] = {};
        SendMessageW(files, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        report("entry", entry);
    }
    SendMessageW(form, WM_COMMAND, kN2, 0);  // "Выделить все"
    PostMessageW(GetDlgItem(form, kLbButton3), BM_CLICK, 0, 0);

    HWND prompt = waitForWindow(id, L"#32770", L"Название", process);
    if (prompt == nullptr) {
        std::fprintf(stderr, "the prompt did not show\n");
        TerminateProcess(process, 4);
        return 4;
    }
    SendMessageW(GetDlgItem(prompt, kPromptEdit), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(heading.c_str()));
    PostMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);

    // Either the program ends, or its error dialog comes.
    HANDLE waitFor[] = {process};
    const ULONGLONG end = GetTickCount64() + kPatienceMs;
    HWND error = nullptr;
    while (GetTickCount64() < end && error == nullptr) {
        if (WaitForMultipleObjects(1, waitFor, FALSE, 50) == WAIT_OBJECT_0) break;
        HWND found = nullptr;
        while ((found = FindWindowExW(nullptr, found, L"#32770", L"Verdaxo")) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(found, &owner);
            if (owner == id && IsWindowVisible(found)) error = found;
        }
    }
    if (error != nullptr) {
        report("error", textOf(GetDlgItem(error, 0xFFFF)));
        // The time in which an early opening would have shown.
        report("opened-before-ok",
               WaitForSingleObject(opened, 500) == WAIT_OBJECT_0 ? L"yes" : L"no");
        PostMessageW(GetDlgItem(error, IDOK), BM_CLICK, 0, 0);
    }
    // The opener runs as its own process: give it the time it needs.
    if (WaitForSingleObject(opened, 10000) == WAIT_OBJECT_0) {
        report("opened", readRecord(recordPath));
    }
    CloseHandle(opened);
    if (WaitForSingleObject(process, error != nullptr ? 1000 : kPatienceMs) == WAIT_OBJECT_0) {
        report("window", L"closed");
    } else {
        report("window", IsWindow(form) ? L"open" : L"gone");
        report("selected", std::to_wstring(SendMessageW(files, LB_GETSELCOUNT, 0, 0)));
        PostMessageW(GetDlgItem(form, kLbButton2), BM_CLICK, 0, 0);  // "Выход"
        if (WaitForSingleObject(process, kPatienceMs) != WAIT_OBJECT_0) {
            TerminateProcess(process, 5);
            return 5;
        }
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    CloseHandle(process);
    return static_cast<int>(exitCode);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"--record") return record(argv[2], argv[3]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_driver VERDAXO.EXE FOLDER HEADING\n");
        return 2;
    }
    return drive(argv[1], argv[2], argv[3]);
}
