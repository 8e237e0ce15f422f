#pragma once
// Pure rules that turn captured lines into the coded values of a PupilResult.

#include <array>
#include <cstdint>
#include <span>

#include "core/text.h"

namespace verdaxo {

// First character upper case, every other lower case (Windows-1251 letters).
Text normaliseName(TextView line);
// "А", "М", "Ф", "Х" or "С" from the two Test 1 score texts.
Text temperamentCode(TextView firstScore, TextView secondScore);
// Position (from 1) of the first strictly largest value; 1 when all are 0.
int indexOfLargest(std::span<const std::uint8_t> values);
// Three characters from the winning Tests 3,4 line.
Text personalityCode(const std::array<TextView, 3>& lines);
// The first character of the winning Test 7 line.
Text orientationCode(const std::array<TextView, 4>& lines);
// Column 13 from the "направлени" marker line and the six lines after it.
Text recommendedFieldsText(TextView markerLine, const std::array<TextView, 6>& lines);

}  // namespace verdaxo
