#pragma once
// The line that tells, after a failed run into a file, where the partial summary went:
// "Неполная сводка сохранена в файле «path»." (the path's bytes shown as UTF-8).

#include <string>
#include <string_view>

namespace verdaxo {

// The line that tells, after a live run stopped by a file, where the partial summary is.
inline constexpr std::string_view kPartialLeftOpenNote =
    "Неполная сводка осталась открытой в программе для работы с таблицами; она не "
    "сохранена.";

std::string partialSummaryNote(const std::string& savedPath);

}  // namespace verdaxo
