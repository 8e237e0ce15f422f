#include "tests/excel/standin/faults.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/excel/standin/automation_object.h"
#include "tests/excel/standin_events.h"

namespace verdaxo::standin {
namespace {

using Clock = std::chrono::steady_clock;

// The error Excel raises for a call while the user is in a cell (VBA_E_IGNORE).
constexpr HRESULT kCallIgnored = static_cast<HRESULT>(0x800AC472);

struct Plan {
    std::string fault;
    int row = 0;
    int activateRow = 0;
    bool plotSelection = false;
    bool noPrinter = false;
    int sheetsInNewWorkbook = 1;
    int slowStart = 0;
    int slowAutoFit = 0;
    bool r1c1 = false;
    std::wstring dump;
    bool struck = false;
    bool activated = false;
    // Refusing calls: for good, or until then; by rejecting them or by VBA_E_IGNORE.
    bool busyForever = false;
    Clock::time_point busyUntil;
    bool busyIgnores = false;
    int spellsLeft = 0;
    int chartCalls = 0;
};

Plan& plan() {
    static Plan thePlan;
    return thePlan;
}

std::wstring environment(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
    if (length == 0 || length >= 1024) return {};
    return std::wstring(value, length);
}

void beBusy(Plan& p, bool ignoring, std::chrono::milliseconds spell) {
    p.busyIgnores = ignoring;
    p.busyUntil = Clock::now() + spell;
}

[[noreturn]] void refuse(const Plan& p) {
    if (p.busyIgnores) throw CallError(DISP_E_EXCEPTION, kCallIgnored);
    throw CallError(RPC_E_CALL_REJECTED);
}

}  // namespace

void readFaults() {
    Plan& p = plan();
    const std::wstring fault = environment(L"VERDAXO_STANDIN_FAULT");
    p.fault = std::string(fault.begin(), fault.end());
    p.row = _wtoi(environment(L"VERDAXO_STANDIN_FAULT_ROW").c_str());
    p.activateRow = _wtoi(environment(L"VERDAXO_STANDIN_ACTIVATE_ROW").c_str());
    p.dump = environment(L"VERDAXO_STANDIN_DUMP");
    p.plotSelection = !environment(L"VERDAXO_STANDIN_PLOT_SELECTION").empty();
    p.noPrinter = !environment(L"VERDAXO_STANDIN_NO_PRINTER").empty();
    const std::wstring sheets = environment(L"VERDAXO_STANDIN_SHEETS_IN_NEW_WORKBOOK");
    if (!sheets.empty()) p.sheetsInNewWorkbook = _wtoi(sheets.c_str());
    p.slowStart = _wtoi(environment(L"VERDAXO_STANDIN_SLOW_START").c_str());
    p.slowAutoFit = _wtoi(environment(L"VERDAXO_STANDIN_SLOW_AUTOFIT").c_str());
    p.r1c1 = !environment(L"VERDAXO_STANDIN_R1C1").empty();
    if (p.fault == "busy-spells") p.spellsLeft = 3;
    const std::wstring atStart = environment(L"VERDAXO_STANDIN_BUSY_AT_START");
    const std::size_t colon = atStart.find(L':');
    if (colon != std::wstring::npos) {
        const bool ignoring = atStart.substr(0, colon) == L"ignore";
        const std::wstring spell = atStart.substr(colon + 1);
        beBusy(p, ignoring, std::chrono::milliseconds(_wtoi(spell.c_str())));
        p.busyForever = spell == L"forever";
    }
}

bool newChartsPlotTheSelection() { return plan().plotSelection; }
bool noPrinter() { return plan().noPrinter; }
int sheetsInNewWorkbook() { return plan().sheetsInNewWorkbook; }
int slowStartMilliseconds() { return plan().slowStart; }
bool readsR1C1() { return plan().r1c1; }

void autoFitted(long long rows) {
    Model& m = model();
    ++m.autoFits;
    const int each = plan().slowAutoFit;
    if (each <= 0) return;
    const long long wait = std::max<long long>(each, each * rows / 1000);
    ::Sleep(static_cast<DWORD>(std::min<long long>(wait, 60000)));
}

bool refusingCalls() {
    const Plan& p = plan();
    return p.busyForever || Clock::now() < p.busyUntil;
}

void beforeEachCall() {
    if (refusingCalls()) refuse(plan());
}

void beforeChartCall() {
    Plan& p = plan();
    // A spell strikes every other call that comes through, so that the call it
    // rejected, tried again, goes through: one spell for each of three calls.
    if (p.spellsLeft <= 0 || ++p.chartCalls % 2 == 0) return;
    --p.spellsLeft;
    beBusy(p, false, std::chrono::milliseconds(1500));
    refuse(p);
}

void beforeCellsWritten(const Box& box) {
    Plan& p = plan();
    // When cells arrive: the benchmark reads the longest wait between two writes.
    Model& m = model();
    const auto now = Clock::now();
    if (m.writes > 0) {
        const double gap = std::chrono::duration<double, std::milli>(now - m.lastWrite).count();
        if (gap > m.longestGap) m.longestGap = gap;
    } else {
        m.firstWrite = now;
    }
    m.lastWrite = now;
    ++m.writes;
    if (p.activateRow > 0 && !p.activated && box.lastRow >= p.activateRow) {
        p.activated = true;
        model().addWorkbook();
    }
    if (p.fault.empty() || p.struck || p.row <= 0 || box.lastRow < p.row) return;
    p.struck = true;
    if (p.fault == "die") {
        if (!p.dump.empty()) writeDump(p.dump);
        // Windows forgets the registrations of a process that died; Wine keeps them
        // and would hand the dead one to the next client: they go first.
        withdrawRegistrations();
        ::TerminateProcess(::GetCurrentProcess(), 3);
    } else if (p.fault == "hang") {
        if (!p.dump.empty()) writeDump(p.dump);
        // Long past the caller's watchdog, then gone as above: when the test has seen the
        // caller give up and lets it go (awaitStandIn), or after ten seconds.
        const HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, test::kReleaseHungStandIn);
        ::WaitForSingleObject(release, 10000);
        withdrawRegistrations();
        ::TerminateProcess(::GetCurrentProcess(), 4);
    } else if (p.fault == "busy" || p.fault == "ignore") {
        p.busyForever = true;
        p.busyIgnores = p.fault == "ignore";
        refuse(p);
    } else if (p.fault == "busy-briefly" || p.fault == "ignore-briefly") {
        beBusy(p, p.fault == "ignore-briefly", std::chrono::milliseconds(1500));
        refuse(p);
    } else if (p.fault == "exception") {
        throw CallError(DISP_E_EXCEPTION, static_cast<HRESULT>(0x800A03EC),
                        L"Лист защищён: изменять его ячейки нельзя");
    } else if (p.fault == "exception-bare") {
        throw CallError(DISP_E_EXCEPTION, static_cast<HRESULT>(0x800A03EC));
    }
}

}  // namespace verdaxo::standin
