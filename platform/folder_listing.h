#pragma once
// One pass over the entries of a folder: the names a caller wants, each with what it
// is, symbolic links followed. Paths and names as platform/file_system.h takes them.

#include <functional>
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace verdaxo {

enum class EntryKind { PlainFile, Folder, Other };

struct ListingFailure {
    SystemError error;          // none when the folder was read to its end
    bool whileReading = false;  // false: the folder itself could not be opened
};

// Calls `found` for every entry whose name `wanted` accepts ("." and ".." are never
// offered); an entry whose kind cannot be found out is Other.
ListingFailure listFolder(const std::string& folder,
                          const std::function<bool(std::string_view)>& wanted,
                          const std::function<void(std::string_view name, EntryKind kind)>& found);

}  // namespace verdaxo
