/*
 * Turns a DataBar into one libxlsxwriter rule, shifting the range's 1-based rows and columns to
 * 0-based, and leaves the returned error to the caller.
 */
#include "office/xlsx/xlsx_data_bar.h"

namespace verdaxo {

lxw_error addXlsxDataBar(lxw_worksheet* sheet, const CellRange& range, const DataBar& bar) {
    lxw_conditional_format format{};
    format.type = LXW_CONDITIONAL_DATA_BAR;
    // Typed as numbers, the bounds do not follow the smallest and largest cells of the range.
    format.min_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
    format.min_value = bar.lowest;
    format.max_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
    format.max_value = bar.highest;
    format.bar_color = static_cast<lxw_color_t>(bar.colour);
    format.bar_solid = LXW_TRUE;
    // Inverted: the library's flag hides the cell's number.
    format.bar_only = bar.valueShown ? LXW_FALSE : LXW_TRUE;
    // The library copies what it keeps.
    return worksheet_conditional_format_range(
        sheet, static_cast<lxw_row_t>(range.firstRow - 1),
        static_cast<lxw_col_t>(range.firstColumn - 1), static_cast<lxw_row_t>(range.lastRow - 1),
        static_cast<lxw_col_t>(range.lastColumn - 1), &format);
}

}  // namespace verdaxo
