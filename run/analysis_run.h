#pragma once
// The analysis run: prompt, sheet, one row per selected file in list order, footer,
// the statistics sheet of those rows (only for a run that got that far),
// close. It catches no failure: the first one ends the run, the open file is closed
// on the way out, and everything already written stays in the workbook.
//
// A selected entry's path is the folder text, "/" and the entry text, joined without
// any test ("//name" at the root); an entry that is itself an absolute path (the
// command line passes such entries) is taken as the path.
//
// Rows are a signed 16-bit counter from 5: at most kMaxResultFiles files fit, and a
// selected file beyond them fails with a Failure before anything is written for it.

#include <string>

#include "results/text.h"
#include "summary/summary_sheet.h"

namespace verdaxo {

inline constexpr int kFirstDataRow = 5;
// Rows 5 to 32766, so that the footer's row (32767) still fits the counter.
inline constexpr int kMaxResultFiles = 32762;

// What the run sees of the window (or of the command line standing in for it).
// Folder and entry texts are file-system bytes: names need not be valid UTF-8.
class RunWindow {
  public:
    virtual ~RunWindow() = default;
    // The heading typed by the user; empty when the prompt is cancelled.
    virtual Text promptTitle() = 0;
    // The current folder: "/" at the root, otherwise without a trailing separator.
    virtual std::string folderText() const = 0;
    virtual int itemCount() const = 0;
    virtual std::string itemText(int index) const = 0;
    virtual bool itemSelected(int index) const = 0;
    // The last step of a successful run.
    virtual void closeWindow() = 0;
    // Progress: called after each processed file (processed so far, selected in all).
    virtual void fileProcessed(int /*processed*/, int /*selectedInAll*/) {}
    // Called with the full path just before a selected file is opened.
    virtual void fileStarted(const std::string& /*path*/) {}
};

void runAnalysis(RunWindow& window, SummarySheet& sheet);

// The path the run opens for an entry of the folder.
std::string resultFilePath(const std::string& folderText, const std::string& entryText);

}  // namespace verdaxo
