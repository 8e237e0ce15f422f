#pragma once
// The running process as the rest of the program needs to know it.

namespace verdaxo {

// The process's id, e.g. for names of temporary files of its own.
long processId();

enum class StandardStream { Output, Error };
// Whether the stream goes to a terminal (where a progress line is shown, and where a
// workbook is never written).
bool isTerminal(StandardStream stream);

}  // namespace verdaxo
