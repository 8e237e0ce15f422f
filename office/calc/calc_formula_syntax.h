#pragma once
// A formula in the invariant syntax that files store ("=IF($B$3=0,0,C7/$B$3)",
// "=ROWS('Сводка'!$F$5:$F$9)") turned into the syntax a live Calc document takes
// through its programming interface: English function names as well, but ";" between
// arguments and "$'Sheet'." before a cell of another sheet
// ("=IF($B$3=0;0;C7/$B$3)", "=ROWS($'Сводка'.$F$5:$F$9)"). Texts in double quotes and
// quoted sheet names pass unchanged.
//
// Our formulas only: a sheet's name is always quoted, and there are no array
// constants and no union operator. Anything else (an unquoted "Sheet!", "{", ";", an
// unclosed quote) is a programming error: std::invalid_argument.

#include "core/text.h"

namespace verdaxo {

Text calcFormulaSyntax(TextView invariantFormula);

}  // namespace verdaxo
