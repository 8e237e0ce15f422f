#include "office/typed_input.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "office/cell_text.h"

namespace verdaxo {
namespace {

// What a cell keeps of a typed number.
constexpr std::size_t kSignificantDigits = 15;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The number a text reads as, or nothing.
std::optional<double> readNumber(TextView text) {
    const auto first = text.find_first_not_of(u' ');
    if (first == TextView::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(u' ') - first + 1);

    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // Rebuilt in ASCII with "." for the parser; every character is checked on the way.
    std::string ascii;
    ascii.reserve(text.size());
    std::size_t digitsBefore = 0;
    std::size_t digitsAfter = 0;
    std::size_t significant = 0;  // digits counted from the first non-zero one
    bool separator = false;
    for (const char16_t c : text) {
        if (isDigit(c)) {
            ++(separator ? digitsAfter : digitsBefore);
            if (significant > 0 || c != u'0') ++significant;
            ascii.push_back(significant > kSignificantDigits ? '0' : static_cast<char>(c));
        } else if ((c == u',' || c == u'.') && !separator) {
            separator = true;
            ascii.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (digitsBefore == 0 || (separator && digitsAfter == 0)) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (end != ascii.data() + ascii.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Out of range one way or the other: with a non-zero whole part it is too large.
        if (ascii.find_first_not_of('0') < digitsBefore) return std::nullopt;
        value = 0;
    } else if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (std::fabs(value) < std::numeric_limits<double>::min()) return 0.0;  // no minus zero
    return negative ? -value : value;
}

// Whether a literal escape ends at text[at] (at most one can: its inside is hex).
bool endsLiteralEscape(TextView text, std::size_t at) {
    for (std::size_t length = 4; length <= 7 && length <= at + 1; ++length) {
        if (literalEscapeAt(text, at + 1 - length) == length) return true;
    }
    return false;
}

}  // namespace

CellInput typedInput(TextView text) {
    CellInput input;
    if (text.empty()) return input;
    if (const auto number = readNumber(text)) {
        input.kind = CellInput::Kind::Number;
        input.number = *number;
    } else {
        input.kind = CellInput::Kind::Text;
        input.text = fitCellText(text);
    }
    return input;
}

Text fitCellText(TextView text) {
    if (text.empty()) return Text();
    constexpr std::size_t kEscapeCost = 6;
    // The room each leading part takes, its literal escapes counted as the file stores them.
    std::size_t room = 0;
    std::size_t keep = 0;  // the longest leading part that fits with "…" after it
    for (std::size_t i = 0; i < text.size(); ++i) {
        room += 1 + (endsLiteralEscape(text, i) ? kEscapeCost : 0);
        if (room > kCellTextLimit) break;
        if (room < kCellTextLimit) keep = i + 1;
        if (i + 1 == text.size()) return Text(text);
    }
    if (keep > 0 && isSurrogatePairAt(text, keep - 1)) --keep;
    Text shortened(text.substr(0, keep));
    shortened.push_back(u'…');
    return shortened;
}

Text shownNumber(double number) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    Text shown;
    if (error != std::errc()) return shown;
    for (const char* c = buffer; c != end; ++c) shown.push_back(*c == '.' ? u',' : char16_t(*c));
    return shown;
}

}  // namespace verdaxo
