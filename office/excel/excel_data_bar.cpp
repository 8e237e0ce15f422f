// The Excel sheet's data bars: a conditional format of the range
// (FormatConditions.AddDatabar), its bounds numbers, its bar one solid colour.

#include "office/excel/excel_address.h"
#include "office/excel/excel_sheet.h"

namespace verdaxo {

using automation::Dispatch;
using automation::Variant;

namespace {

// Excel's constants, as its object model documents them.
constexpr long kConditionValueNumber = 0;  // XlConditionValueTypes
constexpr long kDataBarFillSolid = 0;      // XlDataBarFillType

// Excel's colours hold red in their low byte.
long excelColour(int rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

}  // namespace

void ExcelSheet::doAddDataBar(const CellRange& range, const DataBar& bar) {
    send();
    run([range, bar](Objects& objects, Dispatch&) {
        Dispatch cells =
            objects.sheet.object({L"Range"}, "Range", Variant::ofText(excelRangeAddress(range)));
        Dispatch conditions = cells.object({L"FormatConditions"}, "FormatConditions");
        Dispatch added = Dispatch::from(conditions.call({L"AddDatabar"}), "Databar");
        added.object({L"MinPoint"}, "ConditionValue")
            .call({L"Modify"}, Variant::ofInt(kConditionValueNumber),
                  Variant::ofDouble(bar.lowest));
        added.object({L"MaxPoint"}, "ConditionValue")
            .call({L"Modify"}, Variant::ofInt(kConditionValueNumber),
                  Variant::ofDouble(bar.highest));
        added.put({L"BarFillType"}, Variant::ofInt(kDataBarFillSolid));
        added.object({L"BarColor"}, "FormatColor")
            .put({L"Color"}, Variant::ofInt(excelColour(bar.colour)));
        added.put({L"ShowValue"}, Variant::ofBool(bar.valueShown));
    });
}

}  // namespace verdaxo
