// While "Просмотр результатов" runs, on the window's own thread, the window shows that
// it works: the prompt's place is drawn again before the run starts, the cursor is busy
// until the run ends (whichever way it ends), what needs drawing is drawn meanwhile, and
// the window takes no close request until the run is over.

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <stdexcept>

#include "app/form1.h"
#include "app/title_prompt.h"
#include "run/run_target.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The real heading prompt, confirmed as soon as it is up; the window's paints counted
// from the moment it closed.
class PromptingDialogs : public ScriptedDialogs {
  public:
    PaintCounter* painted = nullptr;
    int paintsWhenPromptClosed = -1;
    bool cursorBusyAtError = true;

    QString askTitle(QWidget* parent) override {
        ++titlesAsked;
        TitlePrompt prompt(parent);
        QTimer::singleShot(0, &prompt, [&prompt] {
            prompt.titleEdit()->setText(QStringLiteral("9А"));
            prompt.accept();
        });
        prompt.exec();
        paintsWhenPromptClosed = painted->paints;
        return prompt.answer();
    }
    void showError(QWidget* parent, const QString& text) override {
        cursorBusyAtError = QGuiApplication::overrideCursor() != nullptr;
        ScriptedDialogs::showError(parent, text);
    }
};

// What the run saw of the window while it went.
struct Seen {
    bool cursorBusy = false;
    int paintsBeforeRun = 0;
    int paintsAfterUpdate = 0;
    int paintsAtUpdate = 0;
    bool visibleAfterCloseRequest = false;
};

// A target that looks at the window while "running": prompt, then a file processed
// after the window needed drawing and a close request came.
class WatchingTarget : public RunTarget {
  public:
    WatchingTarget(Form1& window, PaintCounter& painted, Seen& seen, std::function<void()> end)
        : window_(window), painted_(painted), seen_(seen), end_(std::move(end)) {}

    RunOutcome run(RunSelection& selection) override {
        selection.promptTitle();
        seen_.cursorBusy = QGuiApplication::overrideCursor() != nullptr &&
                           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        seen_.paintsBeforeRun = painted_.paints;
        window_.update();
        seen_.paintsAtUpdate = painted_.paints;
        selection.fileProcessed(1, 2);
        seen_.paintsAfterUpdate = painted_.paints;
        // The close box pressed (as the window system delivers it).
        QCoreApplication::postEvent(window_.windowHandle(), new QCloseEvent);
        selection.fileProcessed(2, 2);
        seen_.visibleAfterCloseRequest = window_.isVisible();
        end_();
        RunOutcome outcome;
        outcome.errorText = "File not found.";
        return outcome;
    }
    bool isLive() const override { return false; }

  private:
    Form1& window_;
    PaintCounter& painted_;
    Seen& seen_;
    std::function<void()> end_;
};

class BusyRunTest : public QObject {
    Q_OBJECT
  private slots:
    void theWindowShowsThatItWorks_data() {
        QTest::addColumn<bool>("throws");
        QTest::newRow("a failed run") << false;
        QTest::newRow("an exception out of the run") << true;
    }
    void theWindowShowsThatItWorks() {
        QFETCH(bool, throws);
        QTemporaryDir folder;
        PromptingDialogs dialogs;
        Seen seen;
        std::optional<PaintCounter> painted;
        Form1* shown = nullptr;
        WindowSetup setup{bytes(folder.path()), folder.path(), {}};
        setup.run.redrawInterval = std::chrono::milliseconds(0);
        setup.run.makeTarget = [&](TargetRequest) -> std::unique_ptr<RunTarget> {
            return std::make_unique<WatchingTarget>(*shown, *painted, seen, [throws] {
                if (throws) throw std::runtime_error("out of the run");
            });
        };
        Form1 window(dialogs, std::move(setup));
        shown = &window;
        painted.emplace(window);
        dialogs.painted = &*painted;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        if (throws) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, window.LbButton3Click());
        } else {
            window.LbButton3Click();
        }

        QCOMPARE(dialogs.titlesAsked, 1);
        QVERIFY2(seen.paintsBeforeRun > dialogs.paintsWhenPromptClosed,
                 "the prompt's place was not drawn again before the run");
        QVERIFY2(seen.cursorBusy, "no busy cursor during the run");
        QVERIFY2(seen.paintsAfterUpdate > seen.paintsAtUpdate, "no drawing during the run");
        QVERIFY2(seen.visibleAfterCloseRequest, "closed in the middle of the run");
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        if (!throws) {
            QCOMPARE(dialogs.errors, QStringList{"File not found."});
            QVERIFY2(!dialogs.cursorBusyAtError, "the error came up under a busy cursor");
        }
        QVERIFY(window.isVisible());
    }
};

VERDAXO_APP_TEST_CLASS(BusyRunTest);

}  // namespace
}  // namespace verdaxo::test

#include "busy_run_test.moc"
