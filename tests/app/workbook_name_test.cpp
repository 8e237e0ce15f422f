// The name a run's workbook is saved under.

#include "run/workbook_name.h"

#include <QTest>
#include <set>

#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// A fixed stamp keeps the expected names constant; it has no colon, and with its blank and the
// extension it makes the tail.
const std::string kStamp = "2026-12-20 14-05";

class WorkbookNameTest : public QObject {
    Q_OBJECT
  private slots:
    void name_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        const QString tail = " 2026-12-20 14-05.xlsx";
        QTest::newRow("heading") << "9А класс" << none << "9А класс" + tail;
        QTest::newRow("empty") << "" << none << "Сводка" + tail;
        // A brace at any position discards the whole heading in favour of the fallback name, as
        // this row and the next two show.
        QTest::newRow("brace first") << "{9А" << none << "Сводка" + tail;
        QTest::newRow("brace inside") << "9{А" << none << "Сводка" + tail;
        QTest::newRow("brace last") << "9А{" << none << "Сводка" + tail;
        // The literal is split so that d is not read as a further hex digit of \x7f, and the null
        // is added apart because it would end a C string. Slash, tab, delete and null each become
        // one underscore.
        QTest::newRow("slash and controls") << QString(
                                                   "a/b\tc\x7f"
                                                   "d") +
                                                   QChar(0) + "e"
                                            << none << "a_b_c_d_e" + tail;
        QTest::newRow("leading dots") << "..скрытый" << none << "скрытый" + tail;
        QTest::newRow("only dots and blanks") << " . . " << none << "Сводка" + tail;
        QTest::newRow("outer blanks") << "  9А  " << none << "9А" + tail;
        // Numbering starts at 2, and each candidate is checked again until one is free.
        QTest::newRow("taken twice")
            << "9А" << QStringList{"9А" + tail, "9А 2026-12-20 14-05 (2).xlsx"}
            << "9А 2026-12-20 14-05 (3).xlsx";
        // 22 bytes of tail leave 233 for the heading: 116 two-byte letters.
        QTest::newRow("long Cyrillic")
            << QString(255, QChar(u'Ж')) << none << QString(116, QChar(u'Ж')) + tail;
        // The mark " (2)" takes 4 more bytes: 255 - 26 = 229, room for 114 two-byte letters with
        // one byte left over.
        QTest::newRow("long Cyrillic, taken")
            << QString(255, QChar(u'Ж')) << QStringList{QString(116, QChar(u'Ж')) + tail}
            << QString(114, QChar(u'Ж')) + " 2026-12-20 14-05 (2).xlsx";
        // Four-byte characters are cut whole: 1 + 58 * 4 = 233.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        // A 59th character would need 1 + 59 * 4 = 237 bytes, over the 233 available.
        QTest::newRow("surrogate pairs")
            << "x" + smile.repeated(100) << none << "x" + smile.repeated(58) + tail;
    }
    void name() {
        QFETCH(QString, heading);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        std::set<std::string> used;
        for (const QString& name : taken) used.insert(name.toStdString());
        // The callback answers whether a name is taken, so the test needs no files on disk.
        const std::string name = workbookFileName(
            heading.toStdU16String(), kStamp,
            [&used](const std::string& candidate) { return used.count(candidate) > 0; });
        // size() counts UTF-8 bytes, not letters, and the limit is in bytes too.
        QVERIFY(name.size() <= kMaxWorkbookNameBytes);
        QCOMPARE(QString::fromStdString(name), expected);
    }
};

VERDAXO_APP_TEST_CLASS(WorkbookNameTest);

}  // namespace

}  // namespace verdaxo::test

#include "workbook_name_test.moc"
