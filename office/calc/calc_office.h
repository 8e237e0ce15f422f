#pragma once
// The live office in LibreOffice Calc: one connection for the life of the object,
// a new document per workbook, further sheets added to it behind the first.

#include <memory>
#include <vector>

#include "office/calc/calc_sheet.h"
#include "office/calc/office_connection.h"
#include "office/live/live_office.h"

namespace verdaxo {

class CalcOffice : public LiveOffice {
  public:
    explicit CalcOffice(LiveOfficeOptions options);
    ~CalcOffice() override;  // lets the office go; it keeps running with its documents

    // Connects (attaching to the office or starting it) when there is no live
    // connection; the window appears with the document.
    void show() override;
    // Sends what the previous workbook still holds, then opens a new document,
    // connecting anew when the connection has died.
    OfficeSheet& addWorkbook() override;
    // Sends what the first sheet holds (the user sees it whole), then adds the sheet.
    OfficeSheet& addSheet(const Text& name) override;
    void finishWorkbook() override;

  private:
    OfficeConnection connection_;
    std::unique_ptr<CalcSheet> current_;
    std::vector<std::unique_ptr<CalcSheet>> further_;  // the workbook's sheets behind the first
};

}  // namespace verdaxo
