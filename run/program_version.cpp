// SPDX-License-Identifier: MIT
#include "run/program_version.h"

namespace verdaxo {

std::string programVersionText(std::string_view program) {
    return std::string(program) + " " + VERDAXO_VERSION +
           "\n"
           "Copyright (C) 2026 Verdaxo authors\n"
           "Лицензия MIT: программу можно свободно использовать, изменять и распространять.\n";
}

}  // namespace verdaxo
