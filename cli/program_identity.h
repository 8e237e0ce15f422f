// SPDX-License-Identifier: MIT
#pragma once
// How verdaxo-cli names itself: the start of every error and warning line of its own
// ("verdaxo-cli: ", as command-line tools do, so that a script's log tells who spoke)
// and the text of --version.

#include <string>
#include <string_view>

namespace verdaxo {

inline constexpr std::string_view kMessagePrefix = "verdaxo-cli: ";

// "verdaxo-cli X.Y.Z", the copyright line and the licence line (UTF-8).
const std::string& versionText();

}  // namespace verdaxo
