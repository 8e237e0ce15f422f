#pragma once
// Text re-encoded the way an editor saves it again, written apart from the reader's own
// decoding so that tests of the reader do not check it against itself: Windows-1251 to
// characters, well-formed UTF-8 to characters, and characters to UTF-8 or UTF-16 of either
// byte order, each with or without a byte-order mark.

#include <stdexcept>
#include <string>
#include <string_view>

namespace verdaxo::test {

enum class SavedAs { windows1251, utf8, utf8WithMark, utf16le, utf16be };

inline std::u32string fromWindows1251(std::string_view bytes) {
    // 0x80 to 0xBF as the code page's chart shows them (0x98 is undefined); from 0xC0 on,
    // А to я in order.
    static constexpr std::u32string_view kUpperHalf =
        U"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\uFFFD™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї";
    static_assert(kUpperHalf.size() == 0x40);
    std::u32string text;
    for (const char signedByte : bytes) {
        const auto byte = static_cast<unsigned char>(signedByte);
        if (byte < 0x80) {
            text.push_back(byte);
        } else if (byte < 0xC0) {
            text.push_back(kUpperHalf[byte - 0x80]);
        } else {
            text.push_back(U'А' + (byte - 0xC0));
        }
    }
    return text;
}

inline std::u32string fromWellFormedUtf8(std::string_view bytes) {
    std::u32string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            character = (character << 6) | (static_cast<unsigned char>(bytes.at(at + i)) & 0x3F);
        }
        text.push_back(character);
        at += length;
    }
    return text;
}

inline std::string utf8Bytes(std::u32string_view text) {
    std::string bytes;
    for (const char32_t c : text) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            bytes +=
                {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            bytes +=
                {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                 static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
    }
    return bytes;
}

// Without a mark; the units in the byte order asked for.
inline std::string utf16Bytes(std::u32string_view text, bool bigEndian) {
    std::string bytes;
    const auto unit = [&bytes, bigEndian](char32_t value) {
        const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (const char32_t c : text) {
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

// A Windows-1251 result file as it is once saved again in `form`, with the form's mark.
inline std::string savedAgain(std::string_view windows1251Bytes, SavedAs form) {
    const std::u32string text = fromWindows1251(windows1251Bytes);
    switch (form) {
        case SavedAs::windows1251:
            return std::string(windows1251Bytes);
        case SavedAs::utf8:
            return utf8Bytes(text);
        case SavedAs::utf8WithMark:
            return "\xEF\xBB\xBF" + utf8Bytes(text);
        case SavedAs::utf16le:
            return "\xFF\xFE" + utf16Bytes(text, false);
        case SavedAs::utf16be:
            return "\xFE\xFF" + utf16Bytes(text, true);
    }
    throw std::invalid_argument("no such form");
}

inline const char* formName(SavedAs form) {
    switch (form) {
        case SavedAs::windows1251:
            return "Windows1251";
        case SavedAs::utf8:
            return "Utf8";
        case SavedAs::utf8WithMark:
            return "Utf8WithMark";
        case SavedAs::utf16le:
            return "Utf16LeWithMark";
        case SavedAs::utf16be:
            return "Utf16BeWithMark";
    }
    return "?";
}

}  // namespace verdaxo::test
