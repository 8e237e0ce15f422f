#pragma once
// The file name under which a run's workbook is saved: the heading, the date and time
// of the run and ".xlsx", e.g. "9А класс 2026-12-20 14-05.xlsx". The name never
// replaces an existing file, never makes a hidden file and fits the file system.

#include <ctime>
#include <functional>
#include <string>

#include "core/text.h"

namespace verdaxo {

// Used when the heading gives no usable name (empty, only dots or blanks, or holding
// "{", which the sheet does not write either).
inline constexpr char16_t kDefaultWorkbookStem[] = u"Сводка";

// A file name's limit on the usual file systems.
inline constexpr std::size_t kMaxWorkbookNameBytes = 255;

// `stamp` is the run's date and time as "yyyy-MM-dd HH-mm". `taken` tells whether a
// name (UTF-8 bytes) is already used in the target folder; " (2)", " (3)"... are
// added until a free one is found. Characters that cannot stand in a file name (those
// the system refuses, platform/file_system.h: "/", on Windows also \ : * ? " < > |;
// NUL, control characters) become "_"; leading dots and outer blanks are dropped. The
// name always ends in ".xlsx", so no trailing dot or blank, which Windows would drop,
// ever ends it.
std::string workbookFileName(const Text& heading, const std::string& stamp,
                             const std::function<bool(const std::string&)>& taken);

// `when` in local time as "yyyy-MM-dd HH-mm".
std::string workbookStamp(std::time_t when);

// The full path of a new workbook in `folder` (file-system bytes): its name as above,
// taken when anything (a dangling symbolic link too) has it already.
std::string newWorkbookPath(const std::string& folder, const Text& heading,
                            const std::string& stamp);

}  // namespace verdaxo
