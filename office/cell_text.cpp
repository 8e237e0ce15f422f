#include "office/cell_text.h"

namespace verdaxo {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

std::size_t literalEscapeAt(TextView text, std::size_t at) {
    if (at + 4 > text.size() || text[at] != u'_' || text[at + 1] != u'x') return 0;
    std::size_t end = at + 2;
    while (end < text.size() && end < at + 6 && isHex(text[end])) ++end;
    if (end == at + 2 || end == text.size() || text[end] != u'_') return 0;
    return end + 1 - at;
}

Text readableCellText(TextView text) {
    Text safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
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

}  // namespace verdaxo
