// The window with the live office: a good run fills the document in a real headless
// office and closes the window; a failed run shows its error above the office and
// keeps the window; without a live office the .xlsx fallback serves, without error.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/dialog_seam.h"
#include "app/file_list_box.h"
#include "app/form1.h"
#include "app/lb_button.h"
#include "tests/calc/office_fixture.h"

namespace verdaxo::test {
namespace {

// Answers at once and keeps what it was asked, because a real dialog would wait for a user and
// hold up the click that started the run.
class RecordingDialogs : public DialogSeam {
  public:
    QString title;
    QStringList errors;
    bool errorAboveTheOffice = false;  // the window was active when the error came
    // Addresses and workbooks share one list, so its size is the number of times something was
    // opened.
    std::vector<QUrl> opened;

    QString askTitle(QWidget*) override { return title; }
    void showError(QWidget* parent, const QString& text) override {
        errors << text;
        // Has to be taken at the moment of the error; by the time the test looks, another window
        // may be active.
        errorAboveTheOffice = parent != nullptr && parent->window()->isActiveWindow();
    }
    void showInfo(QWidget*, const QString&) override {}
    QString openUrl(const QUrl& url) override {
        opened.push_back(url);
        return {};
    }
    QString openWorkbook(const QString& path) override {
        opened.push_back(QUrl::fromLocalFile(path));
        return {};
    }
};

// The window as the program makes it: the live office where it can be had.
WindowSetup liveWindow(const std::string& pupils, const QString& documents,
                       const LiveOfficeOptions& options, const std::string& plugin = kPlugin) {
    WindowSetup setup{pupils, documents, {}};
    setup.run.target.office = OfficeChoice::LiveElseFile;
    // Decides which branch of LiveElseFile is tested: a path where no plugin exists makes the
    // window fall back to the .xlsx file.
    setup.run.target.live.pluginPath = plugin;
    setup.run.target.live.options = options;
    return setup;
}

// Qt Test runs each private slot as a test, with init before and cleanup after it, so every test
// starts from a new folder.
class LiveWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(temporary_.emplace().isValid());
        pupils_ = QFile::encodeName(temporary_->path()).toStdString() + "/pupils";
        // Only named here and not created. A live run may leave it absent or empty; the fallback
        // run has to put a workbook in it.
        documents_ = temporary_->path() + "/documents";
        std::filesystem::create_directories(pupils_);
        int copied = 0;
        for (const auto& entry : std::filesystem::directory_iterator(kSourceDir + "/examples")) {
            // Stops at three, whichever the directory lists first. The good run relies on the
            // number and not on which files they are.
            if (copied++ < 3)
                std::filesystem::copy_file(entry.path(),
                                           pupils_ + "/" + entry.path().filename().native());
        }
    }
    void cleanup() { temporary_.reset(); }

    void aGoodRunFillsTheOfficeAndClosesTheWindow() {
        HeadlessOffice office;
        RecordingDialogs dialogs;
        dialogs.title = QString::fromStdString("Окно " + office.pipe());
        Form1 window(dialogs, liveWindow(pupils_, documents_, office.options()));
        window.FileListBox1->selectEverything();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The checks follow directly, without waiting for events, so the run has to be over when
        // mouseClick returns.
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);

        QCOMPARE(dialogs.errors, QStringList());
        QVERIFY(!window.isVisible());
        QVERIFY(dialogs.opened.empty());
        QVERIFY(!QDir(documents_).exists() || QDir(documents_).isEmpty());
        const Finished rows = calcDocument({"rows", office.pipe(), dialogs.title.toStdString()});
        QCOMPARE(QString::fromStdString(rows.out),
                 QStringLiteral("27\n"));  // 3 pupils: legend to row 27
    }

    void aFailedRunShowsItsErrorAboveTheOfficeAndKeepsTheWindow() {
        const ScratchFolder profile;
        LiveOfficeOptions options;
        options.privatePipe = uniquePipe();
        // Exits at once with status 1, so an office start fails without LibreOffice being
        // involved.
        options.launcher = "/bin/false";
        RecordingDialogs dialogs;
        Form1 window(dialogs, liveWindow(pupils_, documents_, options));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);

        QCOMPARE(
            dialogs.errors,
            QStringList{"Не удалось запустить LibreOffice: программа запуска завершилась (код 1)"});
        QVERIFY(dialogs.errorAboveTheOffice);
        QVERIFY(window.isVisible());
    }

    // The office takes its time to start: meanwhile the window's events are taken in
    // (what needs drawing is drawn) under a busy cursor, and nothing else.
    void aStartingOfficeLeavesTheWindowDrawing() {
        const ScratchFolder scratch;
        const std::string launcher =
            scratch.write("slow-launcher", "#!/bin/sh\nsleep 0.5\nexit 1\n");
        // A file written as text is not executable by default, and the launcher has to be run as a
        // program.
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
        LiveOfficeOptions options;
        options.privatePipe = uniquePipe();
        options.launcher = launcher;
        RecordingDialogs dialogs;
        Form1 window(dialogs, liveWindow(pupils_, documents_, options));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int ticksWhileBusy = 0;
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, [&] {
            // A timer fires only when events are processed, so a tick during the click shows that
            // the window was not blocked. With 20 ms ticks, half a second of waiting offers about
            // 25; one is enough. Ticks without the busy cursor do not count.
            if (QGuiApplication::overrideCursor() != nullptr) ++ticksWhileBusy;
        });
        ticks.start(20);
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);
        ticks.stop();

        QCOMPARE(dialogs.errors,
                 QStringList{"Не удалось запустить LibreOffice: программа запуска завершилась "
                             "(код 1)"});
        QVERIFY2(ticksWhileBusy > 0, "the window stood still while the office was awaited");
        // The cursor has to be restored after a failed start too, or the whole application would
        // go on looking busy.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(window.isVisible());
    }

    void withoutALiveOfficeTheWorkbookIsSavedAsBefore() {
        RecordingDialogs dialogs;
        dialogs.title = "Запасной путь";
        Form1 window(dialogs, liveWindow(pupils_, documents_, {}, "/nonexistent/verdaxo-calc.so"));
        window.FileListBox1->selectEverything();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);

        QCOMPARE(dialogs.errors, QStringList());
        QCOMPARE(QDir(documents_).entryList({"*.xlsx"}, QDir::Files).size(), 1);
        QCOMPARE(dialogs.opened.size(), std::size_t(1));
        QVERIFY(!window.isVisible());
    }

  private:
    std::optional<QTemporaryDir> temporary_;
    std::string pupils_;
    QString documents_;
};

}  // namespace
}  // namespace verdaxo::test

// Supplies main with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(verdaxo::test::LiveWindowTest)
#include "live_window_test.moc"
