/*
 * Tries 1, 2, 5, 10, 20 and so on until the count fits.
 */
#include "summary/count_axis.h"

#include <initializer_list>

namespace verdaxo {
namespace {

constexpr long long kMostMarks = 10;

}  // namespace

int countAxisStep(int largest) {
    const long long top = largest < 1 ? 1 : largest;
    long long power = 1;
    while (true) {
        for (const long long step : {power, 2 * power, 5 * power}) {
            // Rounded up: 23 takes 12 steps of 2 but 5 of 5, giving 5.
            if ((top + step - 1) / step <= kMostMarks) return static_cast<int>(step);
        }
        power *= 10;
    }
}

}  // namespace verdaxo
