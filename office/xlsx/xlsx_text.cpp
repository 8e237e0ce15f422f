#include "office/xlsx/xlsx_text.h"

#include "office/typed_input.h"

namespace verdaxo {
namespace {

constexpr TextView kEscapedUnderscore = u"_x005F_";

}  // namespace

std::string xlsxPlainText(TextView text) { return toUtf8(readableCellText(text)); }

std::string xlsxCellText(TextView text) {
    const Text safe = readableCellText(text);
    Text escaped;
    std::size_t room = safe.size() < kCellTextLimit ? kCellTextLimit - safe.size() : 0;
    for (std::size_t i = 0; i < safe.size(); ++i) {
        if (literalEscapeAt(safe, i) != 0 && room >= kEscapedUnderscore.size() - 1) {
            escaped.append(kEscapedUnderscore);
            room -= kEscapedUnderscore.size() - 1;
        } else {
            escaped.push_back(safe[i]);
        }
    }
    return toUtf8(escaped);
}

}  // namespace verdaxo
