#include "office/xlsx/wrapped_lines.h"

#include <algorithm>
#include <cmath>

namespace verdaxo {
namespace {

// Letters per digit width of a line: a column of the standard font holds about one
// lower-case letter per digit width, a little more in most fonts (a 15-wide column
// shows 16 in DejaVu Sans, LibreOffice's stand-in for the standard font).
constexpr double kUsableShare = 1.0;
// One line of the standard 11-point font in a row: 15 points.
constexpr double kLineHeightPerPoint = 15.0 / 11.0;
constexpr double kLargestRowHeight = 409.0;

bool breaksAfter(char16_t c) { return c == u' ' || c == u'\t' || c == u'-'; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The lines of one paragraph (no line feed in it), filled greedily word by word.
long long paragraphLines(TextView paragraph, long long perLine) {
    long long lines = 1;
    long long used = 0;  // characters on the current line
    std::size_t at = 0;
    while (at < paragraph.size()) {
        // The next word with what follows it up to its break.
        long long word = 0;
        std::size_t end = at;
        while (end < paragraph.size()) {
            const char16_t c = paragraph[end++];
            if (!isLowSurrogate(c)) ++word;
            if (breaksAfter(c)) break;
        }
        // Blanks at the end of a line take no room of their own.
        const bool endsInBlank = paragraph[end - 1] == u' ' || paragraph[end - 1] == u'\t';
        const long long visible = endsInBlank ? word - 1 : word;
        if (visible > 0 && used > 0 && used + visible > perLine) {
            ++lines;
            used = 0;
        }
        if (visible > perLine) {  // broken inside the word
            lines += (visible - 1) / perLine;
            used = (visible - 1) % perLine + 1;
        } else {
            used += visible;
        }
        if (endsInBlank) used += 1;
        at = end;
    }
    return lines;
}

}  // namespace

int wrappedLineCount(TextView text, double columnWidth) {
    const auto perLine =
        std::max<long long>(1, static_cast<long long>(std::floor(columnWidth * kUsableShare)));
    long long lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find(u'\n', start);
        const TextView paragraph =
            text.substr(start, feed == TextView::npos ? TextView::npos : feed - start);
        lines += paragraphLines(paragraph, perLine);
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
