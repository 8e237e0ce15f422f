#pragma once
// The usage's lines for the live offices: each office's synopsis line and its options'
// descriptions (every line ending in a line feed), and which of them this system
// offers. An office that only fails here is not offered.

#include <string_view>
#include <vector>

namespace verdaxo {

struct LiveOfficeUsage {
    std::string_view synopsis;
    std::string_view options;
};

extern const LiveOfficeUsage kCalcUsage;
extern const LiveOfficeUsage kExcelUsage;

// The offices of this system, in the order the usage names them.
std::vector<LiveOfficeUsage> liveOfficeUsages();

}  // namespace verdaxo
