#include "office/calc/office_connection.h"

#include <unistd.h>

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <rtl/bootstrap.hxx>

#include "core/failure.h"
#include "office/calc/office_launcher.h"
#include "office/calc/uno_text.h"

namespace verdaxo {

namespace uno = css::uno;

namespace {

// Notes the bridge's end, whoever ends it (the office gone, the watchdog, us).
class DisposalFlag : public cppu::WeakImplHelper1<css::lang::XEventListener> {
  public:
    explicit DisposalFlag(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    void SAL_CALL disposing(const css::lang::EventObject&) override { *flag_ = true; }

  private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// This process's own UNO environment, bootstrapped once from the office's settings
// (its fundamental settings file lists every type and service registry), named
// here so that no environment variable is needed.
uno::Reference<uno::XComponentContext> localContext() {
    static const uno::Reference<uno::XComponentContext> context = [] {
        try {
            rtl::Bootstrap::set("URE_BOOTSTRAP",
                                "vnd.sun.star.pathname:" VERDAXO_OFFICE_PROGRAM_FOLDER
                                "/fundamentalrc");
            return cppu::defaultBootstrap_InitialComponentContext();
        } catch (const uno::Exception& failure) {
            throw Failure("LibreOffice не установлен или повреждён: " + unoToUtf8(failure.Message));
        }
    }();
    return context;
}

std::string seconds(std::chrono::milliseconds bound) {
    const auto tenths = (bound.count() + 50) / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
    return text + " с";
}

}  // namespace

OfficeConnection::Armed::Armed(OfficeConnection& connection) : connection_(connection) {
    const std::lock_guard lock(connection_.mutex_);
    if (connection_.armedDepth_++ > 0) return;
    connection_.deadline_ = std::chrono::steady_clock::now() + connection_.options_.callBound;
    connection_.wake_.notify_all();
}

OfficeConnection::Armed::~Armed() {
    const std::lock_guard lock(connection_.mutex_);
    if (--connection_.armedDepth_ == 0) connection_.deadline_.reset();
}

OfficeConnection::OfficeConnection(LiveOfficeOptions options)
    : options_(std::move(options)), local_(localContext()) {
    if (options_.privatePipe.empty())
        options_.privatePipe = "verdaxo-" + std::to_string(::getuid());
    watchdog_ = std::thread([this] { watch(); });
}

OfficeConnection::~OfficeConnection() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    watchdog_.join();
    remote_.clear();
    dropBridge();
}

void OfficeConnection::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!deadline_) {
            wake_.wait(lock);
            continue;
        }
        const auto deadline = *deadline_;
        if (wake_.wait_until(lock, deadline) != std::cv_status::timeout) continue;
        if (!deadline_ || *deadline_ != deadline || !bridge_.is()) continue;
        // The office has not answered in time: cut the bridge, which ends the call
        // that waits for it. Disposing may take a moment; the lock is not held then.
        const uno::Reference<css::lang::XComponent> bridge(bridge_, uno::UNO_QUERY);
        cut_ = true;
        deadline_.reset();
        lock.unlock();
        try {
            if (bridge.is()) bridge->dispose();
        } catch (const uno::Exception&) {
        }
        lock.lock();
    }
}

void OfficeConnection::dropBridge() {
    uno::Reference<css::lang::XComponent> bridge;
    {
        const std::lock_guard lock(mutex_);
        bridge.set(bridge_, uno::UNO_QUERY);
        bridge_.clear();
    }
    try {
        if (bridge.is()) bridge->dispose();
    } catch (const uno::Exception&) {
    }
}

bool OfficeConnection::answers() {
    if (!remote_.is() || !disposed_ || *disposed_) return false;
    try {
        return guarded([&] { return remote_->getServiceManager().is(); });
    } catch (const uno::Exception&) {
        return false;
    }
}

uno::Reference<uno::XComponentContext> OfficeConnection::context() {
    if (!remote_.is() || !disposed_ || *disposed_) connect();
    return remote_;
}

bool OfficeConnection::openBridge(const std::string& description) {
    uno::Reference<css::connection::XConnection> connection;
    try {
        connection =
            css::connection::Connector::create(local_)->connect(fromUtf8ToUno(description));
    } catch (const css::connection::NoConnectException&) {
        return false;
    }
    const uno::Reference<css::bridge::XBridge> bridge =
        css::bridge::BridgeFactory::create(local_)->createBridge(OUString(), OUString("urp"),
                                                                 connection, nullptr);
    auto disposed = std::make_shared<std::atomic<bool>>(false);
    uno::Reference<css::lang::XComponent>(bridge, uno::UNO_QUERY_THROW)
        ->addEventListener(new DisposalFlag(disposed));
    {
        const std::lock_guard lock(mutex_);
        bridge_ = bridge;
    }
    disposed_ = disposed;
    cut_ = false;
    const uno::Reference<uno::XInterface> instance =
        guarded([&] { return bridge->getInstance(OUString("StarOffice.ComponentContext")); });
    remote_.set(instance, uno::UNO_QUERY);
    if (!remote_.is()) throw Failure("LibreOffice не предоставил доступ к своим службам");
    return true;
}

void OfficeConnection::connect() {
    remote_.clear();
    dropBridge();
    try {
        if (!options_.connection.empty()) {
            if (!openBridge(options_.connection)) {
                throw Failure("Не удалось подключиться к LibreOffice («" + options_.connection +
                              "»): на этом соединении никто не отвечает");
            }
            return;
        }
        const std::string description = "pipe,name=" + options_.privatePipe;
        if (openBridge(description)) return;

        std::vector<std::string> arguments = options_.launcherArguments;
        arguments.push_back("--accept=" + description + ";urp;StarOffice.ComponentContext");
        for (const char* flag : {"--nologo", "--norestore", "--nodefault"})
            arguments.push_back(flag);
        const std::string launcher = options_.launcher.empty() ? VERDAXO_OFFICE_PROGRAM_FOLDER
                                         "/soffice"
                                                               : options_.launcher;
        const LaunchedOffice office(launcher, arguments);

        const auto deadline = std::chrono::steady_clock::now() + options_.startBound;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (options_.whileWaiting) options_.whileWaiting();
            try {
                if (openBridge(description)) return;
            } catch (const uno::RuntimeException&) {
                // An office still starting may take the connection and drop it again.
                remote_.clear();
                dropBridge();
            }
            // A launcher that hands the request to a running office ends with 0; any
            // other end means no office is coming.
            if (const auto status = office.exitStatus(); status && !status->succeeded()) {
                throw Failure("Не удалось запустить LibreOffice: программа запуска завершилась (" +
                              LaunchedOffice::describeStatus(*status) + ")");
            }
        }
        throw Failure("LibreOffice не ответил за " + seconds(options_.startBound) +
                      " после запуска");
    } catch (const uno::Exception& failure) {
        remote_.clear();
        dropBridge();
        if (cut_) {
            throw Failure("LibreOffice не отвечает: подключение не состоялось за " +
                          seconds(options_.callBound));
        }
        throw Failure("Не удалось подключиться к LibreOffice: " + unoToUtf8(failure.Message));
    } catch (...) {
        remote_.clear();
        dropBridge();
        throw;
    }
}

}  // namespace verdaxo
