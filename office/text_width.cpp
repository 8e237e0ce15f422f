#include "office/text_width.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace verdaxo {
namespace {

// Hundredths of a digit width of each printable ASCII letter and each letter of the
// basic Cyrillic block, in one set of fonts.
struct LetterWidths {
    std::array<std::uint8_t, 0x7F - 0x20> ascii;
    std::array<std::uint8_t, 0x460 - 0x400> cyrillic;
};

// The widest of the standard font's stand-in for files (metrically the font the
// format names) and LibreOffice's standard sans, each regular and bold, as LibreOffice
// measures them.
constexpr LetterWidths kWidest = {
    {
        50,  65,  87,  100, 100, 160, 140, 46,  62,  62,  99,  106, 51,  61,  53,  85,   // ' '-'/'
        100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 60,  60,  106, 106, 106, 110,  // '0'-'?'
        183, 130, 130, 130, 130, 120, 110, 140, 130, 53,  100, 130, 110, 173, 130, 140,  // '@'-'O'
        120, 140, 130, 120, 110, 130, 120, 179, 120, 120, 110, 65,  85,  65,  106, 100,  // 'P'-'_'
        60,  100, 110, 100, 110, 100, 63,  110, 110, 50,  51,  100, 50,  161, 110, 110,  // '`'-'o'
        110, 110, 71,  100, 69,  110, 100, 147, 100, 100, 90,  70,  94,  70,  106,       // 'p'-'~'
    },
    {
        120, 121, 160, 102, 130, 120, 53,  53,  100, 197, 192, 158, 112, 130, 115, 130,  // Ѐ-Џ
        130, 130, 130, 102, 133, 120, 167, 113, 130, 130, 112, 127, 173, 130, 140, 130,  // А-П
        120, 130, 110, 115, 154, 120, 134, 127, 181, 184, 157, 177, 130, 130, 186, 130,  // Р-Я
        100, 112, 111, 75,  115, 100, 146, 90,  111, 111, 98,  115, 141, 109, 110, 109,  // а-п
        110, 100, 89,  100, 158, 100, 111, 105, 151, 156, 132, 154, 111, 100, 154, 105,  // р-я
        100, 100, 110, 75,  100, 100, 50,  51,  51,  175, 163, 110, 98,  111, 100, 109,  // ѐ-џ
    }};
// The file's standard font alone, regular and bold.
constexpr LetterWidths kFile = {
    {
        45,  65,  87,  99,  100, 144, 140, 46,  62,  62,  99, 99,  51, 61,  53,  85,   // ' '-'/'
        100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 55, 55,  99, 99,  99,  92,   // '0'-'?'
        178, 120, 111, 106, 125, 97,  91,  126, 125, 53,  66, 108, 84, 173, 130, 134,  // '@'-'O'
        105, 136, 112, 94,  98,  129, 117, 179, 109, 103, 95, 65,  85, 65,  99,  99,   // 'P'-'_'
        60,  98,  106, 84,  106, 100, 63,  94,  106, 49,  51, 95,  49, 161, 106, 107,  // '`'-'o'
        106, 106, 71,  79,  69,  106, 94,  147, 91,  94,  79, 68,  94, 68,  99,        // 'p'-'~'
    },
    {
        97,  97,  126, 86,  108, 94,  53,  53,  66,  177, 177, 125, 112, 129, 108, 124,  // Ѐ-Џ
        120, 110, 111, 86,  133, 97,  165, 96,  129, 129, 112, 125, 173, 125, 134, 125,  // А-П
        105, 106, 98,  108, 143, 109, 130, 113, 177, 183, 127, 158, 110, 109, 181, 114,  // Р-Я
        98,  106, 98,  70,  115, 100, 146, 85,  110, 110, 98,  104, 141, 108, 107, 106,  // а-п
        106, 84,  77,  94,  134, 91,  111, 97,  151, 156, 111, 141, 98,  88,  149, 99,   // р-я
        100, 100, 110, 70,  88,  79,  49,  49,  51,  154, 157, 108, 98,  110, 94,  106,  // ѐ-џ
    }};
// Every letter of the widest fonts at least as wide as in the file's.
constexpr bool neverNarrower(const LetterWidths& wide, const LetterWidths& narrow) {
    for (std::size_t i = 0; i < wide.ascii.size(); ++i) {
        if (wide.ascii[i] < narrow.ascii[i]) return false;
    }
    for (std::size_t i = 0; i < wide.cyrillic.size(); ++i) {
        if (wide.cyrillic[i] < narrow.cyrillic[i]) return false;
    }
    return true;
}
static_assert(neverNarrower(kWidest, kFile), "the widest fonts hold the file's font");

// Any other letter: a little wider than most, and twice that for the wide letters of
// East Asian scripts and for pictographs (a surrogate pair).
constexpr TextWidth kOtherLetter = 120;
constexpr TextWidth kWideLetter = 200;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }
bool breaksAfter(char16_t c) { return c == u' ' || c == u'\t' || c == u'-'; }

bool isWide(char16_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60);
}

// The width of one line (no line feed in it), blanks at its end left out.
TextWidth lineWidth(TextView line, Fonts fonts) {
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    TextWidth width = 0;
    for (const char16_t c : line) width += letterWidth(c, fonts);
    return width;
}

}  // namespace

TextWidth letterWidth(char16_t c, Fonts fonts) {
    const LetterWidths& widths = fonts == Fonts::File ? kFile : kWidest;
    if (c >= 0x20 && c < 0x7F) return widths.ascii[c - 0x20];
    if (c >= 0x400 && c < 0x460) return widths.cyrillic[c - 0x400];
    switch (c) {
        case u'\u00A0':
            return 50;
        case u'\u2013':  // en dash
            return 100;
        case u'\u2014':  // em dash
        case u'\u2026':  // ellipsis
            return 180;
        case u'\u00AB':
        case u'\u00BB':
            return 107;
        default:
            break;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return 0;  // the second half of a pair
    if ((c >= 0xD800 && c <= 0xDBFF) || isWide(c)) return kWideLetter;
    return kOtherLetter;
}

TextWidth textWidth(TextView text, Fonts fonts) {
    TextWidth widest = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find(u'\n', start);
        widest = std::max(
            widest,
            lineWidth(text.substr(start, feed == TextView::npos ? TextView::npos : feed - start),
                      fonts));
        if (feed == TextView::npos) return widest;
        start = feed + 1;
    }
}

TextWidth widestWordWidth(TextView text, Fonts fonts) {
    TextWidth widest = 0;
    TextWidth word = 0;
    for (const char16_t c : text) {
        if (c == u'\n' || isBlank(c)) {
            word = 0;
            continue;
        }
        word += letterWidth(c, fonts);
        widest = std::max(widest, word);
        if (breaksAfter(c)) word = 0;
    }
    return widest;
}

int columnWidthFor(TextWidth width) {
    const TextWidth needed = std::max<TextWidth>(0, width) + kCellPadding;
    return static_cast<int>(
        std::min<TextWidth>((needed + kDigitWidth - 1) / kDigitWidth, kWidestColumn));
}

TextWidth lineRoom(double columnWidth) {
    return std::max<TextWidth>(0, std::llround(columnWidth * kDigitWidth) - kCellPadding);
}

}  // namespace verdaxo
