#include "fuzz/zip_entries.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace verdaxo::fuzz {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

[[noreturn]] void malformed(const std::string& what) {
    throw std::runtime_error("malformed zip: " + what);
}

// Little-endian fields at checked offsets.
class Bytes {
  public:
    explicit Bytes(std::string_view data) : data_(data) {}

    std::string_view span(std::size_t at, std::size_t size) const {
        if (at > data_.size() || size > data_.size() - at) malformed("field beyond the end");
        return data_.substr(at, size);
    }
    std::uint16_t u16(std::size_t at) const {
        const std::string_view b = span(at, 2);
        return static_cast<std::uint16_t>(byte(b, 0) | byte(b, 1) << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::string_view b = span(at, 4);
        return byte(b, 0) | byte(b, 1) << 8 | byte(b, 2) << 16 | byte(b, 3) << 24;
    }
    std::size_t size() const { return data_.size(); }

  private:
    static std::uint32_t byte(std::string_view b, std::size_t i) {
        return static_cast<unsigned char>(b[i]);
    }
    std::string_view data_;
};

std::size_t findEnd(const Bytes& bytes) {
    if (bytes.size() < kEndSize) malformed("too short");
    // The end record sits last, followed only by a comment of at most 65,535 bytes.
    const std::size_t last = bytes.size() - kEndSize;
    const std::size_t first = last > 0xFFFF ? last - 0xFFFF : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (bytes.u32(at) == kEndSignature && at + kEndSize + bytes.u16(at + 20) == bytes.size()) {
            return at;
        }
    }
    malformed("no end of central directory");
}

std::string inflateRaw(std::string_view compressed, std::size_t expectedSize) {
    std::string out(expectedSize, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) malformed("inflateInit2 failed");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    // One spare byte: an entry that inflates to more than its header says is caught.
    std::string spare(1, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_FINISH);
    if ((status == Z_OK || status == Z_BUF_ERROR) && stream.avail_out == 0) {
        stream.next_out = reinterpret_cast<Bytef*>(spare.data());
        stream.avail_out = 1;
        status = inflate(&stream, Z_FINISH);
    }
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END) malformed("deflate stream broken or incomplete");
    if (produced != expectedSize) malformed("inflated size differs from the header");
    return out;
}

}  // namespace

std::map<std::string, std::string> readZipEntries(std::string_view archive) {
    const Bytes bytes(archive);
    const std::size_t end = findEnd(bytes);
    if (bytes.u16(end + 4) != 0 || bytes.u16(end + 6) != 0) malformed("multi-disk archive");
    const std::size_t count = bytes.u16(end + 10);
    if (bytes.u16(end + 8) != count) malformed("entry counts differ");
    const std::size_t directorySize = bytes.u32(end + 12);
    const std::size_t directoryStart = bytes.u32(end + 16);
    if (directoryStart > end || directorySize != end - directoryStart) {
        malformed("central directory out of place");
    }

    std::map<std::string, std::string> entries;
    std::size_t at = directoryStart;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes.u32(at) != kCentralSignature) malformed("bad central header");
        const std::uint16_t flags = bytes.u16(at + 8);
        const std::uint16_t method = bytes.u16(at + 10);
        const std::uint32_t crc = bytes.u32(at + 16);
        const std::size_t compressedSize = bytes.u32(at + 20);
        const std::size_t size = bytes.u32(at + 24);
        const std::size_t nameLength = bytes.u16(at + 28);
        const std::size_t extraLength = bytes.u16(at + 30);
        const std::size_t commentLength = bytes.u16(at + 32);
        const std::size_t localStart = bytes.u32(at + 42);
        const std::string name(bytes.span(at + kCentralSize, nameLength));
        at += kCentralSize + nameLength + extraLength + commentLength;
        if (at > end) malformed("central directory overruns");

        if (flags & 0x1) malformed("encrypted entry " + name);
        if (size > kMaxEntrySize) malformed("entry too large: " + name);
        if (localStart >= directoryStart || bytes.u32(localStart) != kLocalSignature) {
            malformed("bad local header for " + name);
        }
        if (bytes.span(localStart + kLocalSize, bytes.u16(localStart + 26)) != name) {
            malformed("local and central names differ for " + name);
        }
        const std::size_t dataStart =
            localStart + kLocalSize + bytes.u16(localStart + 26) + bytes.u16(localStart + 28);
        const std::string_view data = bytes.span(dataStart, compressedSize);
        if (dataStart + compressedSize > directoryStart) malformed("data overruns: " + name);

        std::string content;
        if (method == 0) {
            if (compressedSize != size) malformed("stored sizes differ: " + name);
            content = std::string(data);
        } else if (method == 8) {
            content = inflateRaw(data, size);
        } else {
            malformed("unknown compression method for " + name);
        }
        const uLong actualCrc = crc32(0L, reinterpret_cast<const Bytef*>(content.data()),
                                      static_cast<uInt>(content.size()));
        if (actualCrc != crc) malformed("CRC-32 mismatch: " + name);
        if (!entries.emplace(name, std::move(content)).second) malformed("duplicate " + name);
    }
    return entries;
}

}  // namespace verdaxo::fuzz
