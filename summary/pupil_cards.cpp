/*
 * Feeds each pupil's row to two independent stores: a capped list of whole rows, and one running
 * mean per percentage column that averages() reads out.
 */
#include "summary/pupil_cards.h"

#include <stdexcept>

#include "office/typed_input.h"

namespace verdaxo {

PupilCards::PupilCards(int mostCards) : mostCards_(mostCards) {
    if (mostCards < 0) throw std::invalid_argument("a negative number of cards");
}

void PupilCards::addPupil(const PupilRow& row) {
    ++pupils_;
    // With a cap of 2, a third pupil's row is not kept, but still counts in pupils_ and the means.
    if (static_cast<int>(rows_.size()) < mostCards_) rows_.push_back(row);
    for (std::size_t i = 0; i < kPercentageColumns.size(); ++i) {
        // Columns count from 1, array indexes from 0.
        const CellInput cell = typedInput(row[static_cast<std::size_t>(kPercentageColumns[i] - 1)]);
        // Skipped rather than added as 0, which would pull the mean down.
        if (cell.kind != CellInput::Kind::Number) continue;
        means_[i].add(cell.number);
    }
}

std::array<std::optional<double>, kPercentageColumns.size()> PupilCards::averages() const {
    std::array<std::optional<double>, kPercentageColumns.size()> result;
    for (std::size_t i = 0; i < kPercentageColumns.size(); ++i) {
        result[i] = means_[i].result();
    }
    return result;
}

}  // namespace verdaxo
