#pragma once
// The line that tells, after a failed run, where the partial summary went:
// "Неполная сводка сохранена в файле «path»." (the path's bytes shown as UTF-8).

#include <string>

namespace verdaxo {

std::string partialSummaryNote(const std::string& savedPath);

}  // namespace verdaxo
