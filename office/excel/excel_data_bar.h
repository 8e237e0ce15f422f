#pragma once
// A data bar of the office interface as Excel makes one: a conditional format of the
// range (FormatConditions.AddDatabar), its bounds numbers, its bar one solid colour.

#include "office/excel/automation/dispatch.h"
#include "office/office.h"

namespace verdaxo {

// `range`: the Range object of the cells.
void addExcelDataBar(automation::Dispatch& range, const DataBar& bar);

}  // namespace verdaxo
