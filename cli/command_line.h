#pragma once
// verdaxo-cli as a function: parses the arguments, runs the analysis into the .xlsx
// target and reports. Exit codes: 0 the summary was built and saved; 1 the run or the
// save failed (the dialog text on `err`, the workbook saved with what was written) or
// the folder could not be read (no workbook then); 2 a usage error (reason and short
// usage on `err`). --help prints the usage on `out` and gives 0.

#include <ostream>
#include <string>
#include <vector>

namespace verdaxo {

// `arguments` without the program name; `progressShown`: whether `err` is a terminal
// that shows the progress line.
int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   bool progressShown);

}  // namespace verdaxo
