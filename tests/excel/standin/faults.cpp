#include "tests/excel/standin/faults.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/excel/standin/automation_object.h"
#include "tests/excel/standin_events.h"

namespace verdaxo::standin {
namespace {

struct Plan {
    std::string fault;
    int row = 0;
    int activateRow = 0;
    bool plotSelection = false;
    bool noPrinter = false;
    std::wstring dump;
    bool struck = false;
    bool activated = false;
    bool busyForever = false;
    std::chrono::steady_clock::time_point busyUntil;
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
}

bool newChartsPlotTheSelection() { return plan().plotSelection; }
bool noPrinter() { return plan().noPrinter; }

void beforeEachCall() {
    const Plan& p = plan();
    if (p.busyForever || std::chrono::steady_clock::now() < p.busyUntil) {
        throw CallError(RPC_E_CALL_REJECTED);
    }
}

void beforeCellsWritten(const Box& box) {
    Plan& p = plan();
    // When cells arrive: the benchmark reads the longest wait between two writes.
    Model& m = model();
    const auto now = std::chrono::steady_clock::now();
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
    } else if (p.fault == "busy") {
        p.busyForever = true;
        throw CallError(RPC_E_CALL_REJECTED);
    } else if (p.fault == "busy-briefly") {
        p.busyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        throw CallError(RPC_E_CALL_REJECTED);
    } else if (p.fault == "exception") {
        throw CallError(DISP_E_EXCEPTION, static_cast<HRESULT>(0x800A03EC),
                        L"Лист защищён: изменять его ячейки нельзя");
    } else if (p.fault == "exception-bare") {
        throw CallError(DISP_E_EXCEPTION, static_cast<HRESULT>(0x800A03EC));
    }
}

}  // namespace verdaxo::standin
