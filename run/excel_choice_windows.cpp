#include "office/excel/excel_office.h"
#include "run/excel_choice.h"

namespace verdaxo {

LiveOfficeLoad loadExcelOffice() {
    LiveOfficeLoad load;
    if (!excelInstalled()) {
        load.whyNot = "Excel не установлен";
        return load;
    }
    load.office = makeExcelOffice();
    return load;
}

LiveOfficeLoad loadSystemLiveOffice(const LiveOfficeSetup&) { return loadExcelOffice(); }

}  // namespace verdaxo
