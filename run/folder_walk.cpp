/*
 * Lists a folder and turns a listing error, returned as a value, into a thrown IoError worded by
 * whether opening or reading failed.
 */
#include "run/folder_walk.h"

#include "platform/folder_listing.h"

namespace verdaxo {

void walkFolder(const std::string& folder, const std::function<bool(std::string_view)>& wanted,
                const std::function<void(std::string_view name, EntryKind kind)>& found) {
    const ListingFailure failure = listFolder(folder, wanted, found);
    if (!failure.error) return;
    throw folderIoError(failure.error.code(), folder, failure.whileReading);
}

}  // namespace verdaxo
