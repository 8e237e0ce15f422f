// The file list's selection: one entry per click or Space, never a range; and the
// popup commands.

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "app/file_list_box.h"
#include "app/form1.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// Sends synthesized mouse and key input to a file list and compares the resulting selection,
// written as row numbers such as "0,2", with a table of expected results. The selection cases pass
// a step string to perform(), which uses the two small functions above it to aim and send events.
// The popup cases build a whole Form1 on a temporary folder and either trigger its actions or
// press keys on its list. Each test creates its own widgets, so no selection carries over from one
// table row to the next.
QPoint centreOf(FileListBox& list, int row) { return list.visualItemRect(list.item(row)).center(); }

void moveWithButtonDown(FileListBox& list, int row) {
    const QPoint at = centreOf(list, row);
    // The changed button is NoButton, as in any move, while the held buttons include the left one.
    // Without that held button the view would take the event for a hover and the drag cases would
    // test nothing.
    QMouseEvent move(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
}

// Steps, blank-separated: "c2" click row 2, "r2" right click, "s2" Shift+click,
// "d0-3" drag from row 0 to row 3, "w2" double-click, "k2" Space on row 2,
// "a" the select-all key.
void perform(FileListBox& list, const QString& steps) {
    // Mouse events go to the viewport because visualItemRect() answers in viewport coordinates;
    // key events go to the list itself.
    QWidget* area = list.viewport();
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        const QChar kind = step.front();
        // "d0-3" becomes {"0", "3"}, so row is 0 and the last row 3. "c2" gives the single part
        // "2". "a" gives one empty part, which reads as row 0 and is not used.
        const QStringList rows = step.mid(1).split('-');
        const int row = rows.front().toInt();
        if (kind == 'c') QTest::mouseClick(area, Qt::LeftButton, {}, centreOf(list, row));
        if (kind == 'r') QTest::mouseClick(area, Qt::RightButton, {}, centreOf(list, row));
        if (kind == 's') {
            QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, centreOf(list, row));
        }
        if (kind == 'w') doubleClickAt(area, centreOf(list, row));
        if (kind == 'k') {
            // NoUpdate moves the focus without touching the selection, so that a change can come
            // only from the Space press.
            list.setCurrentRow(row, QItemSelectionModel::NoUpdate);
            QTest::keyClick(&list, Qt::Key_Space);
        }
        if (kind == 'a') QTest::keySequence(&list, QKeySequence::SelectAll);
        if (kind == 'd') {
            const int last = rows.back().toInt();
            QTest::mousePress(area, Qt::LeftButton, {}, centreOf(list, row));
            // Passes over the rows one by one, as a hand would: "d0-3" moves over 1, 2 and 3.
            // Steps must be written downwards, as a smaller last row would send no moves.
            for (int over = row + 1; over <= last; ++over) moveWithButtonDown(list, over);
            QTest::mouseRelease(area, Qt::LeftButton, {}, centreOf(list, last));
        }
    }
}

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for its
// namesake, which then runs once per row.
class FileListTest : public QObject {
    Q_OBJECT
  private slots:
    void selection_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a click selects") << "c1"
                                         << "1";
        QTest::newRow("a second click clears") << "c1 c1"
                                               << "";
        QTest::newRow("clicks add up") << "c0 c2"
                                       << "0,2";
        QTest::newRow("right click leaves it") << "c0 r1"
                                               << "0";
        // The press toggles row 0 and the moves add nothing; a range selection would give
        // "0,1,2,3".
        QTest::newRow("drag selects no range") << "d0-3"
                                               << "0";
        QTest::newRow("Shift+click selects no range") << "c0 s3"
                                                      << "0,3";
        // Row 2 goes on with the first click and off with the second, leaving only row 0. In the
        // next case it starts selected, so it goes off and comes back on.
        QTest::newRow("double-click is two clicks") << "c0 w2"
                                                    << "0";
        QTest::newRow("double-click on a selected entry") << "c2 w2"
                                                          << "2";
        QTest::newRow("click after a double-click") << "w2 c2"
                                                    << "2";
        // Row 2 on, row 3 on, row 2 off: only 3 is left.
        QTest::newRow("Space toggles") << "k2 k3 k2"
                                       << "3";
        QTest::newRow("no select-all key") << "c1 a"
                                           << "1";
    }
    void selection() {
        QFETCH(QString, steps);
        QFETCH(QString, selected);
        FileListBox list;
        list.resize(200, 200);
        list.setEntries({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
        list.show();
        // The clicks are aimed at item rectangles, so the window has to be on screen and laid out
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        perform(list, steps);
        QCOMPARE(selectedRows(list), selected);
    }

    void refillSelectsNothingAndKeepsBytes() {
        FileListBox list;
        list.setEntries({"a.txt", "b.txt"});
        // Everything is selected before the refill, so a selection surviving by row number would
        // show up.
        list.selectEverything();
        // Neither byte can occur in valid UTF-8. Each is shown as one replacement character, hence
        // two before ".txt", while entryName() must still return the original bytes.
        const std::string notUtf8 = "\xC0\xFF.txt";
        list.setEntries({notUtf8, "c.txt"});
        QCOMPARE(selectedRows(list), QString());
        QCOMPARE(list.entryName(0), notUtf8);
        QCOMPARE(list.item(0)->text(), QString(QChar::ReplacementCharacter).repeated(2) + ".txt");
    }

    void popupCommands_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("after");
        QTest::newRow("Очистить") << "1,3" << QStringList{"N1"} << "";
        QTest::newRow("Выделить все") << "1" << QStringList{"N2"} << "0,1,2,3";
        QTest::newRow("Инверсия") << "1,3" << QStringList{"N3"} << "0,2";
        QTest::newRow("Инверсия of nothing") << "" << QStringList{"N3"} << "0,1,2,3";
        // Of four rows, "0,1" turns into "2,3" and then back into "0,1".
        QTest::newRow("Инверсия twice") << "0,1" << QStringList{"N3", "N3"} << "0,1";
    }
    void popupCommands() {
        QFETCH(QString, before);
        QFETCH(QStringList, commands);
        QFETCH(QString, after);
        QTemporaryDir folder;
        for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"}) {
            makeFile(bytes(folder.path()) + "/" + name);
        }
        ScriptedDialogs dialogs;
        Form1 window(dialogs, {bytes(folder.path()), {}, {}, {}});
        for (const QString& row : before.split(',', Qt::SkipEmptyParts)) {
            window.FileListBox1->item(row.toInt())->setSelected(true);
        }
        for (const QString& command : commands) {
            // The lookup goes by object name, so the names in the table must be those of the
            // window's actions.
            window.findChild<QAction*>(command)->trigger();
        }
        QCOMPARE(selectedRows(*window.FileListBox1), after);
    }

    // The popup from the keyboard as from the mouse, at the focused entry, the
    // selection left alone.
    void popupKeys_data() {
        // The key and modifiers travel through the table as plain int and are cast back to Qt's
        // types at the key press.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+F10") << int(Qt::Key_F10) << int(Qt::ControlModifier) << false;
    }
    void popupKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        QTemporaryDir folder;
        for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
            makeFile(bytes(folder.path()) + "/" + name);
        }
        ScriptedDialogs dialogs;
        Form1 window(dialogs, {bytes(folder.path()), {}, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FileListBox1->item(0)->setSelected(true);
        // The focused row 2 differs from the selected row 0, so the test can tell whether the
        // popup follows the focus and whether the selection stays put.
        window.FileListBox1->setCurrentRow(2, QItemSelectionModel::NoUpdate);
        window.FileListBox1->setFocus();

        QTest::keyClick(window.FileListBox1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // Checked straight after the key press, so the menu has to open without blocking until it
        // is closed.
        QCOMPARE(window.PopupMenu1->isVisible(), opens);
        if (opens) {
            const QRect entry = window.FileListBox1->visualItemRect(window.FileListBox1->item(2));
            // The menu's position is in screen coordinates, so the entry's rectangle is mapped
            // from the viewport before the two are compared.
            const QRect entryOnScreen(window.FileListBox1->viewport()->mapToGlobal(entry.topLeft()),
                                      entry.size());
            QVERIFY2(entryOnScreen.contains(window.PopupMenu1->pos()),
                     "the popup is not at the focused entry");
        }
        window.PopupMenu1->close();
        QCOMPARE(selectedRows(*window.FileListBox1), QString("0"));
    }

    void popupCommandsOnAnEmptyList() {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        Form1 window(dialogs, {bytes(folder.path()), {}, {}, {}});
        // The folder has no files, so the list is empty. The comparison also fixes the number and
        // order of the menu's commands.
        QCOMPARE(window.PopupMenu1->actions(), (QList<QAction*>{window.N1, window.N2, window.N3}));
        for (QAction* command : window.PopupMenu1->actions()) command->trigger();
        QCOMPARE(window.FileListBox1->count(), 0);
        QCOMPARE(window.FileListBox1->selectedItems().size(), 0);
    }
};

VERDAXO_APP_TEST_CLASS(FileListTest);

}  // namespace

}  // namespace verdaxo::test

#include "file_list_test.moc"
