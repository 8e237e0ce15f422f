#include "office/excel/excel_office.h"
#include "run/excel_choice.h"

namespace verdaxo {

LiveOfficeLoad loadExcelOffice(const LiveOfficeSetup& setup) {
    LiveOfficeLoad load;
    if (!excelInstalled()) {
        load.whyNot = "Excel не установлен";
        return load;
    }
    ExcelOptions options;
    // Starting Excel takes seconds, a busy one up to half a minute: the window keeps
    // drawing meanwhile, as for LibreOffice.
    options.whileWaiting = setup.options.whileWaiting;
    load.office = makeExcelOffice(options);
    return load;
}

LiveOfficeLoad loadSystemLiveOffice(const LiveOfficeSetup& setup) { return loadExcelOffice(setup); }

}  // namespace verdaxo
