#pragma once
// Cutting raw values out of result-file lines, and the integer conversion.

#include <cstdint>

#include "core/text.h"

namespace verdaxo {

// Characters between the first "-" and the first "(" (see the rules in the .cpp).
Text scoreText(TextView line);
// Characters between the first "(" and the first "%".
Text percentText(TextView line);
// Decimal or hexadecimal ("$", "x", "X", "0x", "0X") signed 32-bit integer;
// throws IntegerConversionError "'%s' is not a valid integer value".
std::int32_t textToInteger(TextView text);

}  // namespace verdaxo
