// The heading prompt and the message boxes.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "app/title_prompt.h"
#include "app/widget_dialogs.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

class DialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void promptLooksAsDesigned() {
        TitlePrompt prompt;
        QCOMPARE(prompt.windowTitle(), QString("Название"));
        QVERIFY(prompt.isModal());
        const auto labels = prompt.findChildren<QLabel*>();
        // Exactly one label is expected, which also makes front() valid on the next line.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front()->text(), QString("Введите название получаемых результатов:"));
        QVERIFY(prompt.titleEdit()->text().isEmpty());
        // Qt's Russian: "OK" keeps its letters, "Cancel" reads "Отмена".
        QCOMPARE(prompt.okButton()->text(), QString("OK"));
        QCOMPARE(prompt.cancelButton()->text(), QString("Отмена"));
        // As the default button, OK is what Enter in the field presses.
        QVERIFY(prompt.okButton()->isDefault());
    }

    void promptFieldMenuIsRussian() {
        TitlePrompt prompt;
        // createStandardContextMenu() hands the menu over to its caller, so it is owned here.
        const std::unique_ptr<QMenu> menu(prompt.titleEdit()->createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            // The text before the shortcut, without its accelerator mark.
            const QString item = action->text().section('\t', 0, 0).remove('&');
            items << item;
            // A Latin letter betrays an untranslated item. Shortcuts such as Ctrl+C are cut off
            // above because they would fail this check in any language.
            QVERIFY2(!item.contains(QRegularExpression("[A-Za-z]")), qPrintable(item));
        }
        // An empty menu would pass the loop above, so the presence of known items is checked too.
        for (const char* expected :
             {"Отменить действие", "Копировать", "Вставить", "Удалить", "Выделить всё"}) {
            QVERIFY2(items.contains(QString(expected)), qPrintable(items.join(" | ")));
        }
    }

    // Each row types a text, leaves the prompt in one way and gives the expected answer:
    // confirming keeps the text, while Esc, Cancel and the close box give an empty one.
    void promptAnswer_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Enter") << "9А класс"
                               << "enter"
                               << "9А класс";
        QTest::newRow("OK") << "9А класс"
                            << "ok"
                            << "9А класс";
        QTest::newRow("Esc") << "9А класс"
                             << "esc"
                             << "";
        QTest::newRow("Cancel") << "9А класс"
                                << "cancel"
                                << "";
        QTest::newRow("close box") << "9А класс"
                                   << "close"
                                   << "";
        // The field takes at most 255 characters: of the 300 typed, the last 45 are dropped and
        // the prompt still confirms.
        QTest::newRow("255 characters kept")
            << QString(300, QChar(u'ж')) << "enter" << QString(255, QChar(u'ж'));
    }
    void promptAnswer() {
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QString, expected);
        TitlePrompt prompt;
        prompt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        typeText(prompt.titleEdit(), typed);
        // Both keys are sent to the field, where the user would be typing, so they have to take
        // effect on the prompt from there.
        if (leave == "enter") QTest::keyClick(prompt.titleEdit(), Qt::Key_Return);
        if (leave == "esc") QTest::keyClick(prompt.titleEdit(), Qt::Key_Escape);
        if (leave == "ok") prompt.okButton()->click();
        if (leave == "cancel") prompt.cancelButton()->click();
        if (leave == "close") prompt.close();
        // Also catches a row whose way of leaving matches none of the lines above, since the
        // prompt would still be up.
        QVERIFY(!prompt.isVisible());
        QCOMPARE(prompt.answer(), expected);
    }

    void errorBox() {
        // A message quoting a file's text must not turn into markup.
        const QString text = "'<b>12а</b>' is not a valid integer value.";
        // The box is only built and not run, so the test has no modal loop to leave.
        const auto box = makeMessageBox(QMessageBox::Critical, text, nullptr);
        QCOMPARE(box->windowTitle(), QString("Verdaxo"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->text(), text);
        // text() returns the string as given even when it would be drawn as markup, so it takes
        // the format to prove that the tags are shown literally.
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }
};

VERDAXO_APP_TEST_CLASS(DialogsTest);

}  // namespace

}  // namespace verdaxo::test

#include "dialogs_test.moc"
