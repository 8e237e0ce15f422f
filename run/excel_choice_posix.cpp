#include "run/excel_choice.h"

namespace verdaxo {

LiveOfficeLoad loadExcelOffice(const LiveOfficeSetup&) {
    LiveOfficeLoad load;
    load.whyNot = "Excel есть только в Windows; здесь сводку заполняет LibreOffice (--calc)";
    return load;
}

LiveOfficeLoad loadSystemLiveOffice(const LiveOfficeSetup& setup) { return loadLiveOffice(setup); }

}  // namespace verdaxo
