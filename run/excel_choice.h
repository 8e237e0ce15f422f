#pragma once
// Excel as a run's live office, where the system has it (run/run_target.h chooses).
// On Windows Excel is the system's live office: a window fills it where it is
// installed and writes the .xlsx workbook without a word where it is not, as on Linux
// without LibreOffice.

#include "office/live/live_office.h"

namespace verdaxo {

// A new Excel office (nothing is connected yet), or why there is none: Excel is not
// installed, or the system has no Excel at all. Of `setup` it takes what every live
// office takes: the front's whileWaiting, called while Excel starts or is busy.
LiveOfficeLoad loadExcelOffice(const LiveOfficeSetup& setup = {});

// The system's own live office: Excel on Windows, LibreOffice's plugin (as `setup`
// says) elsewhere.
LiveOfficeLoad loadSystemLiveOffice(const LiveOfficeSetup& setup);

}  // namespace verdaxo
