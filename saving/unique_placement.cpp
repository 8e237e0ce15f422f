/*
 * Builds names for a finished file and moves the file under the first one that is free. The caller
 * passes a function from a try's number to a name, and placeWithoutReplacing() goes on to the next
 * number only when the name is found taken. To stay within 255 bytes, both name makers cut the
 * stem and leave the extension whole.
 */
#include "saving/unique_placement.h"

#include <algorithm>

#include "platform/file_system.h"

namespace verdaxo {
namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr int kMaxTries = 10000;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops whole UTF-8 characters from the end until `stem` fits `bytes`.
std::string shortened(std::string stem, std::size_t bytes) {
    while (stem.size() > bytes) {
        while (!stem.empty() && isContinuationByte(stem.back())) stem.pop_back();
        if (!stem.empty()) stem.pop_back();  // the lead byte, or a one-byte character
    }
    return stem;
}

// " (k)" at the end of `stem`: k, or 0 when there is none.
int trailingNumber(const std::string& stem, std::size_t& start) {
    if (stem.size() < 4 || stem.back() != ')') return 0;
    std::size_t open = stem.rfind(" (");
    if (open == std::string::npos || open + 3 > stem.size() - 1) return 0;
    int number = 0;
    for (std::size_t i = open + 2; i + 1 < stem.size(); ++i) {
        // Giving up above 100000 keeps the multiplication below far from overflow.
        if (stem[i] < '0' || stem[i] > '9' || number > 100000) return 0;
        number = number * 10 + (stem[i] - '0');
    }
    // "a (1)" and "a (02)" are not counted on: their brackets stay part of the stem.
    if (number < 2 || stem[open + 2] == '0') return 0;
    start = open;
    return number;
}

}  // namespace

std::string numberedName(const std::string& name, int n) {
    const std::size_t dot = name.rfind('.');
    // A dot in first place starts no extension: ".xlsx" is all stem.
    const bool hasExtension = dot != std::string::npos && dot != 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    std::string suffix;
    if (n > 1) {
        std::size_t start = 0;
        const int counted = trailingNumber(stem, start);
        if (counted > 0) stem.resize(start);
        // For "a (3).xlsx" and n = 2 the stem becomes "a" and the number 3 + 2 - 1 = 4, giving "a
        // (4).xlsx".
        suffix = " (" + std::to_string(counted > 0 ? counted + n - 1 : n) + ")";
    }
    const std::size_t room =
        kMaxNameBytes - std::min(kMaxNameBytes, suffix.size() + extension.size());
    if (stem.size() + suffix.size() + extension.size() > kMaxNameBytes)
        stem = shortened(stem, room);
    return stem + suffix + extension;
}

std::string partialName(const std::string& name) {
    static const std::string marker = " (неполная)";
    // Room for the number that numberedName() may add later.
    constexpr std::size_t kNumberRoom = 8;
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    // With ".xlsx" this is 19 + 5 + 8 = 32 bytes, which leaves 223 for the stem; the number of the
    // last try, " (10000)", takes just those 8 bytes.
    const std::size_t fixed = marker.size() + extension.size() + kNumberRoom;
    if (stem.size() + fixed > kMaxNameBytes)
        stem = shortened(stem, kMaxNameBytes - std::min(kMaxNameBytes, fixed));
    return stem + marker + extension;
}

Placement placeWithoutReplacing(const std::string& from, const std::string& folder,
                                const std::function<std::string(int)>& candidate,
                                PlacementMethod method) {
    Placement placement;
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::string to = joinPath(folder, candidate(n));
        SystemError error;
        switch (moveWithoutReplacing(from, to, method, error)) {
            case MoveOutcome::Placed:
                // The path is set before the sync, so a failed sync gives both a path and an
                // error: the file has moved all the same.
                placement.path = to;
                placement.error = syncFolder(folder);
                return placement;
            case MoveOutcome::Taken:
                continue;
            case MoveOutcome::Failed:
                placement.error = error;
                return placement;
        }
    }
    placement.error = systemError(SystemCondition::NameTaken);
    return placement;
}

}  // namespace verdaxo
