/*
 * Searches the heading for an opening brace; a single one anywhere rejects it.
 */
#include "summary/heading_rule.h"

namespace verdaxo {

bool headingWritten(TextView title) { return title.find(u'{') == TextView::npos; }

}  // namespace verdaxo
