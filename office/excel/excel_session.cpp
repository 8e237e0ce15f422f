#include "office/excel/excel_session.h"

#include <objbase.h>
#include <oleauto.h>

#include "core/failure.h"
#include "office/excel/automation/automation_failure.h"
#include "office/excel/automation/busy_wait.h"

namespace verdaxo {

using automation::AutomationFailure;
using automation::Dispatch;

const char kExcelBusyMessage[] =
    "Excel занят: в нём редактируется ячейка или открыто окно диалога. Завершите ввод в Excel "
    "и попробуйте снова";
const char kExcelLostMessage[] =
    "Связь с Excel потеряна: программа закрыта или завершилась аварийно";
const char kExcelHungMessage[] =
    "Excel не отвечает; связь с ним прервана, построение сводки остановлено";
const char kExcelMissingMessage[] = "Excel не установлен";

namespace {

// The application class of Excel, by which it is found running and started.
constexpr CLSID kExcelApplication = {
    0x00024500, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

IDispatch* attachOrStart() {
    IUnknown* running = nullptr;
    if (SUCCEEDED(::GetActiveObject(kExcelApplication, nullptr, &running))) {
        IDispatch* application = nullptr;
        HRESULT asked =
            running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&application));
        running->Release();
        // An Excel that went away may stay registered for a while: it must answer.
        UINT ignored = 0;
        if (SUCCEEDED(asked)) asked = application->GetTypeInfoCount(&ignored);
        if (SUCCEEDED(asked)) return application;
        if (application != nullptr) application->Release();
        if (!automation::meansServerGone(asked) && asked != E_NOINTERFACE)
            automation::throwCallFailure(asked);
    }
    IDispatch* application = nullptr;
    const HRESULT started =
        ::CoCreateInstance(kExcelApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                           reinterpret_cast<void**>(&application));
    if (started == REGDB_E_CLASSNOTREG || started == CO_E_APPNOTFOUND) {
        throw AutomationFailure(started, kExcelMissingMessage);
    }
    if (FAILED(started)) automation::throwCallFailure(started);
    return application;
}

}  // namespace

ExcelSession::ExcelSession(const ExcelOptions& options) : options_(options) {}

ExcelSession::~ExcelSession() {
    if (application_) release(std::move(application_));
}

void ExcelSession::fail(const std::string& message, bool dead) {
    if (dead) dead_ = true;
    throw Failure(message);
}

void ExcelSession::connect() {
    if (alive()) return;
    if (application_) release(std::move(application_));
    application_.reset();
    // A new apartment for a new connection: the old one may be stuck in a call.
    apartment_ = std::make_unique<automation::Apartment>();
    dead_ = false;
    auto application = std::make_shared<Dispatch>();
    const std::chrono::milliseconds busy = options_.busyWindow;
    try {
        apartment_->run(
            [application, busy] {
                automation::setBusyWindow(busy);
                *application = Dispatch(attachOrStart(), "Application");
            },
            options_.startBound);
    } catch (const automation::ApartmentHung&) {
        fail(kExcelHungMessage, true);
    } catch (const AutomationFailure& failure) {
        if (automation::meansServerGone(failure.code())) fail(kExcelLostMessage, true);
        fail(failure.what(), true);
    }
    application_ = std::move(application);
}

void ExcelSession::run(std::function<void(Dispatch& application)> step) {
    if (!alive()) fail(kExcelLostMessage, true);
    std::shared_ptr<Dispatch> application = application_;
    try {
        apartment_->run([application, step = std::move(step)] { step(*application); },
                        options_.callBound);
    } catch (const automation::ApartmentHung&) {
        fail(kExcelHungMessage, true);
    } catch (const AutomationFailure& failure) {
        if (automation::meansServerGone(failure.code())) fail(kExcelLostMessage, true);
        if (automation::meansServerBusy(failure.code())) fail(kExcelBusyMessage, false);
        throw;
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
