// SPDX-License-Identifier: MIT
#pragma once
// The text of --version, the same for both programs: the program's name and version,
// the copyright line and the licence line (UTF-8).

#include <string>
#include <string_view>

namespace verdaxo {

// "`program` X.Y.Z\n", then the copyright and licence lines.
std::string programVersionText(std::string_view program);

}  // namespace verdaxo
