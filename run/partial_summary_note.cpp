#include "run/partial_summary_note.h"

#include "results/text.h"

namespace verdaxo {

std::string partialSummaryNote(const std::string& savedPath) {
    return "Неполная сводка сохранена в файле «" + toUtf8(fromUtf8(savedPath)) + "».";
}

}  // namespace verdaxo
