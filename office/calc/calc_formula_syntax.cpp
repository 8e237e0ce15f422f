#include "office/calc/calc_formula_syntax.h"

#include <stdexcept>

namespace verdaxo {
namespace {

[[noreturn]] void unsupported(TextView formula, const char* why) {
    throw std::invalid_argument(std::string("a formula with ") + why + ": " + toUtf8(formula));
}

// The end of the quoted text starting at `open` (its closing quote's position); a
// doubled quote stands for one inside.
std::size_t closingQuote(TextView formula, std::size_t open) {
    const char16_t quote = formula[open];
    for (std::size_t i = open + 1; i < formula.size(); ++i) {
        if (formula[i] != quote) continue;
        if (i + 1 < formula.size() && formula[i + 1] == quote) {
            ++i;
            continue;
        }
        return i;
    }
    unsupported(formula, "an unclosed quote");
}

}  // namespace

Text calcFormulaSyntax(TextView formula) {
    Text result;
    result.reserve(formula.size() + 8);
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char16_t c = formula[i];
        switch (c) {
            case u'"': {
                const std::size_t end = closingQuote(formula, i);
                result.append(formula.substr(i, end - i + 1));
                i = end;
                break;
            }
            case u'\'': {
                const std::size_t end = closingQuote(formula, i);
                if (end + 1 >= formula.size() || formula[end + 1] != u'!') {
                    unsupported(formula, "a quoted name that is no sheet's");
                }
                result += u'$';
                result.append(formula.substr(i, end - i + 1));
                result += u'.';
                i = end + 1;  // past the "!"
                break;
            }
            case u',':
                result += u';';
                break;
            case u'!':
                unsupported(formula, "an unquoted sheet name");
            case u'{':
            case u'}':
                unsupported(formula, "an array constant");
            case u';':
                unsupported(formula, "a \";\"");
            default:
                result += c;
        }
    }
    return result;
}

}  // namespace verdaxo
