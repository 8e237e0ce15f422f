#include "run/workbook_name.h"

#include <array>

#include "platform/file_system.h"
#include "summary/heading_rule.h"

namespace verdaxo {
namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

// What the system refuses, and the control characters everywhere.
bool cannotStandInName(char16_t c) {
    return refusedInFileName(c) || c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

Text usableStem(const Text& heading) {
    if (!headingWritten(heading)) return kDefaultWorkbookStem;
    Text stem;
    stem.reserve(heading.size());
    for (char16_t c : heading) stem.push_back(cannotStandInName(c) ? u'_' : c);
    // Leading dots would hide the file; blanks around a name only confuse.
    std::size_t first = 0;
    while (first < stem.size() && (stem[first] == u'.' || isBlank(stem[first]))) ++first;
    std::size_t last = stem.size();
    while (last > first && isBlank(stem[last - 1])) --last;
    stem = stem.substr(first, last - first);
    return stem.empty() ? Text(kDefaultWorkbookStem) : stem;
}

// Drops the last character, a surrogate pair as a whole, and any blanks then left at
// the end.
void dropLastCharacter(Text& stem) {
    if (stem.empty()) return;
    const bool pairEnd = stem.size() >= 2 && isSurrogatePairAt(stem, stem.size() - 2);
    stem.resize(stem.size() - (pairEnd ? 2 : 1));
    while (!stem.empty() && isBlank(stem.back())) stem.pop_back();
}

std::string nameWith(Text stem, const std::string& tail) {
    std::string name = toUtf8(stem) + tail;
    while (name.size() > kMaxWorkbookNameBytes && !stem.empty()) {
        dropLastCharacter(stem);
        name = toUtf8(stem) + tail;
    }
    return name;
}

}  // namespace

std::string workbookFileName(const Text& heading, const std::string& stamp,
                             const std::function<bool(const std::string&)>& taken) {
    const Text stem = usableStem(heading);
    std::string name = nameWith(stem, " " + stamp + ".xlsx");
    for (int copy = 2; taken(name); ++copy) {
        name = nameWith(stem, " " + stamp + " (" + std::to_string(copy) + ").xlsx");
    }
    return name;
}

std::string workbookStamp(std::time_t when) {
    std::array<char, 32> stamp{};
    const std::tm* local = std::localtime(&when);
    if (local == nullptr || std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H-%M", local) == 0)
        return "0000-00-00 00-00";
    return stamp.data();
}

std::string newWorkbookPath(const std::string& folder, const Text& heading,
                            const std::string& stamp) {
    const std::string name = workbookFileName(heading, stamp, [&](const std::string& candidate) {
        return entryExists(joinPath(folder, candidate));
    });
    return joinPath(folder, name);
}

}  // namespace verdaxo
