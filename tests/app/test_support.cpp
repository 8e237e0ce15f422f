/*
 * Support code shared by the window tests. ScriptedDialogs records what the program asks for and
 * answers with a result the test chose beforehand, so no real dialog or program opens. Test
 * classes enter one list through registerTestClass during static initialisation, and
 * registeredTestClasses hands that list out later. EnvironmentOverride hides the machine's desktop
 * settings for as long as it lives, then puts the old values back. The free helpers prepare files,
 * send mouse and key events, and turn a list's selection into comparable text.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "tests/app/app_tests.h"

namespace verdaxo::test {

QString ScriptedDialogs::openWorkbook(const QString& path) {
    workbooksOpened << path;
    events << "open";
    // Looks at the window at the very moment of opening: an enabled Form1 sets the flag, and
    // nothing here clears it again.
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("Form1") && top->isEnabled()) {
            windowEnabledWhileOpening = true;
        }
    }
    return workbookOpenFailure;
}

namespace {

// Filled by the classes' static registrations, before main() runs.
std::vector<RegisteredTestClass>& testClasses() {
    // A local static is built on the first call, so registrations from several source files work
    // in whatever order they run.
    static std::vector<RegisteredTestClass> classes;
    return classes;
}

}  // namespace

bool registerTestClass(const char* name, TestClassFactory make) {
    testClasses().push_back({name, make});
    return true;
}

const std::vector<RegisteredTestClass>& registeredTestClasses() { return testClasses(); }

EnvironmentOverride::EnvironmentOverride(const QString& home) {
    const QString empty = home + "/nothing";
    // mkpath also creates home itself, which the mailcap file below needs.
    QDir().mkpath(empty);
    set("HOME", home);
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                               "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        set(folder, empty);
    }
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
          "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP"}) {
        set(name, std::nullopt);
    }
    // Its last resorts find nothing either: no mailcap entry, and a "browser" that
    // always fails in place of any text browser the machine may have.
    QFile mailcap(home + "/mailcap");
    if (mailcap.open(QIODevice::WriteOnly)) mailcap.close();
    set("MAILCAPS", mailcap.fileName());
    set("BROWSER", QStringLiteral("false"));
}

EnvironmentOverride::~EnvironmentOverride() {
    // The order of restoring does not matter because the constructor sets each name just once.
    for (const auto& [name, value] : saved_) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
}

void EnvironmentOverride::set(const char* name, const std::optional<QString>& value) {
    // Unset and empty must stay apart: qgetenv returns an empty array for both, so the set check
    // comes first.
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt);
    if (value) {
        qputenv(name, value->toLocal8Bit());
    } else {
        qunsetenv(name);
    }
}

void makeFolder(const std::string& path) { std::filesystem::create_directories(path); }

void makeFile(const std::string& path, const std::string& content) {
    makeFolder(std::filesystem::path(path).parent_path().native());
    std::ofstream(path, std::ios::binary) << content;
}

std::string bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

void doubleClickAt(QWidget* widget, const QPoint& at) {
    // Through the window, where Qt itself turns the second press into the
    // double-click event.
    QWidget* window = widget->window();
    // The window must have been shown, since windowHandle() is null until the native window
    // exists.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

void typeText(QWidget* widget, const QString& text) {
    // The text travels in the event under an unknown key code, so Cyrillic needs no keyboard
    // layout.
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(character), {});
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(character), {});
    }
}

// Rows 0 and 2 selected give "0,2"; no selection gives an empty string.
QString selectedRows(const QListWidget& list) {
    QStringList rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected()) rows << QString::number(row);
    }
    return rows.join(',');
}

}  // namespace verdaxo::test
