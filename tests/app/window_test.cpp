// The window's own contract: size, controls, keyboard order, buttons, exit and help.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/directory_list_box.h"
#include "app/file_list_box.h"
#include "app/form1.h"
#include "app/lb_button.h"
#include "app/widget_dialogs.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// The test's dialogs, but the help handed to the real opener.
class RealHelpOpener : public ScriptedDialogs {
  public:
    QString openUrl(const QUrl& url) override {
        // Called for its record only; the scripted answer is dropped and the real opener's answer
        // is returned.
        ScriptedDialogs::openUrl(url);
        return WidgetDialogs().openUrl(url);
    }
};

// Where a test has both, the dialogs are declared before the window, so the window is destroyed
// first and never outlives the dialogs it was given.
class WindowTest : public QObject {
    Q_OBJECT
  private slots:
    void clientSizeFollowsTheFont() {
        ScriptedDialogs dialogs;
        Form1 window(dialogs);
        const double scale = window.layoutScale();
        QVERIFY(scale > 0.5 && scale < 4);
        // The base size is 289 by 448. A scale of 1.25 gives 361.25 and 560, hence a window of 361
        // by 560. The window is not shown yet, so the size must already be set by construction.
        QCOMPARE(window.size(), QSize(qRound(289 * scale), qRound(448 * scale)));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(window.windowTitle(), QString("Verdaxo"));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowContextHelpButtonHint)));
    }

    void controlsAndKeyboardOrder() {
        ScriptedDialogs dialogs;
        Form1 window(dialogs);
        QCOMPARE(window.GroupBox1->title(), QString("Установите набор файлов:"));
        QCOMPARE(window.GroupBox2->title(), QString("Действия:"));
        // Order on the screen, which differs from the keyboard order checked below: Tab reaches
        // LbButton2 before LbButton1, although LbButton1 stands to its left.
        const QList<LbButton*> leftToRight{window.LbButton3, window.LbButton1, window.LbButton2};
        const QStringList captions{"Просмотр результатов", "Справка", "Выход"};
        for (int i = 0; i < leftToRight.size(); ++i) {
            QCOMPARE(leftToRight[i]->text(), captions[i]);
            // In a dialog, a default button would also be pressed by Enter typed in another
            // control, such as one of the lists.
            QVERIFY(!leftToRight[i]->isDefault() && !leftToRight[i]->autoDefault());
            if (i > 0) QVERIFY(leftToRight[i - 1]->x() < leftToRight[i]->x());
        }
        const QList<QWidget*> tabOrder{window.DriveComboBox1, window.DirectoryListBox1,
                                       window.FileListBox1,   window.LbButton3,
                                       window.LbButton2,      window.LbButton1};
        QWidget* next = tabOrder.front();
        for (QWidget* expected : tabOrder.mid(1)) {
            // The focus chain also holds widgets that Tab passes over, such as group boxes, so the
            // loop steps at least once and goes on until a widget accepts Tab. A control slipped
            // in between two expected ones would fail the comparison.
            do next = next->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus));
            QCOMPARE(next->objectName(), expected->objectName());
        }
    }

    void buttonKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << 1;
        // Return and the keypad's Enter are separate key codes in Qt, so each has its own row.
        QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0;
    }
    void buttonKeys() {
        QFETCH(int, key);
        QFETCH(int, clicks);
        QWidget parent;
        // Declared after its parent so that it is destroyed first and leaves the parent's child
        // list; in the reverse order the parent would delete an object on the stack.
        LbButton button("Справка", &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        button.setFocus();
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QTest::keyClick(&button, Qt::Key(key));
        QCOMPARE(clicked.count(), clicks);
    }

    void exitClosesWithoutAsking() {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        Form1 window(dialogs, {bytes(folder.path()), {}, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton2, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // A sum of zero means that no question, error or message came up on the way out.
        QCOMPARE(dialogs.titlesAsked + dialogs.errors.size() + dialogs.infos.size(), 0);
    }

    void helpOpensTheEscapedLocationOncePerPress() {
        QTemporaryDir temporary;
        // Each odd character tests the escaping: an unescaped # would start a URL fragment and cut
        // the path short, and a bare % would read as the start of an escape.
        const QString programFolder = temporary.path() + "/a b#c%d Кир";
        ScriptedDialogs dialogs;
        Form1 window(dialogs, {bytes(temporary.path()), {}, programFolder, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton1, Qt::LeftButton);
        QTest::mouseClick(window.LbButton1, Qt::LeftButton);
        QCOMPARE(dialogs.opened.size(), std::size_t(2));
        QCOMPARE(dialogs.opened[0], dialogs.opened[1]);
        // Decoding must give back the plain path, while the line below checks the encoded form:
        // blank to %20, # to %23, % to %25 and the letter К to its UTF-8 bytes %D0%9A.
        QCOMPARE(dialogs.opened[0].toLocalFile(), programFolder + "/help/index.htm");
        QVERIFY(dialogs.opened[0].toEncoded().contains("/a%20b%23c%25d%20%D0%9A"));
        QVERIFY(dialogs.errors.isEmpty() && dialogs.infos.isEmpty());
        QVERIFY(window.isVisible());
    }

    // The opener's failure is said with the page's path, and the window stays as it was.
    void helpThatCannotBeOpenedIsSaidWithItsPath_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("end");  // the dialog's full stop, after a letter only
        QTest::newRow("no program for the page")
            << "на компьютере не назначена программа для файлов этого типа"
            << ".";
        QTest::newRow("no opener")
            << "на компьютере нет программы xdg-open, которая открывает файлы"
            << ".";
        // This text ends in a bracket, so no full stop follows; the two rows above end in a letter
        // and get one.
        QTest::newRow("the opener failed") << "программа xdg-open завершилась с ошибкой (код 4)"
                                           << "";
    }
    void helpThatCannotBeOpenedIsSaidWithItsPath() {
        QFETCH(QString, failure);
        QFETCH(QString, end);
        QTemporaryDir temporary;
        const QString programFolder = temporary.path() + "/a b#c Кир";
        // The files must exist before the window is built, because row 1 is selected straight
        // after that.
        for (const char* name : {"1.txt", "2.txt"}) makeFile(bytes(temporary.path()) + "/" + name);
        ScriptedDialogs dialogs;
        dialogs.urlOpenFailure = failure;
        Form1 window(dialogs, {bytes(temporary.path()), {}, programFolder, {}});
        window.FileListBox1->item(1)->setSelected(true);
        window.show();
        // Active, not merely exposed: QApplication::focusWidget(), compared at the end, is null
        // while no window of the program has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.LbButton1->setFocus();

        QTest::keyClick(window.LbButton1, Qt::Key_Space);

        QCOMPARE(dialogs.opened.size(), std::size_t(1));
        QCOMPARE(dialogs.errors, QStringList{"Не удалось открыть справку «" + programFolder +
                                             "/help/index.htm»: " + failure + end});
        QVERIFY(dialogs.infos.isEmpty());
        QVERIFY(window.isVisible() && window.isEnabled());
        // From here on, folder, selection and focus must be just as they were before the key
        // press.
        QCOMPARE(window.folderText(), bytes(temporary.path()));
        QCOMPARE(selectedRows(*window.FileListBox1), QString("1"));
        QCOMPARE(QApplication::focusWidget(), window.LbButton1);
    }

    // The real opener with no browser registered: what it says reaches the dialog.
    void helpWithoutABrowserIsSaid() {
        QTemporaryDir temporary;
        const QString programFolder = temporary.path() + "/program";
        // The page really exists here, so the failure can only come from the lack of a program to
        // show it.
        makeFile(bytes(programFolder) + "/help/index.htm", "<html></html>");
        // Must be in place before the click. Being declared after the temporary folder and before
        // the window, it restores the variables once the window is gone and before the folder is
        // deleted.
        const EnvironmentOverride environment(temporary.path() + "/home");
        RealHelpOpener dialogs;
        Form1 window(dialogs, {bytes(temporary.path()), {}, programFolder, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.LbButton1, Qt::LeftButton);
        // The same words as the first scripted row above, this time produced by WidgetDialogs,
        // with the full stop added after the letter.
        QCOMPARE(dialogs.errors,
                 QStringList{"Не удалось открыть справку «" + programFolder +
                             "/help/index.htm»: на компьютере не назначена программа для файлов "
                             "этого типа."});
        QVERIFY(window.isVisible() && window.isEnabled());
    }
};

VERDAXO_APP_TEST_CLASS(WindowTest);

}  // namespace

}  // namespace verdaxo::test

#include "window_test.moc"
