#pragma once
// What the pupils' cards need of the run, gathered pupil by pupil as the summary's
// rows are written: the rows of the first pupils, as many as have a card, and of every
// pupil the numbers behind the run's averages (the summary's averages row).

#include <array>
#include <optional>
#include <vector>

#include "office/average_formula.h"
#include "summary/class_statistics.h"
#include "summary/summary_layout.h"

namespace verdaxo {

// The most pupils that get a card: a card is a page of some twenty rows, and beyond
// so many a live office spends longer on the cards than on the summary itself.
inline constexpr int kMostCards = 500;

class PupilCards {
  public:
    // `mostCards` at least 0.
    explicit PupilCards(int mostCards = kMostCards);

    void addPupil(const PupilRow& row);

    // Every pupil added.
    int pupils() const { return pupils_; }
    // The rows of the first pupils, at most mostCards of them, in the order added.
    const std::vector<PupilRow>& rows() const { return rows_; }
    // Whether some pupils have no card.
    bool bounded() const { return pupils_ > static_cast<int>(rows_.size()); }
    // The run's average of each of kPercentageColumns, over the cells that hold a
    // number (office/typed_input.h); nothing where none does.
    std::array<std::optional<double>, kPercentageColumns.size()> averages() const;

  private:
    int mostCards_;
    int pupils_ = 0;
    std::vector<PupilRow> rows_;
    std::array<Mean, kPercentageColumns.size()> means_{};
};

}  // namespace verdaxo
