// The dealers a server started with --load-dealers adds for load tests: each
// logs in from his own workstation with his own password and acts for a
// customer of his own.
#include "oturumac.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QTest>

#include <memory>

using namespace zelvora;

// Every slot shares the one server started in initTestCase and the three dealers it seeded; the
// data rows log in as different dealers of that same set.
class TestYukBayileri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exactlyTheAskedNumber();
    void dealerLogsInAsHisOwnCustomer_data();
    void dealerLogsInAsHisOwnCustomer();
    void wrongPasswordIsRefused();

private:
    std::unique_ptr<TestServer> m_server;
};

void TestYukBayileri::initTestCase()
{
    // "--load-dealers 3" asks for three dealers; exactlyTheAskedNumber checks that there are no
    // more and no fewer.
    m_server =
        std::make_unique<TestServer>(400, QStringList{QStringLiteral("--load-dealers"), QStringLiteral("3")});
    QString error;
    // A failed start ends the test case here, with the server's own reason printed, before any
    // slot runs.
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

void TestYukBayileri::exactlyTheAskedNumber()
{
    // The inner ORDER BY makes the joined list deterministic. Names are padded to four digits, so
    // three dealers give YUK0001 to YUK0003.
    QCOMPARE(m_server->sql(QStringLiteral("SELECT GROUP_CONCAT(ADI, ',') FROM (SELECT ADI FROM KULLANICI "
                                          "WHERE ADI LIKE 'YUK%' ORDER BY ADI)")),
             QStringLiteral("YUK0001,YUK0002,YUK0003"));
    // Three customers, none shared.
    QCOMPARE(
        m_server->tamsayi(QStringLiteral(
            "SELECT COUNT(DISTINCT CARINO) FROM KULLANICI WHERE ADI LIKE 'YUK%' AND CARINO IS NOT NULL")),
        3);
}

void TestYukBayileri::dealerLogsInAsHisOwnCustomer_data()
{
    QTest::addColumn<QString>("adi");
    QTest::addColumn<QString>("istasyon");
    QTest::addColumn<QString>("sifre");
    QTest::addColumn<QString>("carikod");
    // Both rows follow one pattern from dealer number n: station ZLVYUK000n, password the name
    // plus "!", customer code 120.98.000n. Rows 1 and 3 take the first and last of the three.
    QTest::newRow("YUK0001") << QStringLiteral("YUK0001") << QStringLiteral("ZLVYUK0001")
                             << QStringLiteral("YUK0001!") << QStringLiteral("120.98.0001");
    QTest::newRow("YUK0003") << QStringLiteral("YUK0003") << QStringLiteral("ZLVYUK0003")
                             << QStringLiteral("YUK0003!") << QStringLiteral("120.98.0003");
}

void TestYukBayileri::dealerLogsInAsHisOwnCustomer()
{
    QFETCH(QString, adi);
    QFETCH(QString, istasyon);
    QFETCH(QString, sifre);
    QFETCH(QString, carikod);

    const Giris g = girisYap(*m_server, istasyon, adi, sifre);
    QCOMPARE(g.kayit.ADI(), adi);
    QCOMPARE(g.kayit.AKTIF(), 1);
    QCOMPARE(g.kayit.MusteriTipi(), 0);
    QVERIFY(!g.anahtar.isEmpty());
    // The customer's number is looked up by its code in CARI, so the login record is checked
    // against the database rather than a fixed number.
    const qint64 carino =
        m_server->tamsayi(QStringLiteral("SELECT CARINO FROM CARI WHERE CARIKOD = '%1'").arg(carikod));
    QVERIFY(carino > 0);
    QCOMPARE(g.kayit.CARINO(), qint32(carino));
    QCOMPARE(g.kayit.carikod(), carikod);

    // The key he got acts for that customer.
    auto c = m_server->openBareConnection();
    // The key from login stands in for the password, so the call below works only if the server
    // accepts that key for this dealer.
    c->setParam(QStringLiteral("DSAuthUser"), adi);
    c->setParam(QStringLiteral("DSAuthPassword"), g.anahtar);
    TServerMethods1Client client(c.get());
    const TMobilCariBilgisi *kart = client.MobilCariBilgisiGetir(0, istasyon);
    QVERIFY(kart);
    QCOMPARE(kart->CARINO(), qint32(carino));
    QCOMPARE(kart->CARIKOD(), carikod);
}

void TestYukBayileri::wrongPasswordIsRefused()
{
    // The right password without its trailing "!", so it is wrong by one character.
    const Giris g = girisYap(*m_server, QStringLiteral("ZLVYUK0003"), QStringLiteral("YUK0003"),
                             QStringLiteral("YUK0003"));
    QVERIFY(g.kayit.ADI() != QStringLiteral("YUK0003"));
    QVERIFY(g.anahtar.isEmpty());
    QCOMPARE(g.kayit.CARINO(), 0);
}

QTEST_GUILESS_MAIN(TestYukBayileri)
#include "tst_yukbayileri.moc"
