// The help's location: which of the two places, and escaped so that any folder works.

#include "app/help_location.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// Blanks, "#", "%" and Cyrillic letters, each of which breaks an unescaped location.
const QString kAwkwardFolder = "a b#c%d Кир";
const QByteArray kAwkwardEncoded = "a%20b%23c%25d%20%D0%9A%D0%B8%D1%80";

class HelpLocationTest : public QObject {
    Q_OBJECT
  private slots:
    void location_data() {
        QTest::addColumn<QStringList>("pages");  // relative to the awkward folder
        QTest::addColumn<QString>("expected");
        const QString beside = "bin/help/index.htm";
        const QString installed = "share/verdaxo/help/index.htm";
        QTest::newRow("none") << QStringList{} << beside;
        QTest::newRow("beside the program") << QStringList{beside} << beside;
        QTest::newRow("installed") << QStringList{installed} << installed;
        QTest::newRow("both") << QStringList{installed, beside} << beside;
    }
    void location() {
        QFETCH(QStringList, pages);
        QFETCH(QString, expected);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString root = temporary.path() + '/' + kAwkwardFolder;
        for (const QString& page : pages) makeFile(bytes(root + '/' + page));

        const QUrl url = helpLocation(root + "/bin");

        QCOMPARE(url.toLocalFile(), root + '/' + expected);
        QCOMPARE(url.toEncoded(), "file://" + QUrl::toPercentEncoding(temporary.path(), "/") + '/' +
                                      kAwkwardEncoded + '/' + expected.toUtf8());
    }
};

VERDAXO_APP_TEST_CLASS(HelpLocationTest);

}  // namespace

}  // namespace verdaxo::test

#include "help_location_test.moc"
