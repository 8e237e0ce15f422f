#pragma once
// The live office in LibreOffice Calc: one connection for the life of the object,
// a new document per workbook, further sheets added to it behind the first.

#include "office/calc/calc_sheet.h"
#include "office/calc/office_connection.h"
#include "office/live/live_office.h"
#include "office/live/live_workbook.h"

namespace verdaxo {

class CalcOffice : public LiveOffice {
  public:
    explicit CalcOffice(LiveOfficeOptions options);
    // Lets the office go; it keeps running with its documents.
    ~CalcOffice() override = default;

    // Connects (attaching to the office or starting it) when there is no live
    // connection; the window appears with the document.
    void show() override;
    // Sends what the previous workbook still holds, then opens a new document,
    // connecting anew when the connection has died.
    OfficeSheet& addWorkbook() override;
    // Sends what the first sheet holds (the user sees it whole), then adds the sheet.
    OfficeSheet& addSheet(const Text& name) override;
    void finishWorkbook() override { workbook_.finish(); }

  private:
    OfficeConnection connection_;
    LiveWorkbook<CalcSheet> workbook_;  // goes before the connection
};

}  // namespace verdaxo
