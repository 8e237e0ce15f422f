/*
 * Reports Linux as the system wherever it is compiled in.
 */
#include "cli/cli_options.h"

namespace verdaxo {

CliSystem thisSystem() { return CliSystem::Linux; }

}  // namespace verdaxo
