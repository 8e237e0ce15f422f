// The Windows body of platform/file_system.h, the careful save's steps:
// - a new file is created with CREATE_NEW, so that a taken name is never reused;
// - "sync" is FlushFileBuffers on the file; a folder needs none, since every move
//   below is made with write-through;
// - a complete workbook replaces its file with ReplaceFileW, which keeps the replaced
//   file's attributes, security and creation time (its attributes are put back
//   afterwards too, for file systems and emulations that drop them); a read-only file
//   is replaced as on POSIX, where the folder's rights decide, and stays read-only;
// - a free name is taken with MoveFileExW without MOVEFILE_REPLACE_EXISTING, which
//   fails on a name that exists, however recently it was made;
// - a reserved device name (CON, NUL.xlsx, COM1…) is a Device, whatever the folder.
// KeptAttributes::mode holds the file's attributes (FILE_ATTRIBUTE_…).
#include "platform/file_system.h"

#include <windows.h>

#include "interrupt_files.h"
#include "reserved_names.h"
#include "wide_text.h"

namespace verdaxo {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now, reporting the failure.
    SystemError close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) ? SystemError() : lastSystemError();
    }

  private:
    HANDLE handle_;
};

bool isMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// The attributes a replacing file may be given: everything that says what the user
// made of the file; never "read-only" before it is in place.
DWORD keptOnReplacement(DWORD attributes) {
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

PathParts splitPath(const std::string& path) {
    // Either separator; after a drive's letter the name has no separator before it.
    std::size_t cut = std::string::npos;
    for (std::size_t i = path.size(); i-- > 0;) {
        if (isSeparator(path[i]) || (i == 1 && path[i] == ':')) {
            cut = i;
            break;
        }
    }
    if (cut == std::string::npos) return {"", path};
    const bool drive = cut == 1 && path[1] == ':';
    // The root keeps its separator: "/", "C:\" ("C:" alone is the drive's working folder).
    const bool root = cut == 0 || drive || (cut == 2 && path[1] == ':');
    return {path.substr(0, root ? cut + 1 : cut), path.substr(cut + 1)};
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || isSeparator(folder.back())) return folder + name;
    if (folder.size() == 2 && folder[1] == ':') return folder + name;
    return folder + separatorAfter(folder) + name;
}

char separatorAfter(const std::string& folder) {
    // A folder written with "/" (as a user may type it) goes on with "/": no path of
    // both separators.
    const std::size_t last = folder.find_last_of("/\\");
    return last != std::string::npos && folder[last] == '/' ? '/' : '\\';
}

bool refusedInFileName(char32_t c) {
    return c == U'/' || c == U'\\' || c == U':' || c == U'*' || c == U'?' || c == U'"' ||
           c == U'<' || c == U'>' || c == U'|';
}

bool isAbsolutePath(const std::string& path) {
    if (!path.empty() && isSeparator(path.front())) return true;
    // A drive's letter: "C:\…", and "C:…" too, which a folder put before would break.
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

SystemError lookAt(const std::string& path, FileFacts& facts) {
    facts = {};
    const std::wstring name = windows::widePath(path);
    if (windows::endsInReservedName(name)) {
        facts.kind = FileKind::Device;
        return {};
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD code = ::GetLastError();
        if (isMissing(code)) return {};
        return SystemError(static_cast<int>(code));
    }
    facts.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder
                 : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)  ? FileKind::Device
                                                                    : FileKind::PlainFile;
    facts.attributes.mode = data.dwFileAttributes;
    return {};
}

bool entryExists(const std::string& path) {
    return ::GetFileAttributesW(windows::widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(windows::widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

SystemError resolveLinks(const std::string& path, std::string& resolved) {
    // The system follows a symbolic link or junction on the way by itself, and
    // ReplaceFileW replaces the file a link names; the path stays as it is.
    resolved = path;
    return {};
}

SystemError createNewFile(const std::string& path, bool privateMode) {
    // Private: no one else may open it while we hold it; once closed, the folder's
    // rights (inherited) apply, as for every file made there.
    Handle file(::CreateFileW(windows::widePath(path).c_str(), GENERIC_WRITE,
                              privateMode ? 0 : FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return lastSystemError();
    return file.close();
}

SystemError removeFile(const std::string& path) {
    if (!::DeleteFileW(windows::widePath(path).c_str())) return lastSystemError();
    return {};
}

SystemError syncAndKeep(const std::string& path, const KeptAttributes* kept) {
    const std::wstring name = windows::widePath(path);
    {
        Handle file(::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return lastSystemError();
        if (!::FlushFileBuffers(file.get())) return lastSystemError();
        if (const SystemError error = file.close()) return error;
    }
    if (kept != nullptr && !::SetFileAttributesW(name.c_str(), keptOnReplacement(kept->mode))) {
        return lastSystemError();
    }
    return {};
}

SystemError replaceFile(const std::string& from, const std::string& to) {
    // ReplaceFileW wants paths with a folder in them.
    const std::wstring source = windows::fullPath(windows::widePath(from));
    const std::wstring target = windows::fullPath(windows::widePath(to));
    const DWORD before = ::GetFileAttributesW(target.c_str());
    if (before == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if (!isMissing(code)) return SystemError(static_cast<int>(code));
        // Nothing to replace: a plain move, which replaces only what appeared meanwhile.
        if (!::MoveFileExW(source.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return lastSystemError();
        }
        return {};
    }
    // A file another program holds without sharing its deletion (a spreadsheet program
    // showing it) cannot be replaced: said before trying, which would leave files of
    // its own behind under some systems.
    {
        Handle probe(::CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!probe.valid()) return lastSystemError();
    }
    const bool readOnly = before & FILE_ATTRIBUTE_READONLY;
    if (readOnly && !::SetFileAttributesW(target.c_str(), before & ~FILE_ATTRIBUTE_READONLY)) {
        return lastSystemError();
    }
    if (!::ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                        nullptr)) {
        const SystemError error = lastSystemError();
        // The earlier file stays as it was, its read-only mark included.
        if (readOnly) ::SetFileAttributesW(target.c_str(), before);
        return error;
    }
    // The replaced file's attributes, should the file system not have kept them.
    if (::GetFileAttributesW(target.c_str()) != before)
        ::SetFileAttributesW(target.c_str(), before);
    return {};
}

MoveOutcome moveWithoutReplacing(const std::string& from, const std::string& to,
                                 NoReplaceMethod& /*method*/, SystemError& error) {
    if (windows::endsInReservedName(windows::widePath(to))) return MoveOutcome::Taken;
    if (::MoveFileExW(windows::widePath(from).c_str(), windows::widePath(to).c_str(),
                      MOVEFILE_WRITE_THROUGH)) {
        return MoveOutcome::Placed;
    }
    error = lastSystemError();
    return is(error, SystemCondition::NameTaken) ? MoveOutcome::Taken : MoveOutcome::Failed;
}

SystemError syncFolder(const std::string& /*folder*/) {
    // Moves are made with write-through; a folder has nothing more to flush.
    return {};
}

// Standard output's workbook waits in a temporary file of the system's temporary
// folder, opened by name (the library writes it with the C library), and deleted as
// it is copied out, or by the destructor, or by an interrupt (handle_ holds the slot
// of windows::removeAtInterrupt).
AnonymousFile::~AnonymousFile() {
    if (path_.empty()) return;
    ::DeleteFileW(windows::widePath(path_).c_str());
    windows::forgetAtInterrupt(static_cast<int>(handle_));
}

SystemError AnonymousFile::create() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return lastSystemError();
    // Creates the file under a name of its own.
    if (::GetTempFileNameW(folder, L"vdx", 0, name) == 0) return lastSystemError();
    ::SetFileAttributesW(name, FILE_ATTRIBUTE_TEMPORARY);
    path_ = windows::utf8(name);
    handle_ = windows::removeAtInterrupt(name);
    return {};
}

SystemError AnonymousFile::copyToStandardOutput() {
    Handle file(::CreateFileW(windows::widePath(path_).c_str(), GENERIC_READ | DELETE, kShareAll,
                              nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file.valid()) return lastSystemError();
    // The raw handle: no C library text mode turns "\n" into "\r\n" on the way.
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return SystemError(ERROR_INVALID_HANDLE);
    char buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return lastSystemError();
        if (got == 0) return {};
        for (DWORD done = 0; done < got;) {
            DWORD put = 0;
            if (!::WriteFile(out, buffer + done, got - done, &put, nullptr)) {
                return lastSystemError();
            }
            done += put;
        }
    }
}

}  // namespace verdaxo
