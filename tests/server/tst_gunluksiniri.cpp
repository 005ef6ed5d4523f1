// The server's log under a flood: a category writes a bounded number of
// lines per second, says how many it left out, and does not hold back the
// others.
#include "server/log/gunluksiniri.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QTest>

using namespace zelvora::server;

namespace {

Q_LOGGING_CATEGORY(lcSel, "zelvora.test.flood", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSakin, "zelvora.test.quiet", QtInfoMsg)

QStringList yazilanlar;

void yakala(QtMsgType, const QMessageLogContext &baglam, const QString &metin)
{
    yazilanlar << QString::fromLatin1(baglam.category) + QLatin1Char(' ') + metin;
}

} // namespace

class TestGunlukSiniri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saniyedeSinirVeAtlananSayisi();
    void kategorilerBirbiriniBeklemez();
    void isleyiciUzerinden();
};

void TestGunlukSiniri::saniyedeSinirVeAtlananSayisi()
{
    qint64 saat = 5000;
    GunlukSiniri sinir(3, [&] { return saat; });
    qint64 atlanan = -1;
    int gecen = 0;
    for (int i = 0; i < 10; ++i)
        gecen += sinir.gecsin("a", &atlanan) ? 1 : 0;
    QCOMPARE(gecen, 3);

    // Still within the same second: nothing more.
    saat += 999;
    QVERIFY(!sinir.gecsin("a", &atlanan));

    // The next second: the first line says the 8 left out before it.
    saat += 1;
    QVERIFY(sinir.gecsin("a", &atlanan));
    QCOMPARE(atlanan, 8);
    QVERIFY(sinir.gecsin("a", &atlanan));
    QCOMPARE(atlanan, 0);
}

void TestGunlukSiniri::kategorilerBirbiriniBeklemez()
{
    qint64 saat = 0;
    GunlukSiniri sinir(2, [&] { return saat; });
    qint64 atlanan = -1;
    for (int i = 0; i < 50; ++i)
        sinir.gecsin("gurultulu", &atlanan);
    QVERIFY(sinir.gecsin("sakin", &atlanan));
    QCOMPARE(atlanan, 0);
    QVERIFY(sinir.gecsin(nullptr, &atlanan));
}

void TestGunlukSiniri::isleyiciUzerinden()
{
    qInstallMessageHandler(yakala);
    GunlukSiniriKur(5);
    for (int i = 0; i < 200; ++i)
        qCInfo(lcSel) << "refused" << i;
    qCWarning(lcSakin) << "still heard";
    qInstallMessageHandler(nullptr);

    QCOMPARE(yazilanlar.count(QStringLiteral("zelvora.test.quiet still heard")), 1);
    // A flood this fast fits in one second on any machine worth testing on;
    // a slow one lets a few more through, never all.
    const qsizetype sel = yazilanlar.size() - 1;
    QVERIFY2(sel >= 5 && sel < 50, qPrintable(QString::number(sel)));
    QCOMPARE(yazilanlar.first(), QStringLiteral("zelvora.test.flood refused 0"));
}

QTEST_GUILESS_MAIN(TestGunlukSiniri)
#include "tst_gunluksiniri.moc"
