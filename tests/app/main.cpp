// Runs the window's test classes in one application object: all of them, or the one
// named by the first argument (CTest registers each class on its own).

#include <QApplication>
#include <QTest>
#include <QtGlobal>
#include <cstring>
#include <utility>
#include <vector>

#include "app/application_setup.h"
#include "tests/app/app_tests.h"

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As the program does; the prompt's buttons and menus are Qt's, in Russian.
    if (!verdaxo::setUpApplication()) {
        qWarning("Qt's Russian translations are missing: run scripts/install-deps.sh");
        return 1;
    }

    const char* only = nullptr;
    std::vector<char*> arguments(argv, argv + argc);
    if (argc > 1 && argv[1][0] != '-') {
        only = argv[1];
        arguments.erase(arguments.begin() + 1);
    }
    int failed = 0;
    bool ran = false;
    for (const auto& [name, make] : verdaxo::test::registeredTestClasses()) {
        if (only != nullptr && std::strcmp(only, name) != 0) continue;
        ran = true;
        const std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), static_cast<int>(arguments.size()), arguments.data());
    }
    return ran && failed == 0 ? 0 : 1;
}
