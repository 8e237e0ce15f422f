// "Просмотр результатов": the run with the window as its view, the workbook saved into
// the documents folder and opened, and what the user sees after it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/file_list_box.h"
#include "app/form1.h"
#include "app/lb_button.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

const std::string kExamples = std::string(VERDAXO_SOURCE_DIR) + "/examples";

QStringList workbooksIn(const QString& folder) {
    return QDir(folder).entryList({"*.xlsx"}, QDir::Files);
}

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
        QCOMPARE(dialogs.opened.size(), std::size_t(1));
        QCOMPARE(dialogs.opened.front().toLocalFile(), documents_ + '/' + saved.front());
        QVERIFY(dialogs.infos.isEmpty());
        QVERIFY(!window.isVisible());
    }

    void unopenedWorkbookIsShownByItsPath() {
        ScriptedDialogs dialogs;
        dialogs.openSucceeds = false;
        Form1 window(dialogs, {pupils_, documents_, {}, {}});
        window.LbButton3Click();
        const QStringList saved = workbooksIn(documents_);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(dialogs.infos.size(), 1);
        QVERIFY(dialogs.infos.front().contains(documents_ + '/' + saved.front()));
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

        QCOMPARE(dialogs.errors, QStringList{"File not found."});
        QVERIFY(window.isVisible());
        QCOMPARE(window.folderText(), pupils_);
        QCOMPARE(window.itemCount(), 2);
        QCOMPARE(selectedRows(*window.FileListBox1), QString("0,1"));
        // What was written before the failure is kept and shown.
        QCOMPARE(workbooksIn(documents_).size(), 1);
        QCOMPARE(dialogs.opened.size(), std::size_t(1));

        // A second run starts afresh: a new prompt and a new workbook.
        window.FileListBox1->item(1)->setSelected(false);
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);
        QCOMPARE(dialogs.titlesAsked, 2);
        QCOMPARE(dialogs.errors.size(), 1);
        QCOMPARE(workbooksIn(documents_).size(), 2);
        QVERIFY(!window.isVisible());
    }

    void unwritableTargetKeepsTheWindow() {
        const std::string target = bytes(temporary_->path()) + "/missing/summary.xlsx";
        ScriptedDialogs dialogs;
        Form1 window(dialogs,
                     {pupils_, documents_, {}, [&target](XlsxFileOffice::PathChooser) {
                          return std::make_unique<XlsxFileOffice>([&target] { return target; });
                      }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton3, Qt::LeftButton);
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.front().contains(QString::fromStdString(target)),
                 qPrintable(dialogs.errors.front()));
        QVERIFY(dialogs.opened.empty());
        QVERIFY(window.isVisible());
    }

  private:
    std::optional<QTemporaryDir> temporary_;
    std::string pupils_;
    QString documents_;
};

}  // namespace

std::unique_ptr<QObject> newRunWiringTest() { return std::make_unique<RunWiringTest>(); }

}  // namespace verdaxo::test

#include "run_wiring_test.moc"
