#include "office/excel/entered_text.h"

#include <array>

#include "office/typed_input.h"

namespace verdaxo {
namespace {

char16_t lower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + 32);
    return c;
}

// The truth values in the languages of our users' Excel: English and Russian.
bool isTruthWord(TextView text) {
    static constexpr std::array<TextView, 4> words = {u"true", u"false", u"истина", u"ложь"};
    for (const TextView word : words) {
        if (word.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i) same = lower(text[i]) == word[i];
        if (same) return true;
    }
    return false;
}

}  // namespace

Text excelEnteredText(TextView text) {
    bool taken = false;
    if (!text.empty()) {
        const char16_t first = text.front();
        // Formulas, signs, errors, a text already quoted, and anything with a digit in
        // it (numbers, dates, times, fractions, percentages) could be read otherwise.
        taken = first == u'=' || first == u'+' || first == u'-' || first == u'@' ||
                first == u'\'' || first == u'#';
        for (std::size_t i = 0; i < text.size() && !taken; ++i) {
            taken = text[i] >= u'0' && text[i] <= u'9';
        }
        taken = taken || isTruthWord(text);
    }
    if (!taken) return Text(text);
    Text quoted;
    quoted.reserve(text.size() + 1);
    quoted += u'\'';
    if (text.size() + 1 <= kCellTextLimit) {
        quoted += text;
        return quoted;
    }
    // Excel counts the apostrophe as it counts typed input: a text at the limit is
    // shortened as a longer one is, visibly, and never through a surrogate pair.
    std::size_t keep = kCellTextLimit - 2;
    if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
    quoted += text.substr(0, keep);
    quoted += u'…';
    return quoted;
}

}  // namespace verdaxo
