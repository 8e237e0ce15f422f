/*
 * Offers both Calc and Excel, Calc first, in the usage.
 */
#include "cli/live_office_usage.h"

namespace verdaxo {

std::vector<LiveOfficeUsage> liveOfficeUsages() { return {kCalcUsage, kExcelUsage}; }

}  // namespace verdaxo
