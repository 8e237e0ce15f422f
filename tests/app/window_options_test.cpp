// `verdaxo --help` and `verdaxo --version`: printed, the program ends with status 0,
// before any window and without a display; anything else starts the window as before.

#include "app/window_options.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// Splits on blanks alone, without quoting: "-platform offscreen --help" becomes three arguments
// and an empty line becomes none.
std::vector<std::string> argumentsOf(const QString& line) {
    std::vector<std::string> arguments;
    for (const QString& argument : line.split(' ', Qt::SkipEmptyParts)) {
        arguments.push_back(argument.toStdString());
    }
    return arguments;
}

class WindowOptionsTest : public QObject {
    Q_OBJECT
  private slots:
    void informationAsked_data() {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("asked");  // "usage", "version" or "" (the window starts)
        QTest::newRow("--help") << "--help"
                                << "usage";
        QTest::newRow("-h") << "-h"
                            << "usage";
        QTest::newRow("--version") << "--version"
                                   << "version";
        QTest::newRow("-V") << "-V"
                            << "version";
        // The option's value, "offscreen", must not stop the search before it reaches --help.
        QTest::newRow("after Qt's options") << "-platform offscreen --help"
                                            << "usage";
        QTest::newRow("the first one wins") << "--version --help"
                                            << "version";
        // A bare -- ends the options, so the --help behind it is an ordinary argument.
        QTest::newRow("after --") << "-- --help"
                                  << "";
        QTest::newRow("nothing") << ""
                                 << "";
        QTest::newRow("Qt's options alone") << "-platform offscreen"
                                            << "";
        // Options are compared whole; a prefix match would wrongly answer with the usage text
        // here.
        QTest::newRow("a longer word") << "--helpful"
                                       << "";
    }
    void informationAsked() {
        QFETCH(QString, arguments);
        QFETCH(QString, asked);
        const std::optional<std::string> text = verdaxo::informationAsked(argumentsOf(arguments));
        if (asked.isEmpty()) {
            QVERIFY(!text);
        } else {
            // QVERIFY leaves the function on failure, so the next line dereferences text only when
            // it holds a value.
            QVERIFY(text);
            QCOMPARE(*text, asked == "usage" ? windowUsageText() : windowVersionText());
        }
    }

    void theTextsSayWhatTheyAre() {
        QVERIFY(windowUsageText().starts_with(
            "Использование: verdaxo [-h | --help | -V | --version]\n"));
        // VERDAXO_VERSION has to be a string literal, as it is joined to its neighbours at compile
        // time.
        QVERIFY(windowVersionText().starts_with("verdaxo " VERDAXO_VERSION "\n"));
    }

    // The program itself, with no display to open a window on.
    void theProgramPrintsAndEnds_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        // The expected output is the complete text from the same function the program's answer is
        // checked against above, down to the last line break.
        QTest::newRow("--help") << "--help" << QString::fromStdString(windowUsageText());
        QTest::newRow("-V") << "-V" << QString::fromStdString(windowVersionText());
    }
    void theProgramPrintsAndEnds() {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: an inherited "offscreen" would let Qt start without a display,
        // and the test would no longer show that the text comes before any window.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        environment.insert("LC_ALL", "C.UTF-8");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(VERDAXO_WINDOW_PATH, {option});
        // False both when the program cannot be started and when it still runs after 30 seconds,
        // for instance because it opened a window.
        QVERIFY(program.waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), expected);
        QCOMPARE(program.exitCode(), 0);
        // Even a warning from Qt about the absent display fails the test.
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }
};

VERDAXO_APP_TEST_CLASS(WindowOptionsTest);

}  // namespace
}  // namespace verdaxo::test

#include "window_options_test.moc"
