#pragma once
// The step between the marks of a chart's axis that counts pupils: always a whole
// number, so that no mark stands between two counts ("0,5 pupils"). 1 while the counts
// are small; beyond, 2, 5 or 10 times a power of ten, the smallest that keeps the marks
// to ten at most.

namespace verdaxo {

// `largest`: the largest count the axis shows (none below 1 counts as 1).
int countAxisStep(int largest);

}  // namespace verdaxo
