// SPDX-License-Identifier: MIT
#include "cli/program_identity.h"

#include "run/program_version.h"

namespace verdaxo {

const std::string& versionText() {
    static const std::string text = programVersionText("verdaxo-cli");
    return text;
}

}  // namespace verdaxo
