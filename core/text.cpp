/*
 * Converts between UTF-16, UTF-8 and Windows-1251, replacing what has no counterpart: with U+FFFD,
 * or with "?" when the target is Windows-1251. One 256-entry table serves both directions of the
 * code page, indexed to decode and searched to encode. UTF-8 decoding relies on utf8SequenceAt,
 * which judges one sequence and tells the caller how far to advance. The append functions add to
 * the caller's string, and the functions that return a string are built on them or on the
 * single-character forms.
 */
#include "core/text.h"

#include <array>

namespace verdaxo {
namespace {

// Windows-1251 to Unicode; the one undefined byte (0x98) maps to U+FFFD.
// clang-format off
constexpr std::array<char16_t, 256> kWindows1251 = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

constexpr char16_t kReplacement = 0xFFFD;

// Does not check its argument, so the caller must pass a character of at most U+10FFFF that is no
// surrogate.
void appendUtf16(char32_t c, Text& out) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // The offset leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, which gives 0xD83D
        // and 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

// The lead byte's high bits tell the length and each later byte carries six bits: U+0416 gives
// 0xD0 0x96.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char16_t decodeWindows1251(unsigned char byte) { return kWindows1251[byte]; }

void appendWindows1251(std::string_view bytes, Text& out) {
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    // Taken only after the resize, which may move the buffer. Each byte yields exactly one unit,
    // so the loop fills the new space exactly.
    char16_t* target = out.data() + start;
    for (const char byte : bytes) {
        *target++ = kWindows1251[static_cast<unsigned char>(byte)];
    }
}

Text decodeWindows1251(std::string_view bytes) {
    Text text;
    appendWindows1251(bytes, text);
    return text;
}

char encodeWindows1251(char16_t character) {
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    // The range is contiguous in both encodings, so an offset is enough: U+0416 gives 0xC6.
    if (character >= 0x0410 && character <= 0x044F) {  // А..я, the bulk of any text
        return static_cast<char>(0xC0 + (character - 0x0410));
    }
    // The table holds U+FFFD at 0x98, so without this test the search would return that byte
    // instead of "?".
    if (character != kReplacement) {
        // Bytes from 0xC0 up are covered by the range above, which leaves 64 entries to search;
        // U+2116 is found at 0xB9.
        for (int byte = 0x80; byte < 0xC0; ++byte) {
            if (kWindows1251[byte] == character) {
                return static_cast<char>(byte);
            }
        }
    }
    return '?';
}

std::string encodeWindows1251(TextView text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t character : text) {
        bytes.push_back(encodeWindows1251(character));
    }
    return bytes;
}

std::string toUtf8(TextView text) {
    std::string out;
    // Two bytes a unit suits Cyrillic; a unit that needs three only makes the string grow.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isSurrogatePairAt(text, i)) {
            // For 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200 = U+1F600.
            const char32_t c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            appendUtf8(c, out);
            // Steps over the low half, which would otherwise be seen alone and add a U+FFFD.
            ++i;
        } else if (isSurrogate(unit)) {
            appendUtf8(kReplacement, out);
        } else {
            appendUtf8(unit, out);
        }
    }
    return out;
}

Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t c = 0;
    // The smallest character that needs this many bytes. It exposes overlong forms: 0xC0 0xAF
    // decodes to 0x2F, below 0x80, and is refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        return {lead, 1, true};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte with no lead, or 0xF8 and above. The length of 1 keeps the caller
        // moving.
        return {kReplacement, 1, false};
    }
    // Stops at the first byte that is no continuation, leaving it to start the next sequence: in
    // 0xE2 0x82 0x41 two bytes are taken and the "A" survives.
    std::size_t taken = 1;
    while (taken < length && at + taken < bytes.size() &&
           (static_cast<unsigned char>(bytes[at + taken]) & 0xC0) == 0x80) {
        c = (c << 6) | (static_cast<unsigned char>(bytes[at + taken]) & 0x3F);
        ++taken;
    }
    // Surrogates are refused even when the bytes are complete: 0xED 0xA0 0x80 decodes to 0xD800
    // and becomes one malformed sequence of three bytes.
    if (taken < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {kReplacement, taken, false};
    }
    return {c, length, true};
}

void appendFromUtf8(std::string_view utf8, Text& out) {
    // Enough for any input, as no sequence gives more units than it has bytes: four bytes make at
    // most two units.
    out.reserve(out.size() + utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // A shortcut for ASCII with the same result as utf8SequenceAt would give.
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        const Utf8Sequence sequence = utf8SequenceAt(utf8, i);
        if (sequence.wellFormed) {
            appendUtf16(sequence.character, out);
        } else {
            out.push_back(kReplacement);
        }
        // The length is at least 1 even for a malformed sequence, so the loop ends.
        i += sequence.length;
    }
}

Text fromUtf8(std::string_view utf8) {
    Text out;
    appendFromUtf8(utf8, out);
    return out;
}

}  // namespace verdaxo
