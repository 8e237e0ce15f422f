#pragma once
// Texts compared as an office compares cell texts in a formula: letter case ignored,
// nothing else (no accents, no blanks, "ё" stays apart from "е").

#include "results/text.h"

namespace verdaxo {

// The text with every capital letter of the Latin, Latin-1, Greek and Cyrillic
// alphabets made small; every other character stays as it is.
Text lowerCase(TextView text);

bool equalIgnoringCase(TextView a, TextView b);

}  // namespace verdaxo
