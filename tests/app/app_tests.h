#pragma once
// The window's test classes, run one after another by main.cpp, and what they share.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialog_seam.h"

class QListWidget;
class QPoint;
class QWidget;

namespace verdaxo::test {

// Every test class registers itself, under its class name, with the macro below at
// the end of its file; main.cpp runs them all or the one named, and CMake registers
// one CTest entry per class it finds so marked in the sources.
using TestClassFactory = std::unique_ptr<QObject> (*)();
bool registerTestClass(const char* name, TestClassFactory make);
struct RegisteredTestClass {
    const char* name;
    TestClassFactory make;
};
// In registration order.
const std::vector<RegisteredTestClass>& registeredTestClasses();

#define VERDAXO_APP_TEST_CLASS(Class)                                                   \
    [[maybe_unused]] const bool registered##Class = ::verdaxo::test::registerTestClass( \
        #Class, []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); })

// Answers the window's dialogs as a test tells it to, and remembers what was shown.
class ScriptedDialogs : public DialogSeam {
  public:
    QString title;
    QString urlOpenFailure;       // what openUrl() answers; empty: opened
    QString workbookOpenFailure;  // what openWorkbook() answers; empty: opened

    int titlesAsked = 0;
    QStringList errors;
    QStringList infos;
    std::vector<QUrl> opened;
    QStringList workbooksOpened;
    // What the user met, in order: "error", "info", "open".
    QStringList events;
    // Whether the window took input while the opener was asked.
    bool windowEnabledWhileOpening = false;

    QString askTitle(QWidget*) override {
        ++titlesAsked;
        return title;
    }
    void showError(QWidget*, const QString& text) override {
        errors << text;
        events << "error";
    }
    void showInfo(QWidget*, const QString& text) override {
        infos << text;
        events << "info";
    }
    QString openUrl(const QUrl& url) override {
        opened.push_back(url);
        return urlOpenFailure;
    }
    QString openWorkbook(const QString& path) override;
};

// A home, settings and data folders of their own for the processes a test starts, no
// display and no desktop: nothing is registered to open anything. Undone at its end.
class EnvironmentOverride {
  public:
    explicit EnvironmentOverride(const QString& home);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  private:
    void set(const char* name, const std::optional<QString>& value);

    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

// Makes an empty file (and the folders on its way) at `path` (file-system bytes).
void makeFile(const std::string& path, const std::string& content = {});
void makeFolder(const std::string& path);
std::string bytes(const QString& path);

// A double-click as the platform delivers it: press, release, the double-click event
// (in place of the second press), release.
void doubleClickAt(QWidget* widget, const QPoint& at);

// Types `text` into `widget` key by key, non-Latin letters included.
void typeText(QWidget* widget, const QString& text);

// The rows of a list widget that are selected, as "0,2" ("" for none).
QString selectedRows(const QListWidget& list);

}  // namespace verdaxo::test
