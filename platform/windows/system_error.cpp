// The Windows body of platform/system_error.h: codes are GetLastError()'s, and the
// result files' messages come from the code alone, as Windows' own programs word them
// (2 "File not found", 3 "Invalid filename", …); no folder needs looking at.
#include "platform/system_error.h"

#include <windows.h>

#include <cerrno>

#include "platform/locale.h"
#include "wide_text.h"

namespace verdaxo {
namespace {

// Codes of today's Windows that MinGW's headers do not name yet.
constexpr DWORD kDirectoryNotSupported = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED
constexpr DWORD kDiskQuotaExceeded = 1295;     // ERROR_DISK_QUOTA_EXCEEDED

DWORD codeOf(SystemCondition condition) {
    switch (condition) {
        case SystemCondition::NoSuchFile:
            return ERROR_FILE_NOT_FOUND;
        case SystemCondition::IsAFolder:
            return kDirectoryNotSupported;
        case SystemCondition::NotAPlainFile:
            return ERROR_BAD_FILE_TYPE;
        case SystemCondition::NameTaken:
            return ERROR_FILE_EXISTS;
        case SystemCondition::TooManyLinks:
            return ERROR_CANT_RESOLVE_FILENAME;
        case SystemCondition::NotOpen:
            return ERROR_INVALID_HANDLE;
        case SystemCondition::OutOfMemory:
            return ERROR_NOT_ENOUGH_MEMORY;
        case SystemCondition::InputOutput:
            break;
    }
    return ERROR_IO_DEVICE;
}

}  // namespace

SystemError systemError(SystemCondition condition) {
    return SystemError(static_cast<int>(codeOf(condition)));
}

bool is(SystemError error, SystemCondition condition) {
    const auto code = static_cast<DWORD>(error.code());
    switch (condition) {
        case SystemCondition::NameTaken:
            // A move reports a taken name as "already exists", a create as "file exists".
            return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        case SystemCondition::OutOfMemory:
            return code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY;
        default:
            return code == codeOf(condition);
    }
}

SystemError lastSystemError() {
    const DWORD code = ::GetLastError();
    return SystemError(static_cast<int>(code != 0 ? code : ERROR_IO_DEVICE));
}

SystemError cLibraryError(int errnoValue) {
    // The C library's errno in the system's numbering, for the reasons we word.
    switch (errnoValue) {
        case ENOENT:
            return SystemError(ERROR_PATH_NOT_FOUND);
        case EACCES:
        case EPERM:
            return SystemError(ERROR_ACCESS_DENIED);
        case ENOSPC:
            return SystemError(ERROR_DISK_FULL);
        case EFBIG:
            return SystemError(ERROR_FILE_TOO_LARGE);
        case EMFILE:
        case ENFILE:
            return SystemError(ERROR_TOO_MANY_OPEN_FILES);
        case EEXIST:
            return SystemError(ERROR_FILE_EXISTS);
        case ENOMEM:
            return SystemError(ERROR_NOT_ENOUGH_MEMORY);
        case EBADF:
            return SystemError(ERROR_INVALID_HANDLE);
        case EINVAL:
            return SystemError(ERROR_INVALID_PARAMETER);
        case EPIPE:
            return SystemError(ERROR_NO_DATA);
        default:
            return SystemError(ERROR_IO_DEVICE);
    }
}

std::string systemReason(SystemError error) {
    switch (static_cast<DWORD>(error.code())) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
            return "папка не найдена";
        case ERROR_DIRECTORY:
            return "часть пути к папке — не папка";
        case ERROR_ACCESS_DENIED:
            return "нет прав на запись в папку";
        case ERROR_WRITE_PROTECT:
            return "диск доступен только для чтения";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case kDiskQuotaExceeded:
            return "на диске нет места";
        case ERROR_FILE_TOO_LARGE:
            return "файл слишком велик";
        case kDirectoryNotSupported:
            return "по этому пути находится папка";
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return "слишком длинное имя файла";
        case ERROR_INVALID_NAME:
            return "недопустимое имя файла";
        case ERROR_CANT_RESOLVE_FILENAME:
            return "слишком много символических ссылок подряд";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            return "файл занят другой программой";
        case ERROR_NO_DATA:
        case ERROR_BROKEN_PIPE:
            return "получатель вывода закрыл канал";
        case ERROR_IO_DEVICE:
            return "ошибка ввода-вывода";
        default:
            // The system's words come in the locale's charset.
            return localeToUtf8(systemText(error));
    }
}

std::string systemText(SystemError error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error.code()), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
        nullptr);
    std::wstring text;
    if (length > 0 && buffer != nullptr) text.assign(buffer, length);
    if (buffer != nullptr) ::LocalFree(buffer);
    // The system ends its texts with a full stop and a line break; ours add their own.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) text = L"error " + std::to_wstring(error.code());
    return utf8ToLocale(windows::utf8(text));
}

std::string fileFailureWording(SystemError error, bool /*folderExists*/) {
    switch (static_cast<DWORD>(error.code())) {
        case ERROR_FILE_NOT_FOUND:
            return "File not found";
        case ERROR_PATH_NOT_FOUND:
            return "Invalid filename";
        case ERROR_TOO_MANY_OPEN_FILES:
            return "Too many open files";
        case ERROR_ACCESS_DENIED:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(error.code());
    }
}

std::string fileFailureWording(SystemError error, const std::string& /*path*/) {
    return fileFailureWording(error, true);
}

std::string fileFailureAdvice(SystemError error, FailedItem item, const std::string& shownName) {
    const bool file = item == FailedItem::ResultFile;
    const std::string quoted = "«" + shownName + "»";
    switch (static_cast<DWORD>(error.code())) {
        case ERROR_FILE_NOT_FOUND:
            if (!file) break;
            return "Файл " + quoted +
                   " не найден: его удалили, переименовали или перенесли после того, как "
                   "папка была открыта. Откройте папку снова и выберите файлы заново.";
        case ERROR_PATH_NOT_FOUND:
            if (file) {
                return "Не найдена папка, в которой был файл " + quoted +
                       ": её удалили, переименовали или перенесли. Выберите папку заново.";
            }
            return "Папка " + quoted +
                   " не найдена: проверьте, что она есть и что её имя написано верно.";
        case ERROR_TOO_MANY_OPEN_FILES:
            return "В системе открыто слишком много файлов: закройте ненужные программы и "
                   "повторите.";
        case ERROR_ACCESS_DENIED:
            return std::string(file ? "Нет прав на чтение файла " : "Нет прав на чтение папки ") +
                   quoted +
                   ": попросите администратора компьютера дать их вам или скопируйте файлы в "
                   "свою папку, например в «Документы».";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            if (!file) break;
            return "Файл " + quoted +
                   " занят другой программой (например, программой тестирования или "
                   "редактором): закройте его в ней и повторите.";
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_NO_MEDIA_IN_DRIVE:
        case ERROR_DEVICE_NOT_CONNECTED:
            return std::string(file ? "Диск или сетевая папка с файлом "
                                    : "Диск или сетевая папка ") +
                   quoted +
                   " недоступны: проверьте, что диск (флешка) вставлен или сеть работает, и "
                   "повторите.";
        default:
            break;
    }
    return {};
}

}  // namespace verdaxo
