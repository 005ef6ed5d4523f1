// Table packets and cell values that a first fuzzing run found the decoder
// and the display handling badly: each must be refused or shown as nothing,
// never read past the buffer, overflow or make the client spin.
#include "table/table.h"
#include "wire/codec.h"
#include "wire/errors.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace zelvora;

class TestBozukPaket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paketler_data();
    void paketler();
    void olmayanTarih_data();
    void olmayanTarih();
};

void TestBozukPaket::paketler_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("kabul");
    QTest::addColumn<int>("sutunlar");
    QTest::addColumn<int>("satirlar");
    // Columns (u32), per column name (u32 length + bytes), kind (u8), size
    // (i32); then rows (u32) and the columns' data.
    QTest::newRow("64-bit column, no rows")
        << QByteArray("01000000 01000000 41 03 00000000 00000000") << true << 1 << 0;
    QTest::newRow("float column, no rows")
        << QByteArray("01000000 01000000 41 04 00000000 00000000") << true << 1 << 0;
    QTest::newRow("text column, no rows")
        << QByteArray("01000000 01000000 41 01 00000000 00000000") << true << 1 << 0;
    QTest::newRow("no columns, no rows") << QByteArray("00000000 00000000") << true << 0 << 0;
    // Nothing bounded the count of rows without columns: the client then
    // walked four billion empty rows.
    QTest::newRow("no columns, 4294967295 rows") << QByteArray("00000000 FFFFFFFF") << false << 0 << 0;
    QTest::newRow("no columns, one row") << QByteArray("00000000 01000000") << false << 0 << 0;
    QTest::newRow("more rows than bytes")
        << QByteArray("01000000 01000000 41 03 00000000 FFFFFF00") << false << 0 << 0;
}

void TestBozukPaket::paketler()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, kabul);
    QFETCH(int, sutunlar);
    QFETCH(int, satirlar);
    const QByteArray paket = QByteArray::fromHex(hex.replace(' ', QByteArray()));
    if (!kabul) {
        QVERIFY_THROWS_EXCEPTION(wire::WireError, wire::decodeTable(paket));
        return;
    }
    const Table t = wire::decodeTable(paket);
    QCOMPARE(t.fieldCount(), sutunlar);
    QCOMPARE(t.recordCount(), qsizetype(satirlar));
}

void TestBozukPaket::olmayanTarih_data()
{
    QTest::addColumn<double>("deger");
    QTest::addColumn<QString>("beklenen");
    QTest::newRow("1e300") << 1e300 << QString();
    QTest::newRow("-1e300") << -1e300 << QString();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QString();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QString();
    // 45000 days after 30.12.1899, and half a day.
    QTest::newRow("a real date") << 45000.5 << QStringLiteral("15.03.2023 12:00:00");
    QTest::newRow("31.12.9999, the last one") << 2958465.0 << QStringLiteral("31.12.9999 00:00:00");
}

void TestBozukPaket::olmayanTarih()
{
    QFETCH(double, deger);
    QFETCH(QString, beklenen);
    const QDateTime an = fromOleDate(deger);
    QCOMPARE(an.isValid(), !beklenen.isEmpty());
    if (an.isValid())
        QCOMPARE(an.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), beklenen);
}

QTEST_GUILESS_MAIN(TestBozukPaket)
#include "tst_bozukpaket.moc"
