#include "run/error_text.h"

#include "core/text.h"

namespace verdaxo {
namespace {

// The code of the last character: the tail from its lead byte on, decoded.
char32_t lastCharacter(std::string_view utf8) {
    std::size_t start = utf8.size() - 1;
    while (start > 0 && utf8.size() - start < 4 &&
           (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) {
        --start;
    }
    const Text decoded = fromUtf8(utf8.substr(start));
    // A valid tail decodes to one character (two units above the BMP: a high code
    // either way); a broken one ends in U+FFFD.
    return decoded.empty() ? U'\uFFFD' : decoded.back();
}

}  // namespace

std::string errorDialogText(std::string_view utf8Message) {
    std::string text(utf8Message);
    if (!text.empty() && lastCharacter(text) > U'.') text += '.';
    return text;
}

}  // namespace verdaxo
