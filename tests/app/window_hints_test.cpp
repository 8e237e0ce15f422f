// The window's hints as a window manager reads them from the X server: a dialog of fixed
// size whose title bar carries the close box only, no minimise or maximise box. Runs
// under Xvfb on the X11 platform; xprop (x11-utils) reads the properties back.

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/form1.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// The Motif window manager hints' bits.
constexpr unsigned kHintsFunctions = 0x1;
constexpr unsigned kHintsDecorations = 0x2;
constexpr unsigned kFunctionAll = 0x1;
constexpr unsigned kFunctionMove = 0x4;
constexpr unsigned kFunctionMinimize = 0x8;
constexpr unsigned kFunctionMaximize = 0x10;
constexpr unsigned kFunctionClose = 0x20;
constexpr unsigned kDecorationAll = 0x1;
constexpr unsigned kDecorationTitle = 0x8;
constexpr unsigned kDecorationMinimize = 0x20;
constexpr unsigned kDecorationMaximize = 0x40;

// A property of the window as xprop prints it, after "NAME = " (or ":").
QString windowProperty(const QWidget& window, const char* name) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.winId()), "-notype", name});
    if (!xprop.waitForFinished(30000) || xprop.exitCode() != 0) return {};
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype at = line.indexOf(QRegularExpression("[=:]"));
    return at < 0 ? QString() : line.mid(at + 1).trimmed();
}

class WindowHintsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }

    void titleBarWithTheCloseBoxOnly() {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        Form1 window(dialogs, {bytes(folder.path()), {}, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString motif = windowProperty(window, "_MOTIF_WM_HINTS");
        const QStringList fields = motif.split(',', Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 3, qPrintable("_MOTIF_WM_HINTS: " + motif));
        unsigned hints[3] = {};
        for (int i = 0; i < 3; ++i) {
            bool read = false;
            hints[i] = fields[i].trimmed().toUInt(&read, 16);
            QVERIFY2(read, qPrintable(motif));
        }
        const unsigned flags = hints[0];
        const unsigned functions = hints[1];
        const unsigned decorations = hints[2];
        QVERIFY2((flags & kHintsFunctions) && (flags & kHintsDecorations), qPrintable(motif));
        // Qt adds "resize" to the functions of every framed window; the size hints below
        // keep it from taking effect.
        QVERIFY2(!(functions & (kFunctionAll | kFunctionMinimize | kFunctionMaximize)),
                 qPrintable("functions: " + motif));
        QVERIFY2((functions & kFunctionClose) && (functions & kFunctionMove),
                 qPrintable("functions: " + motif));
        QVERIFY2(!(decorations & (kDecorationAll | kDecorationMinimize | kDecorationMaximize)),
                 qPrintable("decorations: " + motif));
        QVERIFY2(decorations & kDecorationTitle, qPrintable("decorations: " + motif));

        QVERIFY2(
            windowProperty(window, "_NET_WM_WINDOW_TYPE").startsWith("_NET_WM_WINDOW_TYPE_DIALOG"),
            "not a dialog");
        const QString size = QString("%1 by %2").arg(window.width()).arg(window.height());
        QProcess xprop;
        xprop.start("xprop", {"-id", QString::number(window.winId()), "WM_NORMAL_HINTS"});
        QVERIFY(xprop.waitForFinished(30000));
        const QString sizes = QString::fromUtf8(xprop.readAllStandardOutput());
        QVERIFY2(sizes.contains("minimum size: " + size) && sizes.contains("maximum size: " + size),
                 qPrintable(sizes));
    }
};

}  // namespace
}  // namespace verdaxo::test

QTEST_MAIN(verdaxo::test::WindowHintsTest)
#include "window_hints_test.moc"
