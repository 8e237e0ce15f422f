#pragma once
// The entry point that the live office plugin exports and the loader looks up. Both
// sides are built together by the same compiler, so C++ types may cross.

#include <string>

#include "office/live/live_office.h"

namespace verdaxo {

// Raised whenever the entry point's signature or the types it passes change.
inline constexpr int kLiveOfficePluginVersion = 2;

// Returns the plugin's kLiveOfficePluginVersion.
using LiveOfficePluginVersion = int (*)();
// Returns a new live office, or nullptr with the reason in `whyNot`.
using CreateLiveOffice = LiveOffice* (*)(const LiveOfficeOptions& options, std::string& whyNot);

inline constexpr char kLiveOfficeVersionSymbol[] = "verdaxo_live_office_version";
inline constexpr char kCreateLiveOfficeSymbol[] = "verdaxo_create_live_office";

}  // namespace verdaxo
