// The window's workbook under the user's Russian locale: the program's own start-up
// (the same setup main() makes), the real run wiring and the real .xlsx target, then
// the file checked against one the command line writes under C.UTF-8.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstring>
#include <optional>

#include "app/file_list_box.h"
#include "app/form1.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

const QString kExamples = QString::fromUtf8(VERDAXO_SOURCE_DIR "/examples");
const QString kChecker = QString::fromUtf8(VERDAXO_SOURCE_DIR "/tests/locale/check_numeric_xml.py");

class LocaleTest : public QObject {
    Q_OBJECT
  private slots:
    void windowWorkbookUnderRussianLocale() {
        // The test is registered to run under ru_RU.UTF-8: make sure it really does.
        const char* messages = std::setlocale(LC_MESSAGES, nullptr);
        QVERIFY2(messages != nullptr && std::strncmp(messages, "ru_RU", 5) == 0,
                 "the ru_RU.UTF-8 locale is missing (scripts/install-deps.sh makes it)");
        QCOMPARE(std::localeconv()->decimal_point, ".");

        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString documents = temporary.path() + "/Документы";
        ScriptedDialogs dialogs;
        dialogs.title = "9А профориентация";
        Form1 window(dialogs, {bytes(kExamples), documents, {}, {}});
        window.N2Click();
        window.LbButton3Click();
        QCOMPARE(dialogs.errors, QStringList());
        const QStringList saved = QDir(documents).entryList({"*.xlsx"}, QDir::Files);
        QCOMPARE(saved.size(), 1);

        const QString reference = temporary.path() + "/reference.xlsx";
        QProcess cli;
        QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
        plain.insert("LC_ALL", "C.UTF-8");
        plain.insert("LANG", "C.UTF-8");
        cli.setProcessEnvironment(plain);
        cli.start(VERDAXO_CLI_PATH,
                  {"--title", dialogs.title, "--output", reference, "--folder", kExamples});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);

        QProcess checker;
        checker.setProcessChannelMode(QProcess::MergedChannels);
        checker.start(VERDAXO_PYTHON, {kChecker, documents + '/' + saved.front(), reference});
        QVERIFY(checker.waitForFinished(60000));
        QVERIFY2(checker.exitCode() == 0, checker.readAll().constData());
    }
};

VERDAXO_APP_TEST_CLASS(LocaleTest);

}  // namespace

}  // namespace verdaxo::test

#include "locale_test.moc"
