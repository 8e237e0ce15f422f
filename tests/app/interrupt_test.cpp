// The window program interrupted: its main installs the handlers that remove a save's
// temporary files (run/interrupt_cleanup.h) before the window shows, catching SIGINT,
// SIGTERM and SIGHUP, leaving a signal ignored at its start ignored (nohup), and ending
// by the signal itself. Seen from outside, in the process's own status.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "tests/app/app_tests.h"

extern char** environ;

namespace verdaxo::test {
namespace {

// A field of /proc/PID/status ("SigCgt", "SigIgn") as a mask; 0 when unreadable.
unsigned long long statusMask(pid_t process, const char* field) {
    QFile status(QString("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray wanted = QByteArray(field) + ":";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

constexpr unsigned long long bit(int signal) { return 1ULL << (signal - 1); }

// Waits at most `ms` for `process` to end; its status, or -1 (it is killed then).
int endOf(pid_t process, int ms) {
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
    pollfd ended{descriptor, POLLIN, 0};
    const bool done = descriptor >= 0 && ::poll(&ended, 1, ms) > 0;
    if (descriptor >= 0) ::close(descriptor);
    if (!done) ::kill(process, SIGKILL);
    int status = 0;
    while (::waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    return done ? status : -1;
}

class InterruptTest : public QObject {
    Q_OBJECT
  private slots:
    void handlersAreInstalledAndTheSignalEndsTheWindow_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("hangUpIgnoredAtStart");
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        QTest::newRow("SIGTERM under nohup") << SIGTERM << true;
    }
    void handlersAreInstalledAndTheSignalEndsTheWindow() {
        QFETCH(int, signal);
        QFETCH(bool, hangUpIgnoredAtStart);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen",
                                             "HOME=" + home.path().toStdString(),
                                             "XDG_RUNTIME_DIR=" + home.path().toStdString()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
                entry.rfind("XDG_RUNTIME_DIR=", 0) != 0) {
                environment.push_back(entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = VERDAXO_WINDOW_PATH;
        char* argv[] = {program.data(), nullptr};
        // An ignored disposition is inherited across exec, as nohup hands it on.
        const auto previous = ::signal(SIGHUP, hangUpIgnoredAtStart ? SIG_IGN : SIG_DFL);
        pid_t window = -1;
        const int spawned =
            ::posix_spawn(&window, program.c_str(), nullptr, nullptr, argv, envp.data());
        ::signal(SIGHUP, previous);
        QCOMPARE(spawned, 0);

        // The window is up once its handlers are: they come before it shows.
        const unsigned long long wanted =
            bit(SIGINT) | bit(SIGTERM) | (hangUpIgnoredAtStart ? 0 : bit(SIGHUP));
        QElapsedTimer waited;
        waited.start();
        unsigned long long caught = 0;
        while ((caught & wanted) != wanted && waited.elapsed() < 30000 &&
               ::waitpid(window, nullptr, WNOHANG) == 0) {
            caught = statusMask(window, "SigCgt");
            QTest::qWait(10);
        }
        const unsigned long long ignored = statusMask(window, "SigIgn");
        ::kill(window, signal);
        const int status = endOf(window, 30000);
        QVERIFY2((caught & wanted) == wanted, qPrintable(QString("caught signals %1 lack %2")
                                                             .arg(caught, 0, 16)
                                                             .arg(wanted & ~caught, 0, 16)));
        if (hangUpIgnoredAtStart) {
            QVERIFY2(!(caught & bit(SIGHUP)) && (ignored & bit(SIGHUP)), "SIGHUP not left ignored");
        }
        QVERIFY2(status != -1, "the window did not end on the signal");
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signal);
    }
};

VERDAXO_APP_TEST_CLASS(InterruptTest);

}  // namespace
}  // namespace verdaxo::test

#include "interrupt_test.moc"
