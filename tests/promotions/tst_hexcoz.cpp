// Pictures come as hexadecimal text; what the text gives and which texts
// give nothing at all.
#include "promotions/hexcoz.h"

#include <QTest>

using namespace zelvora;

// Registers std::optional<QByteArray> with the meta-type system so it can be a data column.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestHexCoz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coz_data();
    void coz();
};

void TestHexCoz::coz_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<std::optional<QByteArray>>("beklenen");

    const auto baytlar = [](std::initializer_list<int> liste) {
        QByteArray b;
        for (int x : liste)
            b.append(char(x));
        return std::optional<QByteArray>(b);
    };
    // An empty optional stands for text that gives nothing at all, unlike a present but empty
    // array.
    const std::optional<QByteArray> hicbiri;

    // Empty text is a success with no bytes, not a failure.
    QTest::newRow("empty") << QString() << std::optional<QByteArray>(QByteArray());
    QTest::newRow("pairs") << QStringLiteral("00FF7F80") << baytlar({0x00, 0xFF, 0x7F, 0x80});
    QTest::newRow("lower and mixed case") << QStringLiteral("abCd0e") << baytlar({0xAB, 0xCD, 0x0E});
    QTest::newRow("jpeg start") << QStringLiteral("FFD8FFE0") << baytlar({0xFF, 0xD8, 0xFF, 0xE0});
    // A last single character is one digit and one byte of its own.
    QTest::newRow("odd length") << QStringLiteral("ABC") << baytlar({0xAB, 0x0C});
    QTest::newRow("one digit") << QStringLiteral("7") << baytlar({0x07});
    // Lower case counts in the last single digit too: "10f" gives 0x10 then 0x0F.
    QTest::newRow("odd, last f") << QStringLiteral("10f") << baytlar({0x10, 0x0F});

    // Any character outside 0-9, A-F and a-f fails the whole text, even after good pairs: blanks,
    // a sign, the x of a 0x prefix, a Turkish letter or a fullwidth digit.
    QTest::newRow("letters beyond F") << QStringLiteral("GG") << hicbiri;
    QTest::newRow("bad pair after good ones") << QStringLiteral("FFD8ZZ00") << hicbiri;
    QTest::newRow("bad second digit") << QStringLiteral("1X") << hicbiri;
    QTest::newRow("bad last single digit") << QStringLiteral("12Z") << hicbiri;
    QTest::newRow("blank inside") << QStringLiteral("1 23") << hicbiri;
    QTest::newRow("leading blank") << QStringLiteral(" 1") << hicbiri;
    QTest::newRow("sign") << QStringLiteral("-1") << hicbiri;
    QTest::newRow("0x prefix") << QStringLiteral("0x12") << hicbiri;
    QTest::newRow("turkish letter") << QStringLiteral("AÇ") << hicbiri;
    QTest::newRow("fullwidth digit") << QStringLiteral("1\uFF11") << hicbiri;
}

void TestHexCoz::coz()
{
    QFETCH(QString, metin);
    QFETCH(std::optional<QByteArray>, beklenen);
    const std::optional<QByteArray> sonuc = HexCoz(metin);
    // Success or failure must match first; bytes are compared only when bytes are expected, so
    // *sonuc is never read from an empty result.
    QCOMPARE(sonuc.has_value(), beklenen.has_value());
    if (beklenen)
        QCOMPARE(*sonuc, *beklenen);
}

QTEST_GUILESS_MAIN(TestHexCoz)
#include "tst_hexcoz.moc"
