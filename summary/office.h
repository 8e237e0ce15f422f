#pragma once
// The office application as the summary sheet sees it: just the operations the
// sheet needs. Implemented by an in-memory workbook (tests) and by an .xlsx file
// target; a live office program may follow. Coordinates count from 1.
// Failures are Failure exceptions carrying the user's message.

#include "results/text.h"

namespace verdaxo {

class OfficeSheet {
public:
    virtual ~OfficeSheet() = default;
    // Typed input: digits become a number, other non-empty text stays text, an empty
    // text leaves the cell empty. Never a formula.
    virtual void setCellInput(int row, int column, const Text& text) = 0;
    // A formula in the user-interface language, e.g. "=СРЗНАЧ(H5:H14)".
    virtual void setCellFormulaLocal(int row, int column, const Text& formula) = 0;
    virtual void setCellFontSize(int row, int column, int points) = 0;
    virtual void setCellBold(int row, int column) = 0;
    // Width of every column of the sheet, in digit widths of the standard font.
    virtual void setAllColumnsWidth(int width) = 0;
};

class OfficeApplication {
public:
    virtual ~OfficeApplication() = default;
    // Makes the application visible to the user (a no-op where nothing can be shown).
    virtual void show() = 0;
    // Adds a new workbook and returns its first sheet, which stays valid until the
    // next addWorkbook() or the application's end.
    virtual OfficeSheet& addWorkbook() = 0;
};

}  // namespace verdaxo
