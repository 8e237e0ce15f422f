#pragma once
// One pass over the entries of a folder, shared by the file list and the folder list:
// the names a caller wants, each with what it is, symbolic links followed. Every
// failure of the system is an IoError, so that no caller can overlook one.

#include <functional>
#include <string>
#include <string_view>

#include "platform/folder_listing.h"
#include "run/io_error.h"

namespace verdaxo {

// Calls `found` for every entry whose name `wanted` accepts ("." and ".." are never
// offered). Throws IoError when the folder cannot be opened or read.
void walkFolder(const std::string& folder, const std::function<bool(std::string_view)>& wanted,
                const std::function<void(std::string_view name, EntryKind kind)>& found);

}  // namespace verdaxo
