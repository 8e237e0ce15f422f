#pragma once
// The trace a failed run into Excel leaves for the user to send back: the failure's
// message and the last calls to Excel (automation/call_log.h: members, the kinds of
// their arguments, statuses and Excel's own error texts; no cell's value), in
// "excel-trace.txt" of a folder of the program's own, replaced by every failure.

#include <string>
#include <vector>

namespace verdaxo {

// Writes the trace into `folder` (UTF-8; empty: "Verdaxo" in the user's local
// application data, made when missing). Returns the file's path as the user's system
// names it (UTF-8), or nothing when there is no call to tell of or the file could
// not be written: the failure is reported without it.
std::string writeExcelTrace(const std::string& folder, const std::string& message,
                            const std::vector<std::string>& calls);

// The failure's message with a word on the trace at `path` (none when `path` is empty).
std::string withTraceNote(std::string message, const std::string& path);

}  // namespace verdaxo
