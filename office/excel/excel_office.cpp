#include "office/excel/excel_office.h"

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <memory>

#include "core/failure.h"
#include "office/excel/automation/automation_failure.h"
#include "office/excel/excel_session.h"
#include "office/excel/excel_sheet.h"
#include "office/live/live_workbook.h"

namespace verdaxo {
namespace {

// One connection for the life of the object, a new workbook per addWorkbook(),
// further sheets added to it behind the first.
class ExcelOffice : public LiveOffice {
  public:
    explicit ExcelOffice(const ExcelOptions& options) : session_(options) {}
    // Lets Excel go; it keeps running with its workbooks.
    ~ExcelOffice() override = default;

    // Connects when there is no live connection, and shows Excel.
    void show() override {
        session_.connect();
        try {
            showApplication();
            return;
        } catch (const Failure&) {
            // An Excel that went away since the last run is found here: connect anew.
            if (session_.alive()) throw;
        }
        session_.connect();
        showApplication();
    }

    // Sends what the previous workbook still holds, then adds a new one, connecting
    // anew when Excel went away or stopped answering.
    OfficeSheet& addWorkbook() override {
        workbook_.letGo();
        if (!session_.alive()) {
            session_.connect();
            showApplication();
        }
        OfficeSheet& sheet = workbook_.start(std::make_unique<ExcelSheet>(session_));
        session_.settled();
        return sheet;
    }

    // Sends what the first sheet holds (the user sees it whole), then adds the sheet.
    OfficeSheet& addSheet(const Text& name) override {
        return workbook_.addBehind(
            [&](ExcelSheet& first) { return std::make_unique<ExcelSheet>(first, name); });
    }

    void finishWorkbook() override { workbook_.finish(); }

  private:
    void showApplication() {
        const bool started = session_.startedExcel();
        session_.run([started](automation::Dispatch& application) {
            application.put({L"Visible"}, automation::Variant::ofBool(true));
            // An Excel the program started quits when the program lets it go, workbook
            // and all, unless the user is in control of it: so the user is.
            application.put({L"UserControl"}, automation::Variant::ofBool(true));
            if (started) comeForward(application);
        });
    }

    // A started Excel may be a second one beside the user's own, which was not found
    // (not registered yet, or running as administrator): it comes forward, so that the
    // user sees where the summary goes. The program may: its window had the click.
    static void comeForward(automation::Dispatch& application) {
        long handle = 0;
        try {
            handle = static_cast<long>(application.get({L"Hwnd"}).asDouble());
        } catch (const automation::AutomationFailure& failure) {
            // An Excel too old to tell its window stays where it is.
            if (failure.code() == DISP_E_UNKNOWNNAME || failure.code() == DISP_E_MEMBERNOTFOUND)
                return;
            throw;
        }
        // A window handle's significant bits fit 32 bits, for 32- and 64-bit programs alike.
        const HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle));
        if (window == nullptr || !::IsWindow(window)) return;
        if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
        ::SetForegroundWindow(window);
    }

    ExcelSession session_;
    LiveWorkbook<ExcelSheet> workbook_;  // goes before the session
};

}  // namespace

std::unique_ptr<LiveOffice> makeExcelOffice(const ExcelOptions& options) {
    return std::make_unique<ExcelOffice>(options);
}

bool excelInstalled() {
    // Registered for the machine or for the user (the merged view has both), in the
    // registry's 64-bit or its 32-bit view: a 32-bit Excel serves a 64-bit program too.
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT,
                            L"CLSID\\{00024500-0000-0000-C000-000000000046}\\LocalServer32", 0,
                            KEY_READ | view, &key) == ERROR_SUCCESS) {
            ::RegCloseKey(key);
            return true;
        }
    }
    return false;
}

}  // namespace verdaxo
