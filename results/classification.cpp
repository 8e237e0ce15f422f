#include "results/classification.h"

#include "results/extraction.h"

namespace verdaxo {
namespace {

// Case pairs of the Windows-1251 letters only; anything else keeps its case.
char16_t toUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;                 // а..я
    if (c >= 0x0451 && c <= 0x045F && c != 0x045D) return c - 0x50;  // ё ђ ѓ є ѕ і ї ј љ њ ћ ќ ў џ
    if (c == 0x0491) return 0x0490;                                  // ґ
    return c;
}

char16_t toLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 0x20;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;                 // А..Я
    if (c >= 0x0401 && c <= 0x040F && c != 0x040D) return c + 0x50;  // Ё Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ў Џ
    if (c == 0x0490) return 0x0491;                                  // Ґ
    return c;
}

// The comparison keeps only the low eight bits of each percentage (256 counts as 0).
template <std::size_t N>
std::size_t winningLine(const std::array<TextView, N>& lines) {
    std::array<std::uint8_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = static_cast<std::uint8_t>(textToInteger(percentText(lines[i])));
    }
    return static_cast<std::size_t>(indexOfLargest(values)) - 1;
}

}  // namespace

Text normaliseName(TextView line) {
    Text name(line);
    for (std::size_t i = 0; i < name.size(); ++i) {
        name[i] = i == 0 ? toUpper(name[i]) : toLower(name[i]);
    }
    return name;
}

Text temperamentCode(TextView firstScore, TextView secondScore) {
    const std::int32_t extraversion = textToInteger(firstScore);
    if (extraversion >= 11 && extraversion <= 13) {
        return u"А";  // the second score is not looked at, not even converted
    }
    const bool unstable = textToInteger(secondScore) > 12;
    if (extraversion <= 10) {
        return unstable ? u"М" : u"Ф";
    }
    return unstable ? u"Х" : u"С";
}

int indexOfLargest(std::span<const std::uint8_t> values) {
    int answer = 1;
    std::uint8_t largest = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] > largest) {
            largest = values[i];
            answer = static_cast<int>(i) + 1;
        }
    }
    return answer;
}

Text personalityCode(const std::array<TextView, 3>& lines) {
    const TextView winner = lines[winningLine(lines)];
    const std::size_t dash = winner.find(u'-');
    if (dash == TextView::npos || dash == 0) {
        return Text(winner.substr(0, 3));
    }
    Text code(winner.substr(0, 1));
    code += winner.substr(dash, 2);
    return code;
}

Text orientationCode(const std::array<TextView, 4>& lines) {
    return Text(lines[winningLine(lines)].substr(0, 1));
}

Text recommendedFieldsText(TextView markerLine, const std::array<TextView, 6>& lines) {
    // The tail: past the first letter of the marker word, then past the first space.
    TextView tail = markerLine;
    const std::size_t marker = tail.find(u"направлени");
    if (marker != TextView::npos) {
        tail.remove_prefix(marker + 1);
    }
    const std::size_t space = tail.find(u' ');
    if (space != TextView::npos) {
        tail.remove_prefix(space + 1);
    }

    Text text(tail);
    bool complete = text.find(u'.') != Text::npos;
    for (std::size_t i = 0; i < lines.size() && !complete; ++i) {
        const std::size_t stop = lines[i].find(u'.');
        complete = stop != TextView::npos;
        text += complete ? lines[i].substr(0, stop + 1) : lines[i];
    }
    // The last character is in the usual case the full stop. Without any full stop the
    // text has no end within the lines read, so it is kept as it stands.
    if (complete && text.size() > 1) {
        text.pop_back();
    }
    return text;
}

}  // namespace verdaxo
