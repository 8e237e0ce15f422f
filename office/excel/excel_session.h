#pragma once
// The connection to Excel: the application object in an apartment of its own. A step
// runs there, each of its calls within the call bound; every failure leaves it as a
// Failure with the user's message (naming the trace of the last calls, excel_trace.h),
// and a server that went away or stopped answering leaves the session dead, so that
// the next workbook connects anew.

#include <functional>
#include <memory>
#include <string>

#include "office/excel/automation/apartment.h"
#include "office/excel/automation/dispatch.h"
#include "office/excel/excel_office.h"

namespace verdaxo {

class ExcelSession {
  public:
    explicit ExcelSession(const ExcelOptions& options);
    // Lets Excel go (it runs on with its workbooks).
    ~ExcelSession();
    ExcelSession(const ExcelSession&) = delete;
    ExcelSession& operator=(const ExcelSession&) = delete;

    // Attaches to the running Excel or starts one, unless connected and alive.
    void connect();
    bool alive() const { return application_ != nullptr && !dead_; }
    // Whether the connection started Excel (none answered as the running one).
    bool startedExcel() const { return started_; }
    // The started Excel has made a workbook: from now on a busy Excel is one the user
    // works in, not one still starting.
    void settled() { settled_ = true; }

    // Runs `step` with the application on the apartment's thread. Throws Failure.
    void run(std::function<void(automation::Dispatch& application)> step);
    // Releases objects of Excel on the apartment's thread (kept for good when the
    // apartment is hung: releasing them could block as well).
    void release(std::shared_ptr<void> objects);

    const ExcelOptions& options() const { return options_; }

  private:
    // Throws the message, with a word on the trace of the last calls when one was left.
    [[noreturn]] void fail(const std::string& message, bool dead);
    std::string traced(const std::string& message) const;

    ExcelOptions options_;
    std::unique_ptr<automation::Apartment> apartment_;
    std::shared_ptr<automation::Dispatch> application_;
    bool dead_ = false;
    bool started_ = false;
    bool settled_ = true;
};

// The messages of a connection's faults, in the user's language.
extern const char kExcelBusyMessage[];
extern const char kExcelStartingMessage[];
extern const char kExcelLostMessage[];
extern const char kExcelHungMessage[];
extern const char kExcelMissingMessage[];

}  // namespace verdaxo
