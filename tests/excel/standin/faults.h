#pragma once
// The faults and settings a test asks the stand-in for, from its environment (the
// process that starts the stand-in passes it on):
//   VERDAXO_STANDIN_FAULT      busy | busy-briefly | ignore | ignore-briefly | busy-spells
//                              | die | hang | exception | exception-bare
//   VERDAXO_STANDIN_FAULT_ROW  the fault strikes at the first write of cells reaching this row
//   VERDAXO_STANDIN_DUMP       where "die" and "hang" leave the dump before they strike
//   VERDAXO_STANDIN_ACTIVATE_ROW  at the first write reaching this row the user adds a
//                              workbook of their own, which becomes the active one
//   VERDAXO_STANDIN_PLOT_SELECTION  set: a chart added starts with a series of the
//                              selected cells, as Excel may plot the selection
//   VERDAXO_STANDIN_NO_PRINTER  set: there is no printer: the paper size and
//                              PrintCommunication are refused with an error of Excel's
//   VERDAXO_STANDIN_BUSY_AT_START  "reject:MS" or "ignore:MS" ("forever" for MS): from
//                              its start the stand-in is busy that long, as an Excel
//                              still loading or with a cell being edited
//   VERDAXO_STANDIN_SHEETS_IN_NEW_WORKBOOK  the user's SheetsInNewWorkbook (1 unless set)
//   VERDAXO_STANDIN_SLOW_START  MS: started by COM, it takes that long to register
//   VERDAXO_STANDIN_SLOW_AUTOFIT  MS: each Rows.AutoFit takes that long per 1,000 rows
//                              of its range (at least one MS), and is counted
//   VERDAXO_STANDIN_R1C1       set: references are read in R1C1 style, so a series
//                              given an A1-style text is refused
// busy: every later call is rejected as the server rejects calls while a cell is
// edited (busy-briefly: for 1.5 s); ignore, ignore-briefly: the same, but the call
// raises VBA_E_IGNORE, as Excel does while the user is in a cell; busy-spells: the
// first three calls to a chart each start a busy spell of 1.5 s, all in one step;
// die: the process ends on the spot; hang: the call does not return within 10 s,
// then the process ends; exception: that one write fails with a description
// (exception-bare: without one).

#include "tests/excel/standin/model.h"

namespace verdaxo::standin {

void readFaults();
bool newChartsPlotTheSelection();
bool noPrinter();
int sheetsInNewWorkbook();
int slowStartMilliseconds();
bool readsR1C1();
// Waits as a slow AutoFit over `rows` rows, and counts it.
void autoFitted(long long rows);
// Takes the stand-in's class and active object out of the system's tables
// (main.cpp), as an ending process must.
void withdrawRegistrations();
// Called before cells of `sheet` in `box` are written.
void beforeCellsWritten(const Box& box);
// Called before every call to a chart.
void beforeChartCall();
// Whether calls are being refused now (for the calls that cannot raise an error).
bool refusingCalls();

}  // namespace verdaxo::standin
