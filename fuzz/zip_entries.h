#pragma once
// Reads the entries of a small zip archive held in memory, for the fuzz targets that
// look inside the workbooks they write. Bounded and checked: every offset and size is
// tested against the archive before use, an entry's inflated size must match its
// header and its CRC-32, and nothing larger than kMaxEntrySize is inflated. Only
// stored and deflated entries of a single-disk archive without zip64 are read; that is
// all an .xlsx writer of ours produces. A malformed archive is a std::runtime_error.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace verdaxo::fuzz {

inline constexpr std::size_t kMaxEntrySize = 64u << 20;

// Every entry of the archive by name, inflated.
std::map<std::string, std::string> readZipEntries(std::string_view archive);

}  // namespace verdaxo::fuzz
