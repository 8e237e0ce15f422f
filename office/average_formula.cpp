#include "office/average_formula.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "office/sheet_limits.h"
#include "office/typed_input.h"

namespace verdaxo {
namespace {

constexpr TextView kLocalPrefix = u"=СРЗНАЧ(";

[[noreturn]] void notAnAverage(TextView local) {
    throw std::invalid_argument("not a local average of a plain range: " + toUtf8(local));
}

// Reads one A1 reference at the front of `text` and removes it.
std::pair<int, int> readReference(TextView& text, TextView local) {
    int column = 0;
    std::size_t letters = 0;
    while (letters < text.size() && text[letters] >= u'A' && text[letters] <= u'Z') {
        column = column * 26 + (text[letters] - u'A' + 1);
        if (++letters > 3) notAnAverage(local);
    }
    int row = 0;
    std::size_t digits = 0;
    while (letters + digits < text.size() && text[letters + digits] >= u'0' &&
           text[letters + digits] <= u'9') {
        if (digits == 0 && text[letters] == u'0') notAnAverage(local);  // leading zero
        row = row * 10 + (text[letters + digits] - u'0');
        if (++digits > 7) notAnAverage(local);
    }
    if (letters == 0 || digits == 0 || column > kSheetColumns || row > kSheetRows)
        notAnAverage(local);
    text.remove_prefix(letters + digits);
    return {row, column};
}

}  // namespace

AverageFormula parseLocalFormula(TextView local) {
    TextView rest = local;
    if (!rest.starts_with(kLocalPrefix)) notAnAverage(local);
    rest.remove_prefix(kLocalPrefix.size());
    const auto [row1, column1] = readReference(rest, local);
    if (rest.empty() || rest.front() != u':') notAnAverage(local);
    rest.remove_prefix(1);
    const auto [row2, column2] = readReference(rest, local);
    if (rest != u")") notAnAverage(local);

    AverageFormula formula;
    formula.range = {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
                     std::max(column1, column2)};
    return formula;
}

std::string columnLetters(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    }
    return letters;
}

std::string invariantFormula(const AverageFormula& formula) {
    const CellRange& r = formula.range;
    return "AVERAGE(" + columnLetters(r.firstColumn) + std::to_string(r.firstRow) + ":" +
           columnLetters(r.lastColumn) + std::to_string(r.lastRow) + ")";
}

Text shownFormulaResult(const std::optional<double>& mean) {
    return mean ? shownNumber(*mean) : Text(kDivisionByZero);
}

}  // namespace verdaxo
