#pragma once
// Opening a saved workbook in the desktop's program for it, honestly: the opener
// (xdg-open) is started and its verdict, the exit status, awaited for a few seconds
// while the window keeps answering. An opener still busy after that counts as having
// opened the file (it is starting the program, which may take long); it is reaped
// once it ends, while the event loop runs.

#include <QString>

namespace verdaxo {

inline constexpr int kOpenerPatienceMs = 5000;

// Empty when the file was opened; otherwise why not, in Russian (without a full stop).
// `opener` is the program asked, given the path as its only argument.
QString openWithDesktop(const QString& path, const QString& opener = QStringLiteral("xdg-open"),
                        int patienceMs = kOpenerPatienceMs);

}  // namespace verdaxo
