#pragma once
// One run of the analysis into an .xlsx workbook, as both fronts use it: the run,
// then, whether it succeeded or failed, the workbook saved with everything written
// so far. Nothing escapes as an exception: every failure becomes a dialog text.

#include <optional>
#include <string>

#include "office/live/live_office.h"
#include "office/xlsx/xlsx_file_office.h"
#include "run/analysis_run.h"

namespace verdaxo {

struct RunOutcome {
    // The run reached its end and its workbook was saved.
    bool succeeded = false;
    // Where the workbook went; empty when the run failed before adding one, or the
    // save failed. After a failed run it is never an existing file: the partial
    // workbook then has a name of its own when the target was taken.
    std::optional<std::string> savedPath;
    // The run's failure in dialog form (UTF-8); empty when the run reached its end.
    std::string errorText;
    // The save's failure in dialog form (UTF-8); empty when saving went well.
    std::string saveErrorText;
    // A live run stopped by a file: its document, which says that it is incomplete,
    // stays open in the office with everything written.
    bool partialLeftOpen = false;
};

RunOutcome runAndSave(RunSelection& selection, XlsxFileOffice& office);

// One run into the live office, as runAndSave: then everything still held back is
// sent to the document (whether the run succeeded or not), and its failure, if any
// other than the run's own, is the save's. Nothing is ever saved: savedPath stays
// empty and the document stays open.
RunOutcome runLive(RunSelection& selection, LiveOffice& office);

}  // namespace verdaxo
