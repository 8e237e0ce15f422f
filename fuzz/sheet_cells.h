#pragma once
// The cells of a worksheet part as a reader of .xlsx files sees them, parsed with
// libxml2: numbers, inline and shared-string texts (still in their "_xHHHH_" form).
// Any part that is not well-formed XML, namespaces included, is a std::runtime_error.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace verdaxo::fuzz {

// Parses the part and throws unless it is well-formed.
void checkWellFormed(std::string_view xml, const std::string& partName);

struct SheetCell {
    enum class Kind { Number, Text, Other };
    Kind kind = Kind::Other;
    std::string value;  // Number: the <v> text; Text: the string's text runs joined (UTF-8)
    // False when a text run begins or ends with white space but does not carry
    // xml:space="preserve", so that readers may drop that space.
    bool spaceKept = true;
};

// The shared strings of a sharedStrings part (empty view: none), as SheetCell texts.
std::vector<SheetCell> readSharedStrings(std::string_view xml);

// The cells of a worksheet part by reference ("B2"); shared-string cells are resolved.
std::map<std::string, SheetCell> readSheetCells(std::string_view xml,
                                                const std::vector<SheetCell>& sharedStrings);

}  // namespace verdaxo::fuzz
