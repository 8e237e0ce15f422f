#pragma once
// The analysis run: prompt, sheet, one row per selected file in list order, footer,
// the statistics sheet of those rows (only for a run that got that far), then the
// word that the run is finished. The first failure ends the run, the open file is
// closed on the way out, and everything already written stays in the workbook; a
// failure of a file (not of the office) first has the sheet say that it is incomplete
// (SummarySheet::noteIncomplete).
//
// A selected entry's path is the folder text, the system's separator ("/"; "\" on
// Windows, as platform/file_system.h's separatorAfter says) and the entry text, joined
// without any test ("//name" at the root, "C:\\name" on Windows), unless the selection
// knows its entries' paths otherwise (the command line's, whose entries may be paths of
// their own).
//
// Rows are a signed 16-bit counter from 5: at most kMaxResultFiles files fit, and a
// selected file beyond them fails with a Failure before anything is written for it.

#include <string>

#include "core/text.h"
#include "summary/summary_sheet.h"

namespace verdaxo {

// Rows 5 to 32766, so that the footer's row (32767) still fits the counter.
inline constexpr int kMaxResultFiles = 32762;

// The longest heading a run takes, in characters (UTF-16 units), as the prompt allows.
inline constexpr int kMaxRunTitleLength = 255;

// The line a sheet gets when a file stops the run (UTF-8): that the summary is
// incomplete, the file's entry text and its failure in dialog form.
std::string incompleteSummaryNote(const std::string& entryText, const std::string& message);

// The path of an entry of the folder: the folder text, the separator and the entry text.
std::string resultFilePath(const std::string& folderText, const std::string& entryText);

// What the run sees of the files to summarise, and whom it tells of its progress and
// of its end: the window's folder and file list, or the command line's arguments.
// Folder and entry texts are file-system bytes: names need not be valid UTF-8.
class RunSelection {
  public:
    virtual ~RunSelection() = default;
    // The heading typed by the user; empty when the prompt is cancelled.
    virtual Text promptTitle() = 0;
    // The current folder: "/" at the root, otherwise without a trailing separator.
    virtual std::string folderText() const = 0;
    virtual int itemCount() const = 0;
    virtual std::string itemText(int index) const = 0;
    virtual bool itemSelected(int index) const = 0;
    // The path of entry `index`, given the folder text as the run read it.
    virtual std::string itemPath(const std::string& folderText, int index) const {
        return resultFilePath(folderText, itemText(index));
    }
    // The last step of a run that reached its end (the window closes once its summary
    // is in front of the user; the command line notes it). Not called after a failure.
    virtual void runFinished() = 0;
    // Progress: called after each processed file (processed so far, selected in all).
    virtual void fileProcessed(int /*processed*/, int /*selectedInAll*/) {}
    // Called with the full path just before a selected file is opened.
    virtual void fileStarted(const std::string& /*path*/) {}
};

void runAnalysis(RunSelection& selection, SummarySheet& sheet);

}  // namespace verdaxo
