#pragma once
// What the Windows floor's tests share: a fresh folder of the test's own (its name
// Cyrillic, so that every path of the tests is one no code page but UTF-16 holds),
// removed with everything in it afterwards; whole files written and read through the
// system's wide calls, which take the paths as the program passes them (UTF-8, either
// separator).

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/text.h"

namespace verdaxo::test {

inline std::wstring wide(const std::string& utf8) {
    const Text text = fromUtf8(utf8);
    std::wstring path(text.begin(), text.end());
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

inline std::string narrow(const std::wstring& text) {
    return toUtf8(TextView(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline void removeTree(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..") removeTree(path + L"\\" + name);
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(path.c_str());
}

// A new folder in the user's temporary folder, named `prefix`, the process and a count.
inline std::string freshFolder(const std::wstring& prefix) {
    wchar_t base[MAX_PATH + 1];
    if (::GetTempPathW(MAX_PATH + 1, base) == 0) throw std::runtime_error("GetTempPathW");
    static unsigned counter = 0;
    const std::wstring path = std::wstring(base) + prefix +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter++);
    if (!::CreateDirectoryW(path.c_str(), nullptr)) throw std::runtime_error("CreateDirectoryW");
    return narrow(path);
}

// The names in a folder, hidden ones and temporary files included.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW((wide(folder) + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") found.push_back(narrow(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return found;
}

class Scratch {
  public:
    Scratch() : path_(freshFolder(L"вердаксо-проверка-")) {}
    ~Scratch() {
        // A program that ended may leave its console a moment longer, holding what it
        // inherited: wait for that to go too.
        for (int attempt = 0; attempt < 50; ++attempt) {
            removeTree(wide(path_));
            if (::GetFileAttributesW(wide(path_).c_str()) == INVALID_FILE_ATTRIBUTES) return;
            ::Sleep(100);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& path() const { return path_; }
    // In the system's form, as the program's own paths are.
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

    std::string write(const std::string& name, const std::string& bytes,
                      DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
        const std::string full = *this / name;
        writeFile(full, bytes, attributes);
        return full;
    }
    std::string makeFolder(const std::string& name, DWORD attributes = 0) const {
        const std::string full = *this / name;
        if (!::CreateDirectoryW(wide(full).c_str(), nullptr)) throw std::runtime_error("mkdir");
        if (attributes != 0) ::SetFileAttributesW(wide(full).c_str(), attributes);
        return full;
    }
    // The names in the folder, hidden ones and temporary files included.
    std::vector<std::string> names() const { return namesIn(path_); }

    static void writeFile(const std::string& path, const std::string& bytes,
                          DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        const HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, attributes, nullptr);
        if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("create " + path);
        DWORD written = 0;
        const BOOL ok =
            ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
        if (!ok || written != bytes.size()) throw std::runtime_error("write " + path);
    }
    static std::string contents(const std::string& path) {
        const HANDLE file =
            ::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("open " + path);
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            bytes.append(buffer, got);
        }
        ::CloseHandle(file);
        return bytes;
    }
    static DWORD attributesOf(const std::string& path) {
        return ::GetFileAttributesW(wide(path).c_str());
    }

  private:
    std::string path_;
};

}  // namespace verdaxo::test
