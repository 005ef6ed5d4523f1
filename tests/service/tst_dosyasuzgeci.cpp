// The save dialog's filter: the screens write "Name|pattern" pairs, Qt's file
// dialogs read "Name (pattern)" joined by ";;".
#include "service/seams.h"

#include <QTest>

using namespace zelvora;

// Rows cover one pair, two pairs joined by ";;", empty input giving empty output, and a lone name
// passed through.
class TestDosyaSuzgeci : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void donusum_data();
    void donusum();
};

void TestDosyaSuzgeci::donusum_data()
{
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<QString>("qt");
    QTest::newRow("the export's filter")
        << QStringLiteral("Excel|*.xls*") << QStringLiteral("Excel (*.xls*)");
    QTest::newRow("two pairs") << QStringLiteral("Excel|*.xls*|Tümü|*.*")
                               << QStringLiteral("Excel (*.xls*);;Tümü (*.*)");
    QTest::newRow("empty") << QString() << QString();
    // A name with no "|" comes back unchanged, not as "Excel ()".
    QTest::newRow("a name with no pattern") << QStringLiteral("Excel") << QStringLiteral("Excel");
}

void TestDosyaSuzgeci::donusum()
{
    QFETCH(QString, yazilan);
    QFETCH(QString, qt);
    QCOMPARE(QtDosyaSuzgeci(yazilan), qt);
}

QTEST_MAIN(TestDosyaSuzgeci)
#include "tst_dosyasuzgeci.moc"
