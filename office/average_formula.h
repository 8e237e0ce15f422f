#pragma once
// The one formula the summary uses, the average of a range, shared by every office
// of ours: read from its local (Russian) form, turned into the invariant form a file
// stores, and evaluated. Keeping the invariant form in the file makes the averages
// work in an office of any language.

#include <optional>
#include <string>

#include "core/text.h"
#include "office/cell_range.h"

namespace verdaxo {

struct AverageFormula {
    CellRange range;
};

// Reads "=СРЗНАЧ(H5:H14)": the local average of one plain A1 range (no "$", no sheet
// name). A range given bottom-up or right-to-left is normalised: H5:H4 is H4:H5.
// Any other text is a programming error: std::invalid_argument.
AverageFormula parseLocalFormula(TextView local);

// The invariant form a file stores, without "=": "AVERAGE(H4:H5)".
std::string invariantFormula(const AverageFormula& formula);

// "A" for 1, "M" for 13, "XFD" for 16384.
std::string columnLetters(int column);

// The arithmetic mean of the numbers added; nothing when none was added, which an
// office shows as the division-by-zero error.
class Mean {
  public:
    void add(double number) {
        sum_ += number;
        ++count_;
    }
    std::optional<double> result() const {
        if (count_ == 0) return std::nullopt;
        return sum_ / static_cast<double>(count_);
    }

  private:
    double sum_ = 0;
    long long count_ = 0;
};

// What an office shows for an average without numbers.
inline constexpr TextView kDivisionByZero = u"#DIV/0!";

// The result as shown: the mean (as shownNumber) or kDivisionByZero.
Text shownFormulaResult(const std::optional<double>& mean);

}  // namespace verdaxo
