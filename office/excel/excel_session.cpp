#include "office/excel/excel_session.h"

#include <objbase.h>
#include <oleauto.h>

#include "core/failure.h"
#include "office/excel/automation/automation_failure.h"
#include "office/excel/automation/busy_wait.h"
#include "office/excel/excel_trace.h"

namespace verdaxo {

using automation::AutomationFailure;
using automation::Dispatch;

const char kExcelBusyMessage[] =
    "Excel занят: в нём редактируется ячейка или открыто окно диалога. Завершите ввод в Excel "
    "и попробуйте снова";
const char kExcelStartingMessage[] =
    "Excel не отвечает: он запущен, но ещё не готов принимать команды (загружается или ждёт "
    "ответа в своём окне). Дождитесь, пока Excel откроется полностью, и попробуйте снова";
const char kExcelLostMessage[] =
    "Связь с Excel потеряна: программа закрыта или завершилась аварийно";
const char kExcelHungMessage[] =
    "Excel не отвечает; связь с ним прервана, построение сводки остановлено";
const char kExcelMissingMessage[] = "Excel не установлен";

namespace {

// The application class of Excel, by which it is found running and started.
constexpr CLSID kExcelApplication = {
    0x00024500, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct Connection {
    Dispatch application;
    bool started = false;
};

// The running Excel that answers, else nothing. One that is busy (a cell being
// edited) is waited for as long as a busy call is; AutomationFailure when it stays so.
IDispatch* runningExcel() {
    IUnknown* running = nullptr;
    if (FAILED(::GetActiveObject(kExcelApplication, nullptr, &running))) return nullptr;
    IDispatch* application = nullptr;
    HRESULT asked = running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&application));
    running->Release();
    // An Excel that went away may stay registered for a while: it must answer.
    if (SUCCEEDED(asked)) {
        asked = automation::retryWhileBusy([&] {
            automation::CallLog* log = automation::boundCallLog();
            if (log != nullptr) log->begin("Application.GetTypeInfoCount");
            UINT ignored = 0;
            const HRESULT status = application->GetTypeInfoCount(&ignored);
            if (log != nullptr) log->end(status);
            return status;
        });
    }
    if (SUCCEEDED(asked)) return application;
    if (application != nullptr) application->Release();
    if (!automation::meansServerGone(asked) && asked != E_NOINTERFACE)
        automation::throwCallFailure(asked);
    return nullptr;
}

Connection attachOrStart() {
    if (IDispatch* running = runningExcel()) return {Dispatch(running, "Application"), false};
    IDispatch* application = nullptr;
    automation::CallLog* log = automation::boundCallLog();
    if (log != nullptr) log->begin("CoCreateInstance(Excel.Application)");
    const HRESULT started =
        ::CoCreateInstance(kExcelApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                           reinterpret_cast<void**>(&application));
    if (log != nullptr) log->end(started);
    if (started == REGDB_E_CLASSNOTREG || started == CO_E_APPNOTFOUND) {
        throw AutomationFailure(started, kExcelMissingMessage);
    }
    if (FAILED(started)) automation::throwCallFailure(started);
    return {Dispatch(application, "Application"), true};
}

}  // namespace

ExcelSession::ExcelSession(const ExcelOptions& options) : options_(options) {}

ExcelSession::~ExcelSession() {
    if (application_) release(std::move(application_));
}

void ExcelSession::fail(const std::string& message, bool dead) {
    if (dead) dead_ = true;
    throw Failure(traced(message));
}

std::string ExcelSession::traced(const std::string& message) const {
    if (!apartment_) return message;
    return withTraceNote(message,
                         writeExcelTrace(options_.traceFolder, message, apartment_->recentCalls()));
}

void ExcelSession::connect() {
    if (alive()) return;
    if (application_) release(std::move(application_));
    application_.reset();
    // A new apartment for a new connection: the old one may be stuck in a call.
    apartment_ = std::make_unique<automation::Apartment>();
    dead_ = false;
    auto connection = std::make_shared<Connection>();
    const std::chrono::milliseconds busy = options_.busyWindow;
    try {
        apartment_->run(
            [connection, busy] {
                automation::setBusyWindow(busy);
                *connection = attachOrStart();
            },
            options_.startBound, options_.whileWaiting);
    } catch (const automation::ApartmentHung&) {
        fail(kExcelHungMessage, true);
    } catch (const AutomationFailure& failure) {
        if (failure.code() == REGDB_E_CLASSNOTREG || failure.code() == CO_E_APPNOTFOUND) {
            dead_ = true;
            throw Failure(failure.what());  // nothing was called: nothing to trace
        }
        if (automation::meansServerGone(failure.code())) fail(kExcelLostMessage, true);
        // Only the running Excel is asked before it is taken: a cell is being edited there.
        if (automation::meansServerBusy(failure.code())) fail(kExcelBusyMessage, true);
        fail(failure.what(), true);
    }
    started_ = connection->started;
    settled_ = !started_;
    application_ = std::shared_ptr<Dispatch>(connection, &connection->application);
}

void ExcelSession::run(std::function<void(Dispatch& application)> step) {
    if (!alive()) fail(kExcelLostMessage, true);
    std::shared_ptr<Dispatch> application = application_;
    try {
        apartment_->run([application, step = std::move(step)] { step(*application); },
                        options_.callBound, options_.whileWaiting);
    } catch (const automation::ApartmentHung&) {
        fail(kExcelHungMessage, true);
    } catch (const AutomationFailure& failure) {
        if (automation::meansServerGone(failure.code())) fail(kExcelLostMessage, true);
        // An Excel the program started that is busy before its first workbook is
        // still starting: nothing of the user's is being edited there.
        if (automation::meansServerBusy(failure.code())) {
            fail(settled_ ? kExcelBusyMessage : kExcelStartingMessage, false);
        }
        throw AutomationFailure(failure.code(), traced(failure.what()));
    }
}

void ExcelSession::release(std::shared_ptr<void> objects) {
    if (!objects) return;
    if (!apartment_ || apartment_->hung()) {
        // Kept for good: a hung apartment's objects must not be released elsewhere.
        new std::shared_ptr<void>(std::move(objects));
        return;
    }
    try {
        apartment_->run([held = std::move(objects)]() mutable { held.reset(); },
                        options_.callBound);
    } catch (const automation::ApartmentHung&) {
        dead_ = true;
    } catch (const std::exception&) {
        // Releasing tells nobody anything: a gone server is found by the next call.
    }
}

}  // namespace verdaxo
