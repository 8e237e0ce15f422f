#pragma once
// The live office in Excel (Windows): the summary filled while the user watches, in a
// new workbook of the user's Excel, left open, visible and unsaved. Excel is driven
// by late-bound automation (IDispatch by member name, a few members by their fixed
// dispatch ids): no type library or header of the product is needed.
//
// Connection: the running Excel (the active object of its class), otherwise a new one
// started as a local server. Made on first use, kept, reused by later runs, made anew
// when Excel went away or stopped answering, and released at the end without asking
// Excel to quit. Every call runs on a thread of its own (an apartment of its own),
// bounded by the watchdog; a call Excel rejects as busy is tried again for about
// 30 s. An Excel the program started comes forward, so that the user sees where the
// summary goes when the running Excel was not found (an Excel that has not yet
// registered itself, or one that runs as administrator, is not).
//
// A run that fails leaves a trace of its last calls to Excel (members, the kinds of
// their arguments, statuses and Excel's error texts; no cell's value) in a file
// which the failure's message names, for the user to send back.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "office/live/live_office.h"

namespace verdaxo {

struct ExcelOptions {
    // How long a started Excel may take to answer, and one call at most, not counting
    // the time Excel spends saying it is busy.
    std::chrono::milliseconds startBound{std::chrono::seconds(60)};
    std::chrono::milliseconds callBound{std::chrono::seconds(15)};
    // How long a call is tried again while Excel is busy.
    std::chrono::milliseconds busyWindow{std::chrono::seconds(30)};
    // Held cells reach Excel about this long after the last block at the latest, or go
    // when this many rows wait: a block small enough to reach Excel well within the
    // interval (office/live/live_sheet.h).
    std::chrono::milliseconds sendInterval{100};
    std::size_t maxHeldRows = 200;
    // Called about every tenth of a second while Excel is awaited (starting, busy or
    // slow), on the caller's thread (a window redraws itself meanwhile); empty: nothing.
    std::function<void()> whileWaiting;
    // The folder of the trace a failed run leaves (UTF-8); empty: "Verdaxo" in the
    // user's local application data.
    std::string traceFolder;
};

// Nothing is connected yet: that is the first show().
std::unique_ptr<LiveOffice> makeExcelOffice(const ExcelOptions& options = {});

// Whether Excel's application class is registered on this machine (for the user or
// the machine): without it there is no Excel to fill.
bool excelInstalled();

}  // namespace verdaxo
