// The Windows body of platform/read_file.h: the file is opened for reading with other
// readers allowed and writers denied (FILE_SHARE_READ alone), so that no program
// changes it while the run reads it, and one that holds it open for writing makes the
// open fail (ERROR_SHARING_VIOLATION, 32). Every failure is GetLastError()'s code.
#include "platform/read_file.h"

#include <windows.h>

#include "wide_text.h"

namespace verdaxo {
namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

FileReader::~FileReader() {
    if (handle_ != kClosed) ::CloseHandle(handleOf(handle_));
}

SystemError FileReader::open(const std::string& path) {
    if (handle_ != kClosed) {
        ::CloseHandle(handleOf(handle_));
        handle_ = kClosed;
    }
    const std::wstring name = windows::widePath(path);
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SystemError failure = lastSystemError();
        // A folder is refused as access denied; say what it is.
        if (failure.code() == ERROR_ACCESS_DENIED) {
            const DWORD attributes = ::GetFileAttributesW(name.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                failure = systemError(SystemCondition::IsAFolder);
            }
        }
        return failure;
    }
    // A device (CON, NUL, COM1…) or a pipe is no result file, and reading one could wait.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return systemError(SystemCondition::NotAPlainFile);
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return {};
}

SystemError FileReader::read(char* buffer, std::size_t capacity, std::size_t& count) {
    count = 0;
    if (handle_ == kClosed) return systemError(SystemCondition::NotOpen);
    const DWORD wanted = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity);
    DWORD got = 0;
    if (!::ReadFile(handleOf(handle_), buffer, wanted, &got, nullptr)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_HANDLE_EOF) return {};
        return SystemError(static_cast<int>(code));
    }
    count = got;
    return {};
}

SystemError FileReader::close() {
    if (handle_ == kClosed) return {};
    const HANDLE file = handleOf(handle_);
    handle_ = kClosed;
    if (!::CloseHandle(file)) return lastSystemError();
    return {};
}

}  // namespace verdaxo
