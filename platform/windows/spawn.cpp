// The Windows body of platform/spawn.h: CreateProcessW with a command line quoted as
// the C runtime splits it again (CommandLineToArgvW's rules), standard input (and,
// quiet, output and error) from the null device, no handle of ours inherited but
// those. A session of its own is a new process group without our console.
#include "platform/spawn.h"

#include <windows.h>

#include "wide_text.h"

namespace verdaxo {
namespace {

// One argument as the runtime reads it back: quoted when it holds blanks or quotes,
// backslashes doubled only where they precede a quote.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

class NullDevice {
  public:
    NullDevice() {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle_ =
            ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherited, OPEN_EXISTING, 0, nullptr);
    }
    ~NullDevice() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

HANDLE inheritable(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return handle;
    ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

}  // namespace

SystemError StartedProgram::start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const StartOptions& options, StartedProgram& started) {
    const std::wstring wideProgram = windows::widePath(program);
    std::wstring line;
    appendQuoted(line, wideProgram);
    for (const std::string& argument : arguments) {
        line += L' ';
        appendQuoted(line, windows::wide(argument));
    }

    const NullDevice null;
    if (null.get() == INVALID_HANDLE_VALUE) return lastSystemError();
    HANDLE handles[3] = {null.get(), null.get(), null.get()};
    if (!options.quiet) {
        handles[1] = inheritable(::GetStdHandle(STD_OUTPUT_HANDLE));
        handles[2] = inheritable(::GetStdHandle(STD_ERROR_HANDLE));
    }
    // Only these handles are passed on, none other of ours.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string storage(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return lastSystemError();
    HANDLE passed[3];
    DWORD count = 0;
    for (HANDLE handle : handles) {
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) continue;
        bool seen = false;
        for (DWORD i = 0; i < count; ++i) seen = seen || passed[i] == handle;
        if (!seen) passed[count++] = handle;
    }
    ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, passed,
                                count * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = handles[0];
    startup.StartupInfo.hStdOutput = handles[1];
    startup.StartupInfo.hStdError = handles[2];
    startup.lpAttributeList = attributes;

    DWORD flags = EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT;
    if (options.ownSession) flags |= CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS;
    PROCESS_INFORMATION process{};
    // With no application name the system looks a bare name up itself (the program's
    // folder, the system folders, PATH); a path is taken as it is.
    const bool bare = wideProgram.find_first_of(L"\\:") == std::wstring::npos;
    const wchar_t* application = options.searchPath && bare ? nullptr : wideProgram.c_str();
    const BOOL made = ::CreateProcessW(application, line.data(), nullptr, nullptr, TRUE, flags,
                                       nullptr, nullptr, &startup.StartupInfo, &process);
    const SystemError error = made ? SystemError() : lastSystemError();
    ::DeleteProcThreadAttributeList(attributes);
    if (!made) {
        if (error.code() == ERROR_PATH_NOT_FOUND) return systemError(SystemCondition::NoSuchFile);
        return error;
    }
    ::CloseHandle(process.hThread);
    StartedProgram program_;
    program_.id_ = reinterpret_cast<std::intptr_t>(process.hProcess);
    started = std::move(program_);
    return {};
}

StartedProgram::StartedProgram(StartedProgram&& other) noexcept : id_(other.id_) { other.id_ = -1; }

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept {
    if (this != &other) {
        if (id_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(id_));
        id_ = other.id_;
        other.id_ = -1;
    }
    return *this;
}

StartedProgram::~StartedProgram() {
    if (id_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(id_));
}

StartedProgram::State StartedProgram::poll(ProgramExit& exit) {
    if (id_ == -1) return State::Lost;
    const HANDLE process = reinterpret_cast<HANDLE>(id_);
    const DWORD waited = ::WaitForSingleObject(process, 0);
    if (waited == WAIT_TIMEOUT) return State::Running;
    DWORD code = 0;
    if (waited != WAIT_OBJECT_0 || !::GetExitCodeProcess(process, &code)) return State::Lost;
    exit = ProgramExit{false, static_cast<int>(code)};
    return State::Ended;
}

std::optional<ProgramExit> StartedProgram::wait() {
    if (id_ == -1) return std::nullopt;
    const HANDLE process = reinterpret_cast<HANDLE>(id_);
    DWORD code = 0;
    if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process, &code)) {
        return std::nullopt;
    }
    return ProgramExit{false, static_cast<int>(code)};
}

}  // namespace verdaxo
