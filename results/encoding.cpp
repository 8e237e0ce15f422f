#include "results/encoding.h"

#include <string>

#include "core/text.h"

namespace verdaxo {
namespace {

// Whether `tail`, shorter than a whole sequence, is how one begins: completed with the
// smallest second byte of any range and the smallest continuation bytes after it.
bool beginsASequence(std::string_view tail) {
    for (const char second : {'\x80', '\x90', '\xA0'}) {
        std::string completed(tail);
        if (completed.size() == 1) completed += second;
        completed.resize(4, '\x80');
        const Utf8Sequence sequence = utf8SequenceAt(completed, 0);
        if (sequence.wellFormed && sequence.length > tail.size()) return true;
    }
    return false;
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
                   beginsASequence(bytes.substr(at));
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
