#pragma once
// The connection to the office: a UNO bridge of our own over a pipe or socket, so
// that a watchdog can cut it when the office stops answering (UNO calls have no
// timeout of their own). Made on first use, kept, made anew when it has died;
// disposing it leaves the office running.

#include <atomic>
#include <chrono>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "office/live/live_office.h"

namespace verdaxo {

class OfficeConnection {
  public:
    explicit OfficeConnection(LiveOfficeOptions options);
    ~OfficeConnection();  // cuts the bridge; the office runs on
    OfficeConnection(const OfficeConnection&) = delete;
    OfficeConnection& operator=(const OfficeConnection&) = delete;

    // The office's component context: the live bridge's, or a new one (attaching to
    // the office or starting it). Throws Failure.
    css::uno::Reference<css::uno::XComponentContext> context();

    // Runs `call` with the watchdog armed: when it takes longer than the call bound,
    // the bridge is disposed and the call ends with a DisposedException.
    template <typename Call>
    decltype(auto) guarded(Call&& call) {
        const Armed armed(*this);
        return call();
    }

    // The watchdog cut the bridge since the last connect.
    bool cutByWatchdog() const { return cut_; }
    // The bridge still carries calls: not disposed, and the office answers a call.
    bool answers();
    const LiveOfficeOptions& options() const { return options_; }

  private:
    class Armed {
      public:
        explicit Armed(OfficeConnection& connection);
        ~Armed();
        Armed(const Armed&) = delete;
        Armed& operator=(const Armed&) = delete;

      private:
        OfficeConnection& connection_;
    };

    void connect();
    // Opens a bridge over `description`; false when nothing listens there.
    bool openBridge(const std::string& description);
    void dropBridge();
    void watch();

    LiveOfficeOptions options_;
    css::uno::Reference<css::uno::XComponentContext> local_;
    css::uno::Reference<css::uno::XComponentContext> remote_;

    std::mutex mutex_;  // guards bridge_, deadline_, stopping_
    std::condition_variable wake_;
    css::uno::Reference<css::bridge::XBridge> bridge_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool stopping_ = false;
    std::shared_ptr<std::atomic<bool>> disposed_;
    std::atomic<bool> cut_{false};
    int armedDepth_ = 0;  // calls under the watchdog, nested ones included
    std::thread watchdog_;
};

}  // namespace verdaxo
