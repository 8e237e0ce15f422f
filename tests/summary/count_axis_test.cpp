/*
 * Checks the step between an axis's marks against a table of largest counts, each row a test named
 * by its case. The rows stand on both sides of a change: 50 still takes 5, which makes ten marks,
 * while 51 needs 10.
 */
#include "summary/count_axis.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace verdaxo {
namespace {

struct StepCase {
    const char* name;
    int largest;
    int step;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class CountAxis : public testing::TestWithParam<StepCase> {};

TEST_P(CountAxis, StepsByAWholeNumberWithTenMarksAtMost) {
    EXPECT_EQ(countAxisStep(GetParam().largest), GetParam().step);
}

// At INT_MAX ten steps of 200000000 reach only 2000000000, short of 2147483647, so 500000000 is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Largest, CountAxis,
    testing::Values(StepCase{"NoneCountsAsOne", 0, 1}, StepCase{"NegativeCountsAsOne", -5, 1},
                    StepCase{"One", 1, 1}, StepCase{"Three", 3, 1}, StepCase{"Ten", 10, 1},
                    StepCase{"Eleven", 11, 2}, StepCase{"Twenty", 20, 2},
                    StepCase{"TwentyOne", 21, 5}, StepCase{"Fifty", 50, 5},
                    StepCase{"FiftyOne", 51, 10}, StepCase{"Hundred", 100, 10},
                    StepCase{"HundredAndOne", 101, 20},
                    StepCase{"WholeClassOfAllRows", 32762, 5000},
                    StepCase{"LargestInteger", INT_MAX, 500000000}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdaxo
