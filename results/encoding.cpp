#include "results/encoding.h"

#include "results/text.h"

namespace verdaxo {
namespace {

// The bytes a UTF-8 lead byte announces, its own included; 0 for a byte that leads nothing.
std::size_t announcedLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

bool validUtf8WithMultiByte(std::string_view bytes, bool wholeFile) {
    bool multiByte = false;
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Sequence sequence = utf8SequenceAt(bytes, at);
        if (!sequence.wellFormed) {
            // A sequence cut short by the end of the look-ahead: the rest may follow.
            return !wholeFile && at + sequence.length == bytes.size() &&
                   announcedLength(static_cast<unsigned char>(bytes[at])) > sequence.length;
        }
        multiByte = true;
        at += sequence.length;
    }
    return multiByte;
}

}  // namespace

EncodingChoice chooseEncoding(std::string_view firstBytes, bool wholeFile) {
    if (firstBytes.starts_with("\xEF\xBB\xBF")) return {ResultEncoding::utf8, 3};
    if (firstBytes.starts_with("\xFF\xFE")) return {ResultEncoding::utf16le, 2};
    if (firstBytes.starts_with("\xFE\xFF")) return {ResultEncoding::utf16be, 2};
    if (validUtf8WithMultiByte(firstBytes, wholeFile)) return {ResultEncoding::utf8, 0};
    return {ResultEncoding::windows1251, 0};
}

}  // namespace verdaxo
