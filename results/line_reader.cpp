#include "results/line_reader.h"

#include <cstring>

namespace verdaxo {
namespace {

// Big enough that a whole ordinary result file is one read.
constexpr std::size_t kChunkSize = 64 * 1024;

const char* findByte(const char* from, const char* to, char byte) {
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(to - from)));
}

}  // namespace

LineReader::LineReader(std::string_view bytes)
    : position_(bytes.data()), end_(bytes.data() + bytes.size()) {}

LineReader::LineReader(ByteSource& source)
    : source_(&source), buffer_(std::make_unique_for_overwrite<char[]>(kChunkSize)) {}

bool LineReader::refill() {
    if (source_ == nullptr) {
        return false;
    }
    const std::size_t count = source_->read(buffer_.get(), kChunkSize);
    if (count == 0) {
        source_ = nullptr;  // the end stays the end: the source is not asked again
        return false;
    }
    position_ = buffer_.get();
    end_ = position_ + count;
    return true;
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

std::string_view LineReader::withoutCarriageReturns(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
    }
    if (raw.empty() || findByte(raw.data(), raw.data() + raw.size(), '\r') == nullptr) {
        return raw;
    }
    cleaned_.clear();
    for (const char byte : raw) {
        if (byte != '\r') {
            cleaned_.push_back(byte);
        }
    }
    return cleaned_;
}

}  // namespace verdaxo
