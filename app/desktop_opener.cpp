#include "app/desktop_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace verdaxo {
namespace {

constexpr int kPollMs = 20;

// xdg-open's exit statuses: 1 bad arguments, 2 no such file, 3 no program for the
// type, 4 the program failed.
QString openerFailure(int status, const QString& opener) {
    if (WIFSIGNALED(status)) {
        return QStringLiteral("программа %1 прервана сигналом %2")
            .arg(opener)
            .arg(WTERMSIG(status));
    }
    switch (WEXITSTATUS(status)) {
        case 2:
            return QStringLiteral("файл не найден");
        case 3:
            return QStringLiteral("на компьютере не назначена программа для файлов этого типа");
        default:
            return QStringLiteral("программа %1 завершилась с ошибкой (код %2)")
                .arg(opener)
                .arg(WEXITSTATUS(status));
    }
}

// Spawn attributes and file actions, freed on every way out.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    bool ready = false;
    SpawnSetup() {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attributes) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ready = true;
        // Nothing to read for the opener; the signals we hold back are not its.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        if (!ready) return;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
};

}  // namespace

QString openWithDesktop(const QString& path, const QString& opener, int patienceMs) {
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray file = QFile::encodeName(path);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()),
                    nullptr};
    SpawnSetup setup;
    if (!setup.ready) return QStringLiteral("недостаточно памяти");
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, program.constData(), &setup.actions, &setup.attributes, argv, environ);
    if (error == ENOENT) {
        return QStringLiteral("на компьютере нет программы %1, которая открывает файлы")
            .arg(opener);
    }
    if (error != 0) {
        return QStringLiteral("не удалось запустить программу %1 (%2)")
            .arg(opener, QString::fromLocal8Bit(std::strerror(error)));
    }

    // Wait for the verdict in a loop of our own, so that the window keeps drawing.
    QString failure;
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                failure = openerFailure(status, opener);
            loop.quit();
        } else if (done < 0 && errno != EINTR) {
            // reaped elsewhere: its verdict is lost, take it as given
            loop.quit();
        } else if (waited.elapsed() >= patienceMs) {
            loop.quit();  // still at work: it is starting the program
        }
    });
    poll.start(kPollMs);
    loop.exec();
    return failure;
}

}  // namespace verdaxo
