// The Excel sheet's page: its page setup (orientation, paper, scaling, margins, the
// page footer), print area, title row and page breaks, each setting on its own.

#include <utility>

#include "office/excel/automation/automation_failure.h"
#include "office/excel/excel_address.h"
#include "office/excel/excel_sheet.h"

namespace verdaxo {

using automation::Dispatch;
using automation::Variant;

namespace {

// Excel's constants, as its object model documents them.
constexpr long kLandscape = 2;
constexpr long kPortrait = 1;
constexpr long kPaperA4 = 9;
constexpr long kPageBreakManual = -4135;

double points(double millimetres) { return millimetres * 72.0 / 25.4; }

// A text of ours in a page header or footer, where "&" starts a code.
Text footerText(TextView text) {
    Text escaped;
    for (const char16_t c : text) {
        escaped += c;
        if (c == u'&') escaped += u'&';
    }
    return escaped;
}

// Excel's own refusal of a call (its error, not the call's form or the connection).
bool refusedByExcel(HRESULT code) {
    return !automation::meansServerGone(code) && !automation::meansServerBusy(code) &&
           HRESULT_FACILITY(code) != FACILITY_DISPATCH;
}

// One page setting: when Excel refuses it with an error of its own (as it may without a
// printer, or with one that has no A4) it is let go and the others go on, since the
// summary is whole without it. Any other failure ends the run.
template <typename Setting>
void unlessRefused(Setting&& setting) {
    try {
        setting();
    } catch (const automation::AutomationFailure& failure) {
        if (!refusedByExcel(failure.code())) throw;
    }
}

void setPageLayout(ExcelSheet::Objects& objects, const PrintLayout& layout) {
    Dispatch page = objects.sheet.object({L"PageSetup"}, "PageSetup");
    const PageSetup& setup = layout.page;
    const auto set = [&page](const wchar_t* name, Variant value) {
        unlessRefused([&] { page.put({name}, std::move(value)); });
    };
    set(L"Orientation", Variant::ofInt(setup.landscape ? kLandscape : kPortrait));
    set(L"PaperSize", Variant::ofInt(kPaperA4));
    set(L"Zoom", Variant::ofBool(false));
    set(L"FitToPagesWide", Variant::ofInt(setup.pagesWide));
    set(L"FitToPagesTall", Variant::ofBool(false));
    set(L"CenterHorizontally", Variant::ofBool(true));
    set(L"LeftMargin", Variant::ofDouble(points(setup.marginLeftRight)));
    set(L"RightMargin", Variant::ofDouble(points(setup.marginLeftRight)));
    set(L"TopMargin", Variant::ofDouble(points(setup.marginTopBottom)));
    set(L"BottomMargin", Variant::ofDouble(points(setup.marginTopBottom)));
    set(L"HeaderMargin", Variant::ofDouble(points(setup.marginHeaderFooter)));
    set(L"FooterMargin", Variant::ofDouble(points(setup.marginHeaderFooter)));
    set(L"CenterHeader", Variant::ofText(u""));
    set(L"LeftFooter", Variant::ofText(u""));
    set(L"RightFooter", Variant::ofText(u""));
    set(L"CenterFooter", Variant::ofText(footerText(setup.footerBeforeNumber) + u"&P" +
                                         footerText(setup.footerBeforeCount) + u"&N"));
    set(L"PrintArea", Variant::ofText(excelAbsoluteAddress(layout.printArea)));
    set(L"PrintTitleRows",
        Variant::ofText(layout.titleRow > 0
                            ? excelAbsoluteRowsAddress(layout.titleRow, layout.titleRow)
                            : Text()));
    for (const int row : layout.pageBreaks) {
        unlessRefused([&] {
            objects.sheet.object({L"Range"}, "Range", Variant::ofText(excelRowsAddress(row, row)))
                .put({L"PageBreak"}, Variant::ofInt(kPageBreakManual));
        });
    }
}

}  // namespace

void ExcelSheet::doSetPrintLayout(const PrintLayout& layout) {
    send();
    run([layout](Objects& objects, Dispatch& application) {
        // Excel talks to the printer after each page setting unless told to wait; an
        // Excel too old to know the setting, or one that refuses it (no printer), takes
        // them one by one. Told to wait, it is told to go on again on every way out: the
        // setting is the user's Excel's.
        struct Waiting {
            Dispatch& application;
            bool on = false;
            ~Waiting() {
                if (!on) return;
                try {
                    application.put({L"PrintCommunication"}, Variant::ofBool(true));
                } catch (...) {
                    // Gone, busy or refusing: nothing more to tell it.
                }
            }
        } waiting{application};
        try {
            application.put({L"PrintCommunication"}, Variant::ofBool(false));
            waiting.on = true;
        } catch (const automation::AutomationFailure& failure) {
            if (failure.code() != DISP_E_UNKNOWNNAME && failure.code() != DISP_E_MEMBERNOTFOUND &&
                !refusedByExcel(failure.code())) {
                throw;
            }
        }
        setPageLayout(objects, layout);
    });
}

}  // namespace verdaxo
