#include "platform/system_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"
#include "platform/locale.h"

namespace verdaxo {
namespace {

int errnoOf(SystemCondition condition) {
    switch (condition) {
        case SystemCondition::NoSuchFile:
            return ENOENT;
        case SystemCondition::IsAFolder:
            return EISDIR;
        case SystemCondition::NotAPlainFile:
            // The error Linux itself gives for opening a socket.
            return ENXIO;
        case SystemCondition::NameTaken:
            return EEXIST;
        case SystemCondition::TooManyLinks:
            return ELOOP;
        case SystemCondition::NotOpen:
            return EBADF;
        case SystemCondition::OutOfMemory:
            return ENOMEM;
        case SystemCondition::InputOutput:
            break;
    }
    return EIO;
}

// Whether the folder that holds what `path` names exists (the working folder for a
// bare name).
bool holdingFolderExists(const std::string& path) {
    const std::string folder = splitPath(path).folder;
    struct stat status {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

SystemError systemError(SystemCondition condition) { return SystemError(errnoOf(condition)); }

bool is(SystemError error, SystemCondition condition) { return error.code() == errnoOf(condition); }

SystemError lastSystemError() { return SystemError(errno); }

SystemError cLibraryError(int errnoValue) {
    return SystemError(errnoValue != 0 ? errnoValue : EIO);
}

std::string systemReason(SystemError error) {
    switch (error.code()) {
        case ENOENT:
            return "папка не найдена";
        case ENOTDIR:
            return "часть пути к папке — не папка";
        case EACCES:
        case EPERM:
            return "нет прав на запись в папку";
        case EROFS:
            return "диск доступен только для чтения";
        case ENOSPC:
        case EDQUOT:
            return "на диске нет места";
        case EFBIG:
            return "файл слишком велик";
        case EISDIR:
            return "по этому пути находится папка";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case ELOOP:
            return "слишком много символических ссылок подряд";
        case EPIPE:
            return "получатель вывода закрыл канал";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            // The system's words come in the locale's charset.
            return localeToUtf8(systemText(error));
    }
}

std::string systemText(SystemError error) { return std::strerror(error.code()); }

std::string fileFailureWording(SystemError error, bool folderExists) {
    switch (error.code()) {
        case ENOENT:
            return folderExists ? "File not found" : "Invalid filename";
        case ENOTDIR:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(error.code());
    }
}

std::string fileFailureWording(SystemError error, const std::string& path) {
    const bool folderExists = error.code() == ENOENT && holdingFolderExists(path);
    return fileFailureWording(error, folderExists);
}

std::string fileFailureAdvice(SystemError /*error*/, FailedItem /*item*/,
                              const std::string& /*shownName*/) {
    return {};
}

}  // namespace verdaxo
