#include "win32/folder_contents.h"

#include <windows.h>

#include <algorithm>

#include "win32/folder_path.h"

namespace verdaxo::win32 {
namespace {

constexpr DWORD kLeftOut = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

class FileSearch {
  public:
    FileSearch(const std::wstring& pattern, FINDEX_SEARCH_OPS limit) {
        handle_ = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found_, limit, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
        if (handle_ == INVALID_HANDLE_VALUE) error_ = GetLastError();
    }
    ~FileSearch() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    // False when the folder could not be searched (an empty match is no failure).
    bool usable() const {
        return handle_ != INVALID_HANDLE_VALUE || error_ == ERROR_FILE_NOT_FOUND;
    }
    // Visits every entry found; false when the search broke off.
    template <typename Visit>
    bool each(Visit&& visit) {
        if (handle_ == INVALID_HANDLE_VALUE) return usable();
        do visit(found_);
        while (FindNextFileW(handle_, &found_));
        return GetLastError() == ERROR_NO_MORE_FILES;
    }

  private:
    WIN32_FIND_DATAW found_{};
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
};

bool isDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// The search also matches a short 8.3 name ("*.txt" finds "notes.txtx" through
// "NOTES~1.TXT"): only the long name counts.
bool endsInTxt(const wchar_t* name) {
    const std::size_t length = wcslen(name);
    return length >= 4 &&
           CompareStringOrdinal(name + length - 4, 4, L".txt", 4, TRUE) == CSTR_EQUAL;
}

class ErrorModeScope {
  public:
    ErrorModeScope() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_); }
    ~ErrorModeScope() { SetThreadErrorMode(previous_, nullptr); }
    ErrorModeScope(const ErrorModeScope&) = delete;
    ErrorModeScope& operator=(const ErrorModeScope&) = delete;

  private:
    DWORD previous_ = 0;
};

}  // namespace

std::optional<FolderContents> readFolder(const std::wstring& folder) {
    const ErrorModeScope noMediumPrompt;
    FolderContents contents;
    FileSearch folders(childFolder(folder, L"*"), FindExSearchLimitToDirectories);
    if (!folders.usable()) return std::nullopt;
    const bool allFolders = folders.each([&](const WIN32_FIND_DATAW& entry) {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(entry.dwFileAttributes & kLeftOut) && !isDotEntry(entry.cFileName)) {
            contents.subFolders.emplace_back(entry.cFileName);
        }
    });
    if (!allFolders) return std::nullopt;
    FileSearch files(childFolder(folder, L"*.txt"), FindExSearchNameMatch);
    if (!files.usable()) return std::nullopt;
    const bool allFiles = files.each([&](const WIN32_FIND_DATAW& entry) {
        const DWORD attributes = entry.dwFileAttributes;
        if (!(attributes & (FILE_ATTRIBUTE_DIRECTORY | kLeftOut)) && endsInTxt(entry.cFileName)) {
            contents.resultFiles.emplace_back(entry.cFileName);
        }
    });
    if (!allFiles) return std::nullopt;
    std::sort(contents.subFolders.begin(), contents.subFolders.end(), comesBefore);
    std::sort(contents.resultFiles.begin(), contents.resultFiles.end(), comesBefore);
    return contents;
}

bool comesBefore(const std::wstring& left, const std::wstring& right) {
    const int order = CompareStringEx(LOCALE_NAME_USER_DEFAULT, LINGUISTIC_IGNORECASE, left.data(),
                                      static_cast<int>(left.size()), right.data(),
                                      static_cast<int>(right.size()), nullptr, nullptr, 0);
    if (order != CSTR_EQUAL) return order == CSTR_LESS_THAN;
    return left < right;
}

}  // namespace verdaxo::win32
