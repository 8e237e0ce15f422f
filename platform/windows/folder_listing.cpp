// The Windows body of platform/folder_listing.h: one search of "folder\*". Hidden and
// system entries are left out, as Windows' own file lists leave them out; read-only
// files are listed. The caller's `wanted` sees every other name (its letter case as
// the folder holds it), so that "*.txt" is matched by the caller alone, exactly: the
// system's pattern would also match "a.txtx" through its short name. A drive without
// its medium fails the listing: the system never asks the user for one.
#include "platform/folder_listing.h"

#include <windows.h>

#include <string>

#include "wide_text.h"

namespace verdaxo {
namespace {

class Search {
  public:
    explicit Search(HANDLE handle) : handle_(handle) {}
    ~Search() {
        if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// The system's "insert a disk" box left out while the scope lasts.
class NoMediumPrompt {
  public:
    NoMediumPrompt() { ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_); }
    ~NoMediumPrompt() { ::SetThreadErrorMode(previous_, nullptr); }
    NoMediumPrompt(const NoMediumPrompt&) = delete;
    NoMediumPrompt& operator=(const NoMediumPrompt&) = delete;

  private:
    DWORD previous_ = 0;
};

EntryKind kindOf(const WIN32_FIND_DATAW& entry) {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
    return EntryKind::PlainFile;
}

}  // namespace

ListingFailure listFolder(const std::string& folder,
                          const std::function<bool(std::string_view)>& wanted,
                          const std::function<void(std::string_view name, EntryKind kind)>& found) {
    std::wstring pattern = windows::widePath(folder.empty() ? std::string(".") : folder);
    if (pattern.back() != L'\\' && pattern.back() != L':') pattern += L'\\';
    pattern += L'*';
    const NoMediumPrompt noMediumPrompt;
    WIN32_FIND_DATAW entry{};
    const Search search(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH));
    if (search.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // No entry at all: the root folder of an empty drive, which has no "." either.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES) return {};
        // A file where the folder should be: the path names no folder, as Windows says
        // when a file is opened through it (systems differ in what a search says).
        const DWORD attributes = ::GetFileAttributesW(windows::widePath(folder).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return {SystemError(ERROR_PATH_NOT_FOUND), false};
        }
        return {SystemError(static_cast<int>(code)), false};
    }
    for (;;) {
        const std::wstring_view wideName(entry.cFileName);
        const bool hidden =
            entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (!hidden && wideName != L"." && wideName != L"..") {
            const std::string name = windows::utf8(wideName);
            if (wanted(name)) found(name, kindOf(entry));
        }
        if (!::FindNextFileW(search.get(), &entry)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_NO_MORE_FILES) return {};
            return {SystemError(static_cast<int>(code)), true};
        }
    }
}

}  // namespace verdaxo
