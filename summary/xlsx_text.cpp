/*
 * Prepares text for an .xlsx file by replacing the characters it cannot carry and, for cell text
 * only, then escaping what readers would decode, before the conversion to UTF-8.
 */
#include "summary/xlsx_text.h"

#include "summary/typed_input.h"

namespace verdaxo {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr TextView kEscapedUnderscore = u"_x005F_";

bool isHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

bool isLiteralEscapeAt(TextView text, std::size_t at) {
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_') {
        return false;
    }
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!isHex(text[i])) return false;
    }
    return true;
}

Text readableCellText(TextView text) {
    Text safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Pairs are tested first and consumed whole, or the halves of a valid pair would be
        // replaced below. Each unit yields one unit, so the length does not change.
        if (isSurrogatePairAt(text, i)) {
            safe.push_back(c);
            safe.push_back(text[++i]);
        } else if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF ||
                   isSurrogate(c)) {
            safe.push_back(kReplacement);
        } else {
            safe.push_back(c);
        }
    }
    return safe;
}

std::string xlsxPlainText(TextView text) { return toUtf8(readableCellText(text)); }

std::string xlsxCellText(TextView text) {
    const Text safe = readableCellText(text);
    Text escaped;
    // Each escape adds 6 characters. A text of 32760 has room for 7, so its first literal escape
    // is escaped, leaving 1, and a second one stays as it is.
    std::size_t room = safe.size() < kCellTextLimit ? kCellTextLimit - safe.size() : 0;
    for (std::size_t i = 0; i < safe.size(); ++i) {
        if (isLiteralEscapeAt(safe, i) && room >= kEscapedUnderscore.size() - 1) {
            escaped.append(kEscapedUnderscore);
            room -= kEscapedUnderscore.size() - 1;
        } else {
            escaped.push_back(safe[i]);
        }
    }
    return toUtf8(escaped);
}

}  // namespace verdaxo
