#pragma once
// A text for a cell as Excel must receive it to keep it as the text it is. Excel
// reads what it is given as typed input: "=…" becomes a formula, "1e5", "5%", "1/2"
// and "10:30" numbers or dates, "TRUE" a truth value, a leading apostrophe is taken
// away. Such a text goes with an apostrophe in front, which Excel takes as "text, as
// it stands" and does not keep in the cell's value; any other text goes as it is.
// Numbers never go as texts: typed input has made them numbers already. The
// apostrophe counts towards the cell's limit: a text that would pass it with one is
// shortened to fit, with "…" at its end.

#include "core/text.h"

namespace verdaxo {

Text excelEnteredText(TextView text);

}  // namespace verdaxo
