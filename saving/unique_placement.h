#pragma once
// Putting a finished file in place under a name that is free, without ever replacing a
// file that exists, even one created a moment earlier by another program (how the
// system is asked: platform/file_system.h); a taken name gives way to the next " (N)".
// The folder is synced afterwards, so the new name survives a power cut.

#include <functional>
#include <string>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace verdaxo {

// The n-th name to try for `name` (n from 1): the name itself, then "stem (2).ext",
// "stem (3).ext"...; a stem that already ends in " (k)" counts on from k. The stem is
// shortened, by whole UTF-8 characters, so that the name fits 255 bytes.
std::string numberedName(const std::string& name, int n);

// The name of a partial workbook that stands beside `name`: "stem (неполная).ext",
// shortened to leave room for a number.
std::string partialName(const std::string& name);

// How a free name is taken; the first that the file system supports is used. Tests
// ask for one in particular.
using PlacementMethod = NoReplaceMethod;

struct Placement {
    std::string path;   // where the file now is; empty when it was not moved
    SystemError error;  // the failure (also a failed folder sync)
};

// Moves the file `from` into `folder` ("" for the working folder) under the first free
// name of candidate(1), candidate(2)... (at most 10000 tries), then syncs the folder.
Placement placeWithoutReplacing(const std::string& from, const std::string& folder,
                                const std::function<std::string(int)>& candidate,
                                PlacementMethod method = PlacementMethod::Best);

}  // namespace verdaxo
