#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

#include "results/locale_text.h"

namespace verdaxo {

std::string systemReason(int errorCode) {
    switch (errorCode) {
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
            return localeToUtf8(std::strerror(errorCode));
    }
}

}  // namespace verdaxo
