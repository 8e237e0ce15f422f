// SPDX-License-Identifier: MIT
#include "cli/program_identity.h"

namespace verdaxo {

const std::string& versionText() {
    static const std::string text = std::string("verdaxo-cli ") + VERDAXO_VERSION +
                                    "\n"
                                    "Copyright (C) 2026 Verdaxo authors\n"
                                    "Лицензия MIT: программу можно свободно использовать, "
                                    "изменять и распространять.\n";
    return text;
}

}  // namespace verdaxo
