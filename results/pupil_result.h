#pragma once
// The thirteen text values of one summary row, in column order 1 to 13.

#include "core/text.h"

namespace verdaxo {

inline constexpr int kColumnCount = 13;

struct PupilResult {
    Text schoolClass;        // 1
    Text surname;            // 2
    Text firstName;          // 3
    Text patronymic;         // 4
    Text desiredField;       // 5
    Text temperament;        // 6
    Text personalityType;    // 7
    Text analyticity;        // 8
    Text creativity;         // 9
    Text socialOrientation;  // 10
    Text selfEsteem;         // 11
    Text selfControl;        // 12
    Text recommendedFields;  // 13

    // Column 1..13; throws std::out_of_range otherwise.
    Text& column(int number);
    const Text& column(int number) const;
};

}  // namespace verdaxo
