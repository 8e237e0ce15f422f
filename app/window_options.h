#pragma once
// The window program's command line. It takes nothing of its own but what every command
// answers without starting: -h/--help, the usage, and -V/--version, the version and the
// licence, anywhere before "--" (the first one given wins). These are printed and the
// program ends, with no window and no display needed. Every other argument is left to
// Qt (its own options such as -platform) and otherwise ignored.

#include <optional>
#include <string>
#include <vector>

namespace verdaxo {

// The text asked for (UTF-8), or nothing when the window is to start. `arguments`
// without the program name.
std::optional<std::string> informationAsked(const std::vector<std::string>& arguments);

// The usage (for --help) and the version text.
const std::string& windowUsageText();
const std::string& windowVersionText();

}  // namespace verdaxo
