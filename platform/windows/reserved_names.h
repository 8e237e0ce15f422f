#pragma once
// The names Windows keeps for its devices (CON, PRN, AUX, NUL, COM1…COM9, LPT1…LPT9,
// and the same with any extension, "NUL.xlsx" among them): a path whose last part is
// one names the device, in every folder. Letter case is ignored, and so are the
// blanks and dots that Windows drops from the end of a name.

#include <string_view>

namespace verdaxo::windows {

bool isReservedName(std::wstring_view name);
// Whether the last part of `path` ("\" or "/" separating) is a reserved name.
bool endsInReservedName(std::wstring_view path);

}  // namespace verdaxo::windows
