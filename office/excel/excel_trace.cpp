#include "office/excel/excel_trace.h"

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on

#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/windows/desktop.h"
#include "platform/windows/wide_text.h"

namespace verdaxo {
namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string writeExcelTrace(const std::string& folder, const std::string& message,
                            const std::vector<std::string>& calls) {
    if (calls.empty()) return {};
    const std::string own = folder.empty() ? windows::localAppDataFolder() : folder;
    if (own.empty()) return {};
    const std::wstring directory = windows::widePath(own) + (folder.empty() ? L"\\Verdaxo" : L"");
    if (!::CreateDirectoryW(directory.c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return {};
    }
    const std::wstring path = directory + L"\\excel-trace.txt";
    std::unique_ptr<FILE, FileCloser> file(::_wfopen(path.c_str(), L"wb"));
    if (!file) return {};
    char when[64] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", local);
    }
    // With the byte order mark, so that every editor of the system reads it as UTF-8.
    std::string text = "\xEF\xBB\xBF";
    text += "Verdaxo: последние обращения к Excel перед ошибкой, " + std::string(when) +
            "\r\nСообщение: " + message + "\r\n\r\n";
    for (const std::string& call : calls) text += call + "\r\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    if (std::fclose(file.release()) != 0 || !written) return {};
    return windows::utf8(path);
}

std::string withTraceNote(std::string message, const std::string& path) {
    if (path.empty()) return message;
    // A sentence of its own: the message gets the full stop the dialog would give it.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message + "\n\nПоследние обращения программы к Excel записаны в файл " + path +
           "; если ошибка повторится, пришлите этот файл вместе с описанием того, что "
           "происходило";
}

}  // namespace verdaxo
