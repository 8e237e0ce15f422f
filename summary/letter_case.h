#pragma once
// Texts compared as an office compares cell texts in a formula: letter case ignored,
// nothing else (no accents, no blanks, "ё" stays apart from "е").

#include "core/text.h"

namespace verdaxo {

// The text with every capital letter of the Latin (Basic, Latin-1 and Extended-A),
// Greek and Cyrillic alphabets made small; every other character stays as it is
// (capitals of other alphabets, which no code or class of ours uses, compare as
// written).
Text lowerCase(TextView text);

bool equalIgnoringCase(TextView a, TextView b);

}  // namespace verdaxo
