#include "office/excel/automation/apartment.h"

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <objbase.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "office/excel/automation/automation_failure.h"
#include "office/excel/automation/call_log.h"
#include "office/excel/automation/retrying_filter.h"

namespace verdaxo::automation {

struct Apartment::Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::function<void()> task;  // waiting to run, or running
    std::exception_ptr failure;
    bool finished = false;
    bool stopping = false;
    bool hung = false;
    HANDLE wake = nullptr;  // a task or the stop waits
    std::thread thread;
    HRESULT initialised = E_PENDING;
    bool ready = false;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
};

namespace {

void serve(const std::shared_ptr<Apartment::Shared>& shared) {
    bindCallLog(shared->log);
    const HRESULT initialised = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        std::lock_guard lock(shared->mutex);
        shared->initialised = initialised;
        shared->ready = true;
    }
    shared->done.notify_all();
    if (FAILED(initialised)) return;
    {
        const RetryingFilterRegistration filter;
        for (;;) {
            const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &shared->wake, INFINITE,
                                                             QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            if (woke == WAIT_OBJECT_0 + 1) {
                MSG message;
                while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                    ::TranslateMessage(&message);
                    ::DispatchMessageW(&message);
                }
                continue;
            }
            std::function<void()> task;
            {
                std::lock_guard lock(shared->mutex);
                if (shared->stopping) break;
                task = std::move(shared->task);
                shared->task = nullptr;
            }
            if (!task) continue;
            std::exception_ptr failure;
            try {
                task();
            } catch (...) {
                failure = std::current_exception();
            }
            // What the task holds of the server goes here, on this thread.
            task = nullptr;
            {
                std::lock_guard lock(shared->mutex);
                shared->failure = failure;
                shared->finished = true;
                if (shared->hung) break;  // nobody waits any more
            }
            shared->done.notify_all();
        }
    }
    ::CoUninitialize();
    bindCallLog(nullptr);
}

// The owner's look at a waiting task, this often at least.
constexpr std::chrono::milliseconds kWaitSlice{100};

}  // namespace

Apartment::Apartment() : shared_(std::make_shared<Shared>()) {
    shared_->wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (shared_->wake == nullptr) throwCallFailure(HRESULT_FROM_WIN32(::GetLastError()));
    shared_->thread = std::thread(serve, shared_);
}

Apartment::~Apartment() {
    bool hung = false;
    {
        std::lock_guard lock(shared_->mutex);
        hung = shared_->hung;
        shared_->stopping = true;
    }
    if (hung) {
        // Its call may never return; the event stays with it.
        shared_->thread.detach();
        return;
    }
    ::SetEvent(shared_->wake);
    shared_->thread.join();
    ::CloseHandle(shared_->wake);
}

bool Apartment::hung() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->hung;
}

std::vector<std::string> Apartment::recentCalls() const { return shared_->log->lines(); }

void Apartment::run(std::function<void()> task, std::chrono::milliseconds bound,
                    const std::function<void()>& whileWaiting) {
    std::unique_lock lock(shared_->mutex);
    shared_->done.wait(lock, [&] { return shared_->ready; });
    if (FAILED(shared_->initialised)) throwCallFailure(shared_->initialised);
    if (shared_->hung) throw ApartmentHung();
    shared_->task = std::move(task);
    shared_->finished = false;
    shared_->failure = nullptr;
    CallLog& log = *shared_->log;
    log.answered();
    ::SetEvent(shared_->wake);
    for (;;) {
        auto until = log.lastAnswer() + bound;
        if (whileWaiting) until = std::min(until, std::chrono::steady_clock::now() + kWaitSlice);
        if (shared_->done.wait_until(lock, until, [&] { return shared_->finished; })) break;
        if (std::chrono::steady_clock::now() - log.lastAnswer() >= bound) {
            shared_->hung = true;
            throw ApartmentHung();
        }
        if (whileWaiting) {
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
    }
    if (shared_->failure) std::rethrow_exception(std::exchange(shared_->failure, nullptr));
}

}  // namespace verdaxo::automation
