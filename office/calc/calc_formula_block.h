#pragma once
// A block of cells as one formula array, every cell in the form the office reads it as
// typed in English, so that values stay values: a text goes with the apostrophe that
// keeps it a text whatever it holds, a number as the shortest decimal that reads back
// to it, an empty cell as nothing, a formula as it is.

#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>
#include <vector>

#include "office/cell_range.h"
#include "office/live/live_sheet.h"

namespace verdaxo {

// `cells`: the block's, row by row (cellsWithFormulas()).
css::uno::Sequence<css::uno::Sequence<rtl::OUString>> formulaArray(
    const CellRange& block, const std::vector<LiveCell>& cells);

}  // namespace verdaxo
