#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace verdaxo {
namespace {

using std::chrono::milliseconds;

struct Step {
    int atMilliseconds;
    int processed;
    int total;
};

std::string progressOf(bool enabled, const std::vector<Step>& steps) {
    std::ostringstream out;
    std::chrono::steady_clock::time_point now{};
    ProgressLine line(out, enabled, [&now] { return now; });
    for (const Step& step : steps) {
        now = std::chrono::steady_clock::time_point{} + milliseconds(step.atMilliseconds);
        line.update(step.processed, step.total);
    }
    line.finish();
    return out.str();
}

TEST(ProgressLine, ShowsLongRunsAtMostTenTimesASecondAndAlwaysTheLastCount) {
    const std::vector<Step> longRun = {
        {50, 1, 5}, {120, 2, 5}, {150, 3, 5}, {260, 4, 5}, {270, 5, 5}};
    EXPECT_EQ(progressOf(true, longRun),
              "\rОбработано файлов: 2 из 5\rОбработано файлов: 4 из 5"
              "\rОбработано файлов: 5 из 5\n");
    EXPECT_EQ(progressOf(false, longRun), "");
}

TEST(ProgressLine, AShortRunShowsNothing) {
    EXPECT_EQ(progressOf(true, {{10, 1, 2}, {20, 2, 2}}), "");
    EXPECT_EQ(progressOf(true, {}), "");
}

}  // namespace
}  // namespace verdaxo
