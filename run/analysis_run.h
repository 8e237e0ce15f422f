#pragma once
// The analysis run: prompt, sheet, one row per selected file in list order, footer,
// close. It catches no failure: the first one ends the run, the open file is closed
// on the way out, and everything already written stays in the workbook.

#include <string>

#include "results/text.h"
#include "summary/summary_sheet.h"

namespace verdaxo {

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
};

void runAnalysis(RunWindow& window, SummarySheet& sheet);

}  // namespace verdaxo
