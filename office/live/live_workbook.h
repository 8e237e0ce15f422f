#pragma once
// The sheets of the workbook a live office added last, kept as every live office
// keeps them: the first sheet, and those added behind it.
//
// A failure is reported once, by the run that met it: finishing a workbook whose sheet
// has failed is quiet about it (LiveSheet::finish()), and the previous workbook, let go
// when the next one is added, belongs to the previous run, so its failure never
// reaches the next.

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "office/live/live_sheet.h"

namespace verdaxo {

template <typename Sheet>
class LiveWorkbook {
  public:
    LiveWorkbook() = default;
    // Sends what is still held; the office keeps the workbook.
    ~LiveWorkbook() {
        try {
            finish();
        } catch (const Failure&) {
            // Reported by the run that wrote them, if it asked; nothing more to do.
        }
        further_.clear();
        first_.reset();
    }
    LiveWorkbook(const LiveWorkbook&) = delete;
    LiveWorkbook& operator=(const LiveWorkbook&) = delete;

    // Lets the previous workbook go, sending what it still holds.
    void letGo() {
        std::unique_ptr<Sheet> previous = std::move(first_);
        std::vector<std::unique_ptr<Sheet>> behind = std::move(further_);
        further_.clear();
        if (!previous) return;
        try {
            previous->finish();
            for (const auto& sheet : behind) sheet->finish();
        } catch (const Failure&) {
            // The previous run's; this one starts afresh.
        }
    }

    // The new workbook's first sheet (after letGo()).
    Sheet& start(std::unique_ptr<Sheet> first) {
        first_ = std::move(first);
        return *first_;
    }

    // A sheet behind the others, made by `make(first sheet)` once the first sheet has
    // sent what it holds (the user sees it whole). std::logic_error before start().
    template <typename Make>
    Sheet& addBehind(Make&& make) {
        if (!first_) throw std::logic_error("addSheet without an open workbook");
        first_->finish();
        further_.push_back(std::forward<Make>(make)(*first_));
        return *further_.back();
    }

    // Sends what every sheet holds. Throws Failure.
    void finish() {
        if (!first_) return;
        first_->finish();
        for (const auto& sheet : further_) sheet->finish();
    }

  private:
    std::unique_ptr<Sheet> first_;
    std::vector<std::unique_ptr<Sheet>> further_;
};

}  // namespace verdaxo
