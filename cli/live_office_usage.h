#pragma once
// The usage's lines for the live offices this system fills: their synopsis lines and
// their options' descriptions, each line ending in a line feed. An office that only
// fails here is not offered.

#include <string_view>

namespace verdaxo {

std::string_view liveOfficeSynopsis();
std::string_view liveOfficeOptions();

}  // namespace verdaxo
