#pragma once
// A data bar of the office interface as the .xlsx file stores it: one conditional
// format over the range, its bounds numbers, its bar one solid colour.

#include <xlsxwriter.h>

#include "office/office.h"

namespace verdaxo {

lxw_error addXlsxDataBar(lxw_worksheet* sheet, const CellRange& range, const DataBar& bar);

}  // namespace verdaxo
