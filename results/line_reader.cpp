#include "results/line_reader.h"

#include <cstring>

#include "core/text.h"
#include "results/encoding.h"

namespace verdaxo {
namespace {

// The first chunk is the encoding's look-ahead; big enough that a whole ordinary result
// file is one chunk.
constexpr std::size_t kChunkSize = kEncodingLookAhead;

const char* findByte(const char* from, const char* to, char byte) {
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(to - from)));
}

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

LineReader::LineReader(std::string_view bytes) {
    const std::string_view firstBytes = bytes.substr(0, kChunkSize);
    start(firstBytes, bytes.size() < kChunkSize);
    if (utf16_) {
        unconverted_ = bytes.substr(firstBytes.size());
    } else {
        end_ = bytes.data() + bytes.size();  // the rest needs no chunks
    }
}

LineReader::LineReader(ByteSource& source)
    : source_(&source), buffer_(std::make_unique_for_overwrite<char[]>(kChunkSize)) {
    std::size_t filled = 0;
    bool ended = false;
    try {
        while (filled < kChunkSize) {
            const std::size_t count = source.read(buffer_.get() + filled, kChunkSize - filled);
            if (count == 0) {
                ended = true;
                break;
            }
            filled += count;
        }
    } catch (...) {
        heldFailure_ = std::current_exception();
    }
    if (ended) source_ = nullptr;  // the end stays the end: the source is not asked again
    start(std::string_view(buffer_.get(), filled), ended);
}

void LineReader::start(std::string_view firstBytes, bool wholeFile) {
    const EncodingChoice choice = chooseEncoding(firstBytes, wholeFile);
    firstBytes.remove_prefix(choice.markLength);
    utf8_ = choice.encoding != ResultEncoding::windows1251;
    if (isUtf16(choice.encoding)) {
        utf16_.emplace(choice.encoding == ResultEncoding::utf16be);
        utf16_->append(firstBytes, converted_);
        if (wholeFile) {
            convertedAll_ = true;
            utf16_->finish();
        }
        // A fault among the first bytes breaks the file before its first line.
        if (utf16_->broken()) utf16_->throwFault();
        firstBytes = converted_;
    }
    position_ = firstBytes.data();
    end_ = position_ + firstBytes.size();
}

std::size_t LineReader::readSource(char* buffer, std::size_t capacity) {
    if (heldFailure_) std::rethrow_exception(heldFailure_);
    return source_->read(buffer, capacity);
}

bool LineReader::refill() {
    if (utf16_) return refillConverted();
    if (source_ == nullptr) {
        return false;
    }
    const std::size_t count = readSource(buffer_.get(), kChunkSize);
    if (count == 0) {
        source_ = nullptr;
        return false;
    }
    position_ = buffer_.get();
    end_ = position_ + count;
    return true;
}

bool LineReader::refillConverted() {
    for (;;) {
        // The text before a fault is all read: the fault is next.
        if (utf16_->broken()) utf16_->throwFault();
        if (convertedAll_) return false;
        std::string_view raw;
        if (!unconverted_.empty()) {
            raw = unconverted_.substr(0, kChunkSize);
            unconverted_.remove_prefix(raw.size());
        } else if (source_ != nullptr) {
            raw = std::string_view(buffer_.get(), readSource(buffer_.get(), kChunkSize));
            if (raw.empty()) source_ = nullptr;
        }
        converted_.clear();
        if (raw.empty()) {
            convertedAll_ = true;
            utf16_->finish();
        } else {
            utf16_->append(raw, converted_);
        }
        if (!converted_.empty()) {
            position_ = converted_.data();
            end_ = position_ + converted_.size();
            return true;
        }
    }
}

bool LineReader::next(std::string_view& line) {
    if (position_ == end_ && !refill()) {
        line = {};
        return false;
    }
    if (const char* feed = findByte(position_, end_, '\n')) {
        const std::string_view raw(position_, static_cast<std::size_t>(feed - position_));
        position_ = feed + 1;
        line = withoutCarriageReturns(raw);
        return true;
    }
    longLine_.assign(position_, end_);
    position_ = end_;
    while (refill()) {
        if (const char* feed = findByte(position_, end_, '\n')) {
            longLine_.append(position_, feed);
            position_ = feed + 1;
            break;
        }
        longLine_.append(position_, end_);
        position_ = end_;
    }
    line = withoutCarriageReturns(longLine_);
    return true;
}

bool LineReader::skip() {
    if (position_ == end_ && !refill()) {
        return false;
    }
    do {
        if (const char* feed = findByte(position_, end_, '\n')) {
            position_ = feed + 1;
            return true;
        }
        position_ = end_;
    } while (refill());
    return true;
}

bool LineReader::find(std::string_view marker, std::string_view* markerLine) {
    while (position_ != end_ || refill()) {
        const char* const limit = pieceEnd();
        const char* const feed = findByte(position_, limit, '\n');
        if (feed == nullptr) {
            if (findInLongLine(marker, markerLine)) return true;
            continue;
        }
        const std::string_view line = withoutCarriageReturns(
            std::string_view(position_, static_cast<std::size_t>(feed - position_)));
        position_ = feed + 1;
        if (line.find(marker) != std::string_view::npos) {
            if (markerLine != nullptr) *markerLine = line;
            return true;
        }
    }
    return false;
}

const char* LineReader::pieceEnd() const {
    return static_cast<std::size_t>(end_ - position_) > kChunkSize ? position_ + kChunkSize : end_;
}

// Each piece is searched together with the window kept of the bytes before it. Cleaned
// on its own, a piece holds the same marker matches as the whole line cleaned: a match
// begins on a byte that no UTF-8 sequence continues, and a carriage return that breaks a
// sequence breaks a match across it either way.
bool LineReader::findInLongLine(std::string_view marker, std::string_view* markerLine) {
    window_.clear();
    bool found = false;
    for (;;) {
        const char* const limit = pieceEnd();
        const char* const feed = findByte(position_, limit, '\n');
        const std::string_view piece(position_,
                                     static_cast<std::size_t>((feed ? feed : limit) - position_));
        position_ = feed ? feed + 1 : limit;
        if (found) {
            markerLine_.append(piece);
        } else {
            scanned_.assign(window_).append(piece);
            if (withoutCarriageReturns(scanned_).find(marker) != std::string_view::npos) {
                if (markerLine == nullptr) {
                    if (feed == nullptr) skip();  // the rest of the marker line
                    return true;
                }
                found = true;
                markerLine_.assign(scanned_);
            } else {
                keepWindow(scanned_, marker.size() - 1);
            }
        }
        if (feed != nullptr || (position_ == end_ && !refill())) break;
    }
    if (found) *markerLine = withoutCarriageReturns(markerLine_);
    return found;
}

// The end of `scanned` that holds its last `bytes` bytes other than carriage returns,
// with each run of returns in it as one: a return counts for a match only by the byte
// after it.
void LineReader::keepWindow(std::string_view scanned, std::size_t bytes) {
    std::size_t start = scanned.size();
    while (start > 0 && scanned[start - 1] == '\r') --start;
    for (std::size_t kept = 0; start > 0 && kept < bytes; --start) {
        if (scanned[start - 1] != '\r') ++kept;
    }
    window_.clear();
    for (const char byte : scanned.substr(start)) {
        if (byte != '\r' || window_.empty() || window_.back() != '\r') window_.push_back(byte);
    }
}

std::string_view LineReader::withoutCarriageReturns(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
    }
    const char* const end = raw.data() + raw.size();
    const char* carriageReturn = raw.empty() ? nullptr : findByte(raw.data(), end, '\r');
    if (carriageReturn == nullptr) {
        return raw;
    }
    cleaned_.clear();
    bool splitsASequence = false;
    for (; carriageReturn != nullptr; carriageReturn = findByte(carriageReturn + 1, end, '\r')) {
        splitsASequence = splitsASequence || (utf8_ && carriageReturn + 1 < end &&
                                              isContinuationByte(carriageReturn[1]));
    }
    if (splitsASequence) {
        // Malformed UTF-8 around a carriage return: the return ends the sequence before
        // it, as when the line is decoded first and the return dropped then.
        Text text = fromUtf8(raw);
        std::erase(text, u'\r');
        cleaned_ = toUtf8(text);
        return cleaned_;
    }
    for (const char byte : raw) {
        if (byte != '\r') {
            cleaned_.push_back(byte);
        }
    }
    return cleaned_;
}

}  // namespace verdaxo
