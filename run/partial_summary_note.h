#pragma once
// The line that tells, after a failed run, where the partial summary went:
// "Неполная сводка сохранена в файле «path»." (the path's bytes shown as UTF-8); and
// the line that names the file a window's run failed on, "Файл с ошибкой: «name»."
// (the name alone: the window shows its folder).

#include <string>

namespace verdaxo {

std::string partialSummaryNote(const std::string& savedPath);
std::string failedFileNote(const std::string& path);

}  // namespace verdaxo
