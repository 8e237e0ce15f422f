#include "run/partial_summary_note.h"

#include "core/text.h"
#include "platform/file_system.h"

namespace verdaxo {

std::string partialSummaryNote(const std::string& savedPath) {
    return "Неполная сводка сохранена в файле «" + toUtf8(fromUtf8(savedPath)) + "».";
}

std::string failedFileNote(const std::string& path) {
    return "Файл с ошибкой: «" + toUtf8(fromUtf8(splitPath(path).name)) + "».";
}

}  // namespace verdaxo
