#pragma once
// The heading rule: the run's heading is written into the sheet only when it holds no
// "{" anywhere; an empty heading holds none and is written as the empty text. Its cell
// is formatted either way. The command line warns of a heading the rule leaves out,
// and the workbook's name does not take one either.

#include "core/text.h"

namespace verdaxo {

bool headingWritten(TextView title);

}  // namespace verdaxo
