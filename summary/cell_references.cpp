/*
 * Builds the references that formulas use, joining a quoted sheet name and a cell name with "!" so
 * that every caller spells them alike.
 */
#include "summary/cell_references.h"

#include <string>

#include "office/average_formula.h"

namespace verdaxo {

Text decimalText(long long number) {
    const std::string digits = std::to_string(number);
    return Text(digits.begin(), digits.end());
}

Text cellName(int row, int column, bool absolute) {
    const Text dollar = absolute ? u"$" : u"";
    return dollar + fromUtf8(columnLetters(column)) + dollar + decimalText(row);
}

Text quotedSheet(TextView name) {
    Text quoted = u"'";
    for (const char16_t c : name) {
        quoted.push_back(c);
        // A single apostrophe would end the quoted name early and break the formula.
        if (c == u'\'') quoted.push_back(u'\'');
    }
    return quoted + u"'";
}

Text sheetCell(TextView sheet, int row, int column) {
    return quotedSheet(sheet) + u"!" + cellName(row, column, true);
}

}  // namespace verdaxo
