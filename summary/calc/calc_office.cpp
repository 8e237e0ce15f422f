#include "summary/calc/calc_office.h"

namespace verdaxo {

CalcOffice::CalcOffice(LiveOfficeOptions options) : connection_(std::move(options)) {}

CalcOffice::~CalcOffice() {
    try {
        if (current_) current_->finish();
    } catch (const Failure&) {
        // Reported by the run that wrote them, if it asked; nothing more to do.
    }
}

void CalcOffice::show() { connection_.context(); }

OfficeSheet& CalcOffice::addWorkbook() {
    if (current_) {
        std::unique_ptr<CalcSheet> previous = std::move(current_);
        previous->finish();
    }
    // A dead connection is made anew; a frozen office is found out by the watchdog.
    if (!connection_.answers()) connection_.context();
    current_ = std::make_unique<CalcSheet>(connection_);
    return *current_;
}

void CalcOffice::finishWorkbook() {
    if (current_) current_->finish();
}

}  // namespace verdaxo
