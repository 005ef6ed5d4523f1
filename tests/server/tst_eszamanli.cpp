// Eight demo dealers at the same moment against one server, each on its own
// thread and connection: adding lines, unmarking some, sending orders. No
// call may fail for the others' sake, and afterwards every basket and every
// order holds exactly its own dealer's lines.
#include "demogirisi.h"
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QMap>
#include <QTest>

#include <latch>
#include <thread>
#include <vector>

using namespace zelvora;
using zelvora::server::Db;

namespace {

// The first eight demo logins are dealers, login i + 1 of customer i + 1.
constexpr int bayiSayisi = 8;
constexpr int turSayisi = 3;   // orders per dealer
constexpr int satirSayisi = 8; // lines added per order
// Lines 3 and 7 of every round are unmarked and wait in the basket.
bool bekler(int satir)
{
    return satir % 4 == 3;
}

Table oku(TableReader *r)
{
    Table t;
    if (r)
        LoadFromReader(*r, t);
    return t;
}

} // namespace

class TestEszamanli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dealersAtTheSameMoment();

private:
    // The item of dealer d's line i in round r: nobody else ever adds it.
    qint64 kalem(int d, int r, int i) const { return m_kalemler.at((d * turSayisi + r) * satirSayisi + i); }
    // Runs one dealer's rounds on a connection of its own with `oturum`'s
    // parameters (his session among them); the failures it met, empty when none.
    QStringList bayi(int d, const QMap<QString, QString> &oturum, std::latch &basla);

    TestServer m_server{400};
    std::unique_ptr<Db> m_db;
    QList<qint64> m_kalemler;
};

void TestEszamanli::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_db = Db::open(m_server.databasePath());
    server::Statement st = m_db->prepare(QStringLiteral("SELECT STOKNO FROM STOK ORDER BY STOKNO LIMIT ?"));
    st.bindAll({qint64(bayiSayisi * turSayisi * satirSayisi)});
    while (st.step())
        m_kalemler << st.int64(0);
    QCOMPARE(m_kalemler.size(), bayiSayisi * turSayisi * satirSayisi);
    for (int d = 0; d < bayiSayisi; ++d) {
        QVERIFY(server::demoLogins().at(d).kind != 1 && server::demoLogins().at(d).kind != 2);
        auto c = m_server.openConnection(server::demoLogins().at(d).user);
        TServerMethods1Client client(c.get());
        client.SepetHepsiniSil(DemoGirisi(d));
    }
}

QStringList TestEszamanli::bayi(int d, const QMap<QString, QString> &oturum, std::latch &basla)
{
    QStringList hatalar;
    const qint32 carino = qint32(server::demoLogins().at(d).carino);
    try {
        // Made on the dealer's own thread, where its socket lives.
        auto c = std::make_unique<Connection>();
        for (auto it = oturum.cbegin(); it != oturum.cend(); ++it)
            c->setParam(it.key(), it.value());
        c->open();
        TServerMethods1Client client(c.get());
        basla.arrive_and_wait();
        for (int r = 0; r < turSayisi; ++r) {
            for (int i = 0; i < satirSayisi; ++i) {
                const qint32 sonuc =
                    client.SepetEkle2(DemoGirisi(d), carino, qint32(kalem(d, r, i)), QString(), QString(),
                                      1 + i, 20, 10 + i, 5, d + 1, 0, 0, 0, 0);
                if (sonuc != 1)
                    hatalar << QStringLiteral("SepetEkle2 %1/%2/%3: %4").arg(d).arg(r).arg(i).arg(sonuc);
            }
            Table sepet(client.SepetVer2(carino).table());
            for (sepet.first(); !sepet.eof(); sepet.next()) {
                const qint64 stokno = sepet.fieldByName(QStringLiteral("STOKNO")).asInteger();
                for (int i = 0; i < satirSayisi; ++i) {
                    if (bekler(i) && stokno == kalem(d, r, i))
                        client.SepetSecimGuncelle(sepet.fieldByName(QStringLiteral("SIRANO")).asInteger(), 0);
                }
            }
            if (!client.SiparisKaydet(DemoGirisi(d), carino, 2, 1, QStringLiteral("%1/%2").arg(d).arg(r),
                                      d + 1, 1))
                hatalar << QStringLiteral("SiparisKaydet %1/%2").arg(d).arg(r);
        }
    } catch (const std::exception &e) {
        hatalar << QString::fromUtf8(e.what());
    }
    return hatalar;
}

void TestEszamanli::dealersAtTheSameMoment()
{
    const qint64 sonSiparis = m_db->scalarInt(QStringLiteral("SELECT COALESCE(MAX(IDNO), 0) FROM SIPARIS"));

    // Every dealer logs in first, as each program does before its first order.
    std::vector<QMap<QString, QString>> oturumlar;
    for (int d = 0; d < bayiSayisi; ++d) {
        auto giris = m_server.openConnection(server::demoLogins().at(d).user);
        QVERIFY(!giris->param(QStringLiteral("DSAuthPassword")).isEmpty());
        oturumlar.push_back(giris->params());
    }

    std::latch basla(bayiSayisi);
    std::vector<QStringList> hatalar(bayiSayisi);
    {
        std::vector<std::jthread> isler;
        for (int d = 0; d < bayiSayisi; ++d)
            isler.emplace_back([&, d] { hatalar[d] = bayi(d, oturumlar[d], basla); });
    }
    for (int d = 0; d < bayiSayisi; ++d)
        QVERIFY2(hatalar[d].isEmpty(), qPrintable(hatalar[d].join(QLatin1Char('\n'))));

    for (int d = 0; d < bayiSayisi; ++d) {
        const qint32 carino = qint32(server::demoLogins().at(d).carino);
        // Each dealer looks at his own basket and orders.
        auto c = m_server.openConnection(server::demoLogins().at(d).user);
        TServerMethods1Client client(c.get());

        // The basket keeps exactly the lines this dealer unmarked.
        QMap<qint64, double> beklenen;
        for (int r = 0; r < turSayisi; ++r) {
            for (int i = 0; i < satirSayisi; ++i) {
                if (bekler(i))
                    beklenen.insert(kalem(d, r, i), 1 + i);
            }
        }
        Table sepet(client.SepetVer2(carino).table());
        QMap<qint64, double> gelen;
        for (sepet.first(); !sepet.eof(); sepet.next()) {
            QCOMPARE(sepet.fieldByName(QStringLiteral("CARINO")).asInteger(), carino);
            QCOMPARE(sepet.fieldByName(QStringLiteral("SEC")).asInteger(), 0);
            gelen.insert(sepet.fieldByName(QStringLiteral("STOKNO")).asInteger(),
                         sepet.fieldByName(QStringLiteral("MIKTAR")).asFloat());
        }
        QCOMPARE(gelen, beklenen);

        // One new order per round, with that round's marked lines and no others.
        Table siparisler = oku(client.OncekiSiparisler(carino));
        int yeni = 0;
        for (siparisler.first(); !siparisler.eof(); siparisler.next()) {
            const qint32 idno = siparisler.fieldByName(QStringLiteral("IDNO")).asInteger();
            if (idno <= sonSiparis)
                continue;
            ++yeni;
            const QStringList notu =
                siparisler.fieldByName(QStringLiteral("VERENINNOTU")).asString().split(QLatin1Char('/'));
            QCOMPARE(notu.size(), 2);
            QCOMPARE(notu[0].toInt(), d);
            const int r = notu[1].toInt();
            QMap<qint64, double> siparisBeklenen;
            for (int i = 0; i < satirSayisi; ++i) {
                if (!bekler(i))
                    siparisBeklenen.insert(kalem(d, r, i), 1 + i);
            }
            Table satirlar = oku(client.SiparisAyrintisi2(carino, idno));
            QMap<qint64, double> siparisGelen;
            for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
                QCOMPARE(satirlar.fieldByName(QStringLiteral("CARINO")).asInteger(), carino);
                siparisGelen.insert(satirlar.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger(),
                                    satirlar.fieldByName(QStringLiteral("MIKTAR")).asFloat());
            }
            QCOMPARE(siparisGelen, siparisBeklenen);
        }
        QCOMPARE(yeni, turSayisi);
    }
    // Nothing went anywhere else either.
    QCOMPARE(m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE IDNO > ?"), {sonSiparis}),
             qint64(bayiSayisi * turSayisi));
    QCOMPARE(
        m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE IDNO > ?"), {sonSiparis}),
        qint64(bayiSayisi * turSayisi * (satirSayisi - 2)));
}

QTEST_GUILESS_MAIN(TestEszamanli)
#include "tst_eszamanli.moc"
