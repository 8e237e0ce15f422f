#pragma once
// Why the system refused a file operation, in the user's words: Russian for the
// common reasons, the system's own text (decoded from the locale's charset) for the
// rest. Shared by saving files and by starting the office.

#include <string>

namespace verdaxo {

std::string systemReason(int errorCode);

}  // namespace verdaxo
