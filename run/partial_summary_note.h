#pragma once
// The line that tells, after a failed run, where the partial summary went:
// "Неполная сводка сохранена в файле «path»." (the path's bytes shown as UTF-8); and
// the line that names the file a window's run failed on, "Файл с ошибкой: «name»."
// (the name alone: the window shows its folder).

#include <string>
#include <string_view>

namespace verdaxo {

// The line that tells, after a live run stopped by a file, where the partial summary is.
inline constexpr std::string_view kPartialLeftOpenNote =
    "Неполная сводка осталась открытой в программе для работы с таблицами; она не "
    "сохранена.";

std::string partialSummaryNote(const std::string& savedPath);
std::string failedFileNote(const std::string& path);

}  // namespace verdaxo
