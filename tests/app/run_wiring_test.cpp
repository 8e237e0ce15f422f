// "Просмотр результатов": the run with the window as its view, the workbook saved into
// the documents folder and opened, and what the user sees after it: the error first,
// then the partial workbook; the window goes only once the opener said it opened the
// summary. One case asks the real xdg-open, with no program registered for .xlsx.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/desktop_opener.h"
#include "app/file_list_box.h"
#include "app/form1.h"
#include "app/lb_button.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

const std::string kExamples = std::string(VERDAXO_SOURCE_DIR) + "/examples";

// This process's children of that name, ended but not yet collected ones included.
int childrenNamed(const QString& name) {
    int found = 0;
    const QString parent = QString::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold blanks, it ends at the last ")".
        const QString line = QString::fromLocal8Bit(stat.readAll());
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        const QStringList rest = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == name && rest.size() > 1 && rest[1] == parent) {
            ++found;
        }
    }
    return found;
}

QStringList workbooksIn(const QString& folder) {
    return QDir(folder).entryList({"*.xlsx"}, QDir::Files);
}

// The test's own dialogs, but the workbook handed to the real opener; notes whether the
// event loop ran while the opener's verdict was awaited.
class RealOpenerDialogs : public ScriptedDialogs {
  public:
    bool eventsProcessedWhileWaiting = false;
    QString openWorkbook(const QString& path) override {
        ScriptedDialogs::openWorkbook(path);
        eventsProcessedWhileWaiting = false;
        QTimer::singleShot(0, [this] { eventsProcessedWhileWaiting = true; });
        return openWithDesktop(path);
    }
};

class RunWiringTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(temporary_.emplace().isValid());
        pupils_ = bytes(temporary_->path()) + "/pupils";
        documents_ = temporary_->path() + "/Документы";
        makeFolder(pupils_);
        int copied = 0;
        for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
            if (entry.path().extension() != ".txt" || copied == 2) continue;
            std::filesystem::copy_file(entry.path(),
                                       pupils_ + "/" + entry.path().filename().native());
            ++copied;
        }
        QCOMPARE(copied, 2);
    }
    void cleanup() { temporary_.reset(); }

    void goodRunSavesOpensAndCloses_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("nameStart");
        QTest::newRow("both pupils") << "9А класс"
                                     << "0,1"
                                     << "9А класс 2";
        QTest::newRow("cancelled prompt, nothing selected") << ""
                                                            << ""
                                                            << "Сводка 2";
        QTest::newRow("heading with a brace") << "9{А"
                                              << "1"
                                              << "Сводка 2";
    }
    void goodRunSavesOpensAndCloses() {
        QFETCH(QString, heading);
        QFETCH(QString, selected);
        QFETCH(QString, nameStart);
        ScriptedDialogs dialogs;
        dialogs.title = heading;
        Form1 window(dialogs, {pupils_, documents_, {}, {}});
        for (const QString& row : selected.split(',', Qt::SkipEmptyParts)) {
            window.FileListBox1->item(row.toInt())->setSelected(true);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.LbButton3, Qt::LeftButton);

        QCOMPARE(dialogs.errors, QStringList());
        QCOMPARE(dialogs.titlesAsked, 1);
        const QStringList saved = workbooksIn(documents_);
        QCOMPARE(saved.size(), 1);
        QVERIFY2(saved.front().startsWith(nameStart), qPrintable(saved.front()));
        QVERIFY(QFileInfo(documents_ + '/' + saved.front()).size() > 0);
        QCOMPARE(dialogs.workbooksOpened, QStringList{documents_ + '/' + saved.front()});
        QCOMPARE(dialogs.events, QStringList{"open"});
        QVERIFY2(!dialogs.windowEnabledWhileOpening, "a second command could start meanwhile");
        QVERIFY(!window.isVisible());
        QVERIFY(window.isEnabled());
    }

    void unopenedWorkbookKeepsTheWindowAndIsShownByItsPath() {
        ScriptedDialogs dialogs;
        dialogs.workbookOpenFailure = "на компьютере не назначена программа для файлов этого типа";
        Form1 window(dialogs, {pupils_, documents_, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);
        const QStringList saved = workbooksIn(documents_);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(dialogs.events, (QStringList{"open", "info"}));
        QCOMPARE(dialogs.infos.front(),
                 "Сводка сохранена в файле:\n" + documents_ + '/' + saved.front() +
                     "\n\nОткрыть её в программе для работы с таблицами не удалось: на "
                     "компьютере не назначена программа для файлов этого типа.");
        QVERIFY(window.isVisible());
        QVERIFY(window.isEnabled());
    }

    // The one real opener: xdg-open with a home and desktop settings of its own, where no
    // program is registered for anything and there is no display to show one on.
    void realOpenerWithoutAProgramKeepsTheWindow() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const EnvironmentOverride environment(home.path());
        RealOpenerDialogs dialogs;
        Form1 window(dialogs, {pupils_, documents_, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);
        const QStringList saved = workbooksIn(documents_);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(dialogs.events, (QStringList{"open", "info"}));
        QVERIFY2(dialogs.infos.front().contains(documents_ + '/' + saved.front()),
                 qPrintable(dialogs.infos.front()));
        QVERIFY2(dialogs.infos.front().endsWith(
                     "не удалось: на компьютере не назначена программа для файлов этого типа."),
                 qPrintable(dialogs.infos.front()));
        QVERIFY2(dialogs.eventsProcessedWhileWaiting, "the window stood still while waiting");
        QVERIFY(window.isVisible());
    }

    void missingOpenerIsNamed() {
        QCOMPARE(openWithDesktop(QStringLiteral("/nowhere.xlsx"),
                                 QStringLiteral("verdaxo-no-such-opener")),
                 QStringLiteral("на компьютере нет программы verdaxo-no-such-opener, которая "
                                "открывает файлы"));
        QCOMPARE(openWithDesktop(QStringLiteral("/nowhere.xlsx"), QStringLiteral("false")),
                 QStringLiteral("программа false завершилась с ошибкой (код 1)"));
        QCOMPARE(openWithDesktop(QStringLiteral("/nowhere.xlsx"), QStringLiteral("true")),
                 QString());
        // Still at work after its time: it is starting the program, the file counts as open.
        // This opener waits for the lock the test holds (its "file" names the lock), with
        // its output let go: when the test lets go of the lock it ends, whenever it came.
        const std::string waiting = bytes(temporary_->path()) + "/waiting-opener";
        const std::string lock = bytes(temporary_->path()) + "/lock";
        {
            QFile script(QFile::decodeName(waiting.c_str()));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexec >/dev/null 2>&1 </dev/null\nexec flock \"$1\" true\n");
            script.close();
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        const QString verdict = openWithDesktop(QFile::decodeName(lock.c_str()),
                                                QFile::decodeName(waiting.c_str()), 200);
        ::close(held);
        QCOMPARE(verdict, QString());
    }

    // An opener that outlasts the wait is collected once it ends: no defunct process of
    // it stays while the window lives.
    void anOpenerThatOutlastsTheWaitIsReaped() {
        QCOMPARE(openWithDesktop(QStringLiteral("0.6"), QStringLiteral("sleep"), 100), QString());
        QVERIFY2(childrenNamed("sleep") > 0, "the opener ended within the wait");
        QTRY_VERIFY_WITH_TIMEOUT(childrenNamed("sleep") == 0, 10000);
    }

    void failingRunShowsItsMessageAndKeepsTheWindow() {
        ScriptedDialogs dialogs;
        dialogs.title = "9А";
        Form1 window(dialogs, {pupils_, documents_, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FileListBox1->item(0)->setSelected(true);
        window.FileListBox1->item(1)->setSelected(true);
        std::filesystem::remove(pupils_ + "/" + window.itemText(1));

        QTest::mouseClick(window.LbButton3, Qt::LeftButton);

        // What was written before the failure is kept, said where, and shown only once
        // the error has been read.
        const QStringList partial = workbooksIn(documents_);
        QCOMPARE(partial.size(), 1);
        QVERIFY2(partial.front().startsWith("9А 2") && partial.front().endsWith(" (неполная).xlsx"),
                 qPrintable(partial.front()));
        const QString partialPath = documents_ + '/' + partial.front();
        // The message names the file it is about: the window shows only its folder.
        QCOMPARE(dialogs.errors,
                 QStringList{"File not found.\nФайл с ошибкой: «" +
                             QString::fromStdString(window.itemText(1)) +
                             "».\n\nНеполная сводка сохранена в файле «" + partialPath + "»."});
        QCOMPARE(dialogs.events, (QStringList{"error", "open"}));
        QCOMPARE(dialogs.workbooksOpened, QStringList{partialPath});
        QVERIFY(window.isVisible());
        QCOMPARE(window.folderText(), pupils_);
        QCOMPARE(window.itemCount(), 2);
        QCOMPARE(selectedRows(*window.FileListBox1), QString("0,1"));

        // A second run starts afresh: a new prompt and a new workbook.
        window.FileListBox1->item(1)->setSelected(false);
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);
        QCOMPARE(dialogs.titlesAsked, 2);
        QCOMPARE(dialogs.errors.size(), 1);
        QCOMPARE(workbooksIn(documents_).size(), 2);
        QCOMPARE(dialogs.workbooksOpened.size(), 2);
        QVERIFY(!dialogs.workbooksOpened.back().contains("неполная"));
        QVERIFY(!window.isVisible());
    }

    void unwritableTargetKeepsTheWindow() {
        const std::string target = bytes(temporary_->path()) + "/missing/summary.xlsx";
        ScriptedDialogs dialogs;
        WindowSetup setup{pupils_, documents_, {}};
        setup.run.target.workbookPath = [&target] { return target; };
        Form1 window(dialogs, std::move(setup));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.front().contains(QString::fromStdString(target)),
                 qPrintable(dialogs.errors.front()));
        QVERIFY(dialogs.workbooksOpened.isEmpty());
        QVERIFY(window.isVisible());
    }

    // The run reaches its end, the save does not (the disk is full when the workbook
    // is put together): the window stays, with the save's message, and opens nothing.
    void successfulRunWithAFailedSaveKeepsTheWindow() {
        ScriptedDialogs dialogs;
        dialogs.title = "9А";
        Form1 window(dialogs, {pupils_, documents_, {}, {}});
        window.N2Click();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            // Room for the run's scratch files to be made, not for the workbook.
            rlimit saved{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            const auto previous = ::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = saved;
            limited.rlim_cur = 512;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
            window.LbButton3Click();
            ::setrlimit(RLIMIT_FSIZE, &saved);
            ::signal(SIGXFSZ, previous);
        }
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.front().startsWith("Не удалось сохранить сводку в файл"),
                 qPrintable(dialogs.errors.front()));
        QVERIFY(dialogs.workbooksOpened.isEmpty());
        QVERIFY(window.isVisible());
        QCOMPARE(QDir(documents_).entryList({"*.xlsx"}, QDir::Files), QStringList());
    }

  private:
    std::optional<QTemporaryDir> temporary_;
    std::string pupils_;
    QString documents_;
};

VERDAXO_APP_TEST_CLASS(RunWiringTest);

}  // namespace

}  // namespace verdaxo::test

#include "run_wiring_test.moc"
