#pragma once
// Where a front's runs put the summary, decided here for every front: a new document in
// the live office (filled while the user watches, left open and unsaved) or an .xlsx
// workbook saved with everything written, whether the run reached its end or not. A
// front says what it wants and keeps the target it gets for its whole life, so that the
// office connection made by the first run serves the later ones; it never sees which
// office class does the work.

#include <functional>
#include <memory>
#include <string>

#include "office/live/live_office.h"
#include "run/analysis_run.h"
#include "run/run_and_save.h"

namespace verdaxo {

class RunTarget {
  public:
    virtual ~RunTarget() = default;
    // One run into the target, then its workbook finished: saved (the .xlsx file) or
    // everything still held back sent to the document (the live office). Nothing
    // escapes as an exception: every failure is a dialog text of the outcome.
    virtual RunOutcome run(RunSelection& selection) = 0;
    // Whether the summary stays open in a live office document (nothing is saved).
    virtual bool isLive() const = 0;
};

enum class OfficeChoice {
    LiveElseFile,  // the live office where it can be had, else the .xlsx file, silently
    LiveOnly,      // the live office or nothing (the reason said)
    FileOnly,      // the .xlsx file
};

// Which program is the live office: the system's own (LibreOffice on Linux, Excel on
// Windows), or the one the user named.
enum class LiveProgram { OfTheSystem, LibreOffice, Excel };

// How an .xlsx workbook takes its place (saving/save_target.h tells the details).
enum class WorkbookSaving {
    ReplaceWhenComplete,  // a path the user named
    NewFile,              // a name chosen to be new: nothing is ever replaced
    StandardOutput,       // the finished file to standard output
};

struct TargetRequest {
    OfficeChoice office = OfficeChoice::FileOnly;
    LiveProgram liveProgram = LiveProgram::OfTheSystem;
    // The live office: its plugin and options (options.connection names the office to
    // use; empty: attach to or start the user's own).
    LiveOfficeSetup live;
    // The .xlsx file: the path of each run's workbook (file-system bytes), asked when
    // the run adds its workbook, and how it takes its place.
    std::function<std::string()> workbookPath;
    WorkbookSaving saving = WorkbookSaving::ReplaceWhenComplete;
};

struct TargetChoice {
    std::unique_ptr<RunTarget> target;  // nothing only when LiveOnly found no live office
    std::string whyNot;                 // then: why, in Russian (UTF-8)
};

// Loads the live office when it is asked for (nothing is connected yet: the run does
// that), else makes the .xlsx target.
TargetChoice chooseRunTarget(TargetRequest request);

}  // namespace verdaxo
