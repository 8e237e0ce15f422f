#pragma once
// The live office: the summary filled while the user watches, in a new, visible
// document of an office program that is left open, modified and unsaved. Two offices
// serve as one: LibreOffice Calc (office/calc, through the plugin below) and, on
// Windows, Excel (office/excel, makeExcelOffice(), built into the program). Which one a
// run gets is run/run_target.h's choice; both fill their sheets through the same engine
// (office/live/live_sheet.h).
//
// LibreOffice Calc lives in a plugin (the only part of the program linked against the
// office's libraries), so that the program starts and works where LibreOffice is
// missing. The plugin is "verdaxo-calc.so" in the folder
// "../<library folder>/verdaxo/plugins" seen from the running program's own folder: the
// installed lib folder beside bin/, and the same layout in the build tree (the fronts
// are one folder deep there).
//
// Calc's connection: over the UNO pipe "verdaxo-<user id>" (private to the user). When
// nothing answers it, the office's launcher is started detached with --accept for
// that pipe; an office the user already runs takes the request over, so the summary
// lands in the office the user has open. The connection is made on first use, kept,
// reused by later runs, made anew when it has died, and released at the end without
// asking the office to quit (Excel's connection: office/excel/excel_office.h).

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "office/office.h"

namespace verdaxo {

// LibreOffice Calc's options.
struct LiveOfficeOptions {
    // A UNO connection description as the office's --accept takes it
    // ("pipe,name=NAME", "socket,host=HOST,port=PORT"): only that office is used,
    // none is started. Empty: attach or start over the private pipe.
    std::string connection;
    // The pipe name for attach-or-start; empty: "verdaxo-<user id>".
    std::string privatePipe;
    // The office's launcher; empty: "soffice" in the office's program folder.
    std::string launcher;
    // Added to the launcher's command line (a private profile, --headless, ...).
    std::vector<std::string> launcherArguments;
    // How long a started office may take to answer, and one call at most.
    std::chrono::milliseconds startBound{std::chrono::seconds(60)};
    std::chrono::milliseconds callBound{std::chrono::seconds(15)};
    // Written cells are held back and sent a block at a time, each block reaching the
    // office about this long after the last at the latest (so the sheet visibly grows),
    // or when this many rows wait: a block the office places well within the interval,
    // each row sized to its text (office/live/live_sheet.h).
    std::chrono::milliseconds sendInterval{100};
    std::size_t maxHeldRows = 500;
    // Called about every tenth of a second while a started office is awaited, on the
    // caller's thread (a window redraws itself meanwhile); empty: nothing.
    std::function<void()> whileWaiting;
};

class LiveOffice : public OfficeApplication {
  public:
    // Sends every cell still held back to the document. A failure already reported
    // for the workbook is not raised again. Throws Failure.
    virtual void finishWorkbook() = 0;
};

struct LiveOfficeSetup {
    // The plugin file; empty: the location described above.
    std::string pluginPath;
    LiveOfficeOptions options;
};

struct LiveOfficeLoad {
    std::unique_ptr<LiveOffice> office;  // nothing when the plugin or the office is missing
    std::string whyNot;                  // then: why, in Russian (UTF-8)
};

// Loads the plugin (once per process; it stays loaded) and makes a live office.
// Nothing is connected yet: that is the first show(). A loaded plugin makes the
// process ignore SIGPIPE (unless it handles it itself): a connection to an office
// that went away fails the call instead of ending the program.
LiveOfficeLoad loadLiveOffice(const LiveOfficeSetup& setup = {});

// The plugin's location as described above (file-system bytes).
std::string defaultLiveOfficePlugin();

}  // namespace verdaxo
