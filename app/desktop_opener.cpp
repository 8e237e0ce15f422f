#include "app/desktop_opener.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <memory>
#include <utility>

#include "platform/spawn.h"
#include "platform/system_error.h"

namespace verdaxo {
namespace {

constexpr int kPollMs = 20;
constexpr int kReapMs = 250;

// An opener still at work when the window stops waiting is polled on until it ends,
// so that no defunct process of it stays while the program runs.
void reapWhenEnded(StartedProgram child) {
    auto* timer = new QTimer;
    auto held = std::make_shared<StartedProgram>(std::move(child));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, held] {
        ProgramExit exit;
        if (held->poll(exit) != StartedProgram::State::Running) timer->deleteLater();
    });
    timer->start(kReapMs);
}

// xdg-open's exit statuses: 1 bad arguments, 2 no such file, 3 no program for the
// type, 4 the program failed.
QString openerFailure(const ProgramExit& exit, const QString& opener) {
    if (exit.bySignal) {
        return QStringLiteral("программа %1 прервана сигналом %2").arg(opener).arg(exit.code);
    }
    switch (exit.code) {
        case 2:
            return QStringLiteral("файл не найден");
        case 3:
            return QStringLiteral("на компьютере не назначена программа для файлов этого типа");
        default:
            return QStringLiteral("программа %1 завершилась с ошибкой (код %2)")
                .arg(opener)
                .arg(exit.code);
    }
}

}  // namespace

QString openWithDesktop(const QString& path, const QString& opener, int patienceMs) {
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray file = QFile::encodeName(path);
    // Nothing to read for the opener; the signals we hold back are not its.
    StartOptions options;
    options.searchPath = true;
    options.defaults = {ResetSignal::Interrupt, ResetSignal::Terminate, ResetSignal::HangUp,
                        ResetSignal::BrokenPipe, ResetSignal::ChildEnded};
    StartedProgram child;
    const SystemError error =
        StartedProgram::start(program.toStdString(), {file.toStdString()}, options, child);
    if (is(error, SystemCondition::OutOfMemory)) return QStringLiteral("недостаточно памяти");
    if (is(error, SystemCondition::NoSuchFile)) {
        return QStringLiteral("на компьютере нет программы %1, которая открывает файлы")
            .arg(opener);
    }
    if (error) {
        return QStringLiteral("не удалось запустить программу %1 (%2)")
            .arg(opener, QString::fromLocal8Bit(systemText(error).c_str()));
    }

    // Wait for the verdict in a loop of our own, so that the window keeps drawing.
    QString failure;
    bool ended = false;
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        ProgramExit exit;
        const StartedProgram::State state = child.poll(exit);
        if (state == StartedProgram::State::Ended) {
            if (!exit.succeeded()) failure = openerFailure(exit, opener);
            ended = true;
            loop.quit();
        } else if (state == StartedProgram::State::Lost) {
            // reaped elsewhere: its verdict is lost, take it as given
            ended = true;
            loop.quit();
        } else if (waited.elapsed() >= patienceMs) {
            loop.quit();  // still at work: it is starting the program
        }
    });
    poll.start(kPollMs);
    loop.exec();
    if (!ended) reapWhenEnded(std::move(child));
    return failure;
}

}  // namespace verdaxo
