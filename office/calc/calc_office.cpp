#include "office/calc/calc_office.h"

#include <stdexcept>

namespace verdaxo {

CalcOffice::CalcOffice(LiveOfficeOptions options) : connection_(std::move(options)) {}

CalcOffice::~CalcOffice() {
    try {
        finishWorkbook();
    } catch (const Failure&) {
        // Reported by the run that wrote them, if it asked; nothing more to do.
    }
}

void CalcOffice::show() { connection_.context(); }

OfficeSheet& CalcOffice::addWorkbook() {
    if (current_) {
        std::unique_ptr<CalcSheet> previous = std::move(current_);
        std::vector<std::unique_ptr<CalcSheet>> behind = std::move(further_);
        further_.clear();
        previous->finish();
        for (const auto& sheet : behind) sheet->finish();
    }
    // A dead connection is made anew; a frozen office is found out by the watchdog.
    if (!connection_.answers()) connection_.context();
    current_ = std::make_unique<CalcSheet>(connection_);
    return *current_;
}

OfficeSheet& CalcOffice::addSheet(const Text& name) {
    if (!current_) throw std::logic_error("addSheet without an open workbook");
    current_->finish();
    further_.push_back(std::make_unique<CalcSheet>(*current_, name));
    return *further_.back();
}

void CalcOffice::finishWorkbook() {
    if (!current_) return;
    current_->finish();
    for (const auto& sheet : further_) sheet->finish();
}

}  // namespace verdaxo
