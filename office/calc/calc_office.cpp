#include "office/calc/calc_office.h"

#include <memory>
#include <utility>

namespace verdaxo {

CalcOffice::CalcOffice(LiveOfficeOptions options) : connection_(std::move(options)) {}

void CalcOffice::show() { connection_.context(); }

OfficeSheet& CalcOffice::addWorkbook() {
    workbook_.letGo();
    // A dead connection is made anew; a frozen office is found out by the watchdog.
    if (!connection_.answers()) connection_.context();
    return workbook_.start(std::make_unique<CalcSheet>(connection_));
}

OfficeSheet& CalcOffice::addSheet(const Text& name) {
    return workbook_.addBehind(
        [&](const CalcSheet& first) { return std::make_unique<CalcSheet>(first, name); });
}

}  // namespace verdaxo
