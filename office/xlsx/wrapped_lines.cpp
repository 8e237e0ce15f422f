#include "office/xlsx/wrapped_lines.h"

#include <algorithm>
#include <cmath>

#include "office/text_width.h"

namespace verdaxo {
namespace {

// One line of the standard 11-point font in a row: 15 points.
constexpr double kLineHeightPerPoint = 15.0 / 11.0;
constexpr double kLargestRowHeight = 409.0;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool breaksAfter(char16_t c) { return isBlank(c) || c == u'-'; }

// The lines of one paragraph (no line feed in it), filled greedily word by word, in
// the file's standard font as text_width.h measures it.
long long paragraphLines(TextView paragraph, TextWidth room) {
    long long lines = 1;
    TextWidth used = 0;  // of the current line, the blanks after its last word included
    std::size_t at = 0;
    while (at < paragraph.size()) {
        // The next word with what follows it up to its break.
        const std::size_t start = at;
        TextWidth word = 0;
        while (at < paragraph.size()) {
            const char16_t c = paragraph[at++];
            word += letterWidth(c, Fonts::File);
            if (breaksAfter(c)) break;
        }
        // Blanks at the end of a line take no room of their own.
        const bool endsInBlank = isBlank(paragraph[at - 1]);
        const TextWidth blank = endsInBlank ? letterWidth(paragraph[at - 1], Fonts::File) : 0;
        const TextWidth visible = word - blank;
        if (visible > 0 && used > 0 && used + visible > room) {
            ++lines;
            used = 0;
        }
        if (visible > room) {
            // Broken inside the word, letter by letter; at least a letter a line.
            for (std::size_t i = start; i < at - (endsInBlank ? 1 : 0); ++i) {
                const TextWidth letter = letterWidth(paragraph[i], Fonts::File);
                if (used > 0 && used + letter > room) {
                    ++lines;
                    used = 0;
                }
                used += letter;
            }
        } else {
            used += visible;
        }
        used += blank;
    }
    return lines;
}

}  // namespace

int wrappedLineCount(TextView text, double columnWidth) {
    const TextWidth room = lineRoom(columnWidth);
    long long lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find(u'\n', start);
        const TextView paragraph =
            text.substr(start, feed == TextView::npos ? TextView::npos : feed - start);
        lines += paragraphLines(paragraph, room);
        if (feed == TextView::npos) break;
        start = feed + 1;
    }
    // Far more lines than any row can show are as many as it can.
    return static_cast<int>(std::min<long long>(lines, 1 << 20));
}

double wrappedRowHeight(int lines, double fontSize) {
    return std::min(kLargestRowHeight, std::ceil(lines * fontSize * kLineHeightPerPoint));
}

}  // namespace verdaxo
