// The login against a real server: who gets a session key, what a refused
// login learns, and that every other request needs a live session.
#include "oturumac.h"
#include "server/demo/demodata.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "testserver.h"
#include "wire/errors.h"
#include "wire/objects.h"

#include <QTest>
#include <QThread>

#include <memory>

using namespace zelvora;

namespace {

const QString oturumKapandi =
    QStringLiteral("Oturumunuz kapanmış. Lütfen programı yeniden başlatıp giriş yapın.");

server::DemoLogin demoGirisi(const QString &user)
{
    for (const server::DemoLogin &l : server::demoLogins()) {
        if (l.user == user)
            return l;
    }
    return {};
}

void oturumuKoy(Connection &c, const QString &user, const QString &anahtar)
{
    c.setParam(QStringLiteral("DSAuthUser"), user);
    c.setParam(QStringLiteral("DSAuthPassword"), anahtar);
}

// A refused login learns nothing of the account behind the workstation.
void hesaptanBirSeyYok(const TSonucBilgisi &k)
{
    QVERIFY(k.ADI().isEmpty());
    QVERIFY(k.SIFRE().isEmpty());
    QCOMPARE(k.Sirano(), 0);
    QCOMPARE(k.AKTIF(), 0);
    QCOMPARE(k.MusteriTipi(), 0);
    QCOMPARE(k.CARINO(), 0);
    QVERIFY(k.CariAdi().isEmpty());
    QVERIFY(k.carikod().isEmpty());
    QCOMPARE(k.SaticiNo(), 0);
    QVERIFY(k.SaticiAdi().isEmpty());
    QVERIFY(k.Kullanicimail().isEmpty());
}

} // namespace

class TestOturum : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rightPasswordGetsRecordAndKey_data();
    void rightPasswordGetsRecordAndKey();
    void wrongLoginGetsNothing_data();
    void wrongLoginGetsNothing();
    void passiveAccountIsToldSo();
    void unknownWorkstation_data();
    void unknownWorkstation();
    void requestsNeedALiveSession_data();
    void requestsNeedALiveSession();
    void repeatedWrongPasswordsMustWait();

private:
    TestServer m_server{100};
};

void TestOturum::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestOturum::rightPasswordGetsRecordAndKey_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("kind");
    QTest::newRow("demo dealer") << QStringLiteral("DEMO") << 0;
    QTest::newRow("representative") << QStringLiteral("AHMET") << 1;
    QTest::newRow("sales manager") << QStringLiteral("AYSE") << 2;
    QTest::newRow("kind 3 dealer") << QStringLiteral("ANADOLU") << 3;
    QTest::newRow("fleet") << QStringLiteral("MARMARA") << 4;
}

void TestOturum::rightPasswordGetsRecordAndKey()
{
    QFETCH(QString, user);
    QFETCH(int, kind);
    const server::DemoLogin l = demoGirisi(user);
    const QString idsi = m_server.istasyon(user);
    QVERIFY(!idsi.isEmpty());

    const Giris g = girisYap(m_server, idsi, user, TestServer::demoParolasi(user));
    QVERIFY(g.kayit.Varmi());
    QCOMPARE(g.kayit.ADI(), user);
    // Neither the password nor its hash ever comes back.
    QVERIFY(g.kayit.SIFRE().isEmpty());
    QCOMPARE(g.kayit.AKTIF(), 1);
    QCOMPARE(g.kayit.MusteriTipi(), kind);
    QCOMPARE(g.kayit.BILGISAYARID(), idsi);
    QCOMPARE(g.kayit.Version(), 6);
    QCOMPARE(qint64(g.kayit.Sirano()),
             m_server.tamsayi(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = '%1'").arg(user)));
    // A representative picks his customer later; a dealer is his own.
    QCOMPARE(qint64(g.kayit.CARINO()), kind == 1 || kind == 2 ? 0 : l.carino);
    QVERIFY(!g.anahtar.isEmpty());
    // Only the key's digest is kept: the key read from the store opens nothing.
    QCOMPARE(
        m_server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM OTURUM WHERE ANAHTAR = '%1'").arg(g.anahtar)),
        0);

    // The key opens the rest of the service as that login.
    auto c = m_server.openBareConnection();
    oturumuKoy(*c, user, g.anahtar);
    TServerMethods1Client client(c.get());
    const TSonucBilgisi *kendi = client.BuyukGetir(QStringLiteral("BASKA-BIR-ISTASYON"));
    QVERIFY(kendi);
    QCOMPARE(kendi->ADI(), user);
    QVERIFY(kendi->SIFRE().isEmpty());
    QVERIFY(!client.KayanYaziGetir().isEmpty());
}

void TestOturum::wrongLoginGetsNothing_data()
{
    // Each row from another workstation and name, so that no row brings the
    // next one to the wait after repeated failures.
    QTest::addColumn<QString>("workstationOf");
    QTest::addColumn<QString>("adi");
    QTest::addColumn<QString>("sifre");
    QTest::newRow("wrong password") << QStringLiteral("DEMO") << QStringLiteral("DEMO")
                                    << QStringLiteral("4321");
    QTest::newRow("empty password") << QStringLiteral("YILDIZ") << QStringLiteral("YILDIZ") << QString();
    QTest::newRow("password of another login") << QStringLiteral("AHMET") << QStringLiteral("AHMET")
                                               << TestServer::demoParolasi(QStringLiteral("AYSE"));
    QTest::newRow("name in small letters") << QStringLiteral("ANADOLU") << QStringLiteral("anadolu")
                                           << TestServer::demoParolasi(QStringLiteral("ANADOLU"));
    QTest::newRow("another login's name and password on this workstation")
        << QStringLiteral("KARADENIZ") << QStringLiteral("KARTAL")
        << TestServer::demoParolasi(QStringLiteral("KARTAL"));
    QTest::newRow("password sent as its hash")
        << QStringLiteral("ULUDAG") << QStringLiteral("ULUDAG") << QStringLiteral("HASH");
    QTest::newRow("passive account, wrong password")
        << QStringLiteral("KARTAL2") << QStringLiteral("KARTAL2") << QStringLiteral("KARTAL07");
}

void TestOturum::wrongLoginGetsNothing()
{
    QFETCH(QString, workstationOf);
    QFETCH(QString, adi);
    QFETCH(QString, sifre);
    const QString idsi = m_server.istasyon(workstationOf);
    QVERIFY(!idsi.isEmpty());
    if (sifre == QLatin1String("HASH")) {
        // What the store keeps is no password: a copy of it opens nothing.
        sifre = m_server.sql(QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE ADI = '%1'").arg(adi));
        QVERIFY(sifre.startsWith(QLatin1String("$argon2id$")));
    }

    const Giris g = girisYap(m_server, idsi, adi, sifre);
    // The workstation is known, so the window says "wrong name or password"
    // rather than "unknown computer"; but of the account nothing comes back.
    QVERIFY(g.kayit.Varmi());
    QCOMPARE(g.kayit.Version(), 6);
    QCOMPARE(g.kayit.BILGISAYARID(), idsi);
    hesaptanBirSeyYok(g.kayit);
    QVERIFY(g.anahtar.isEmpty());
}

void TestOturum::passiveAccountIsToldSo()
{
    const QString user = QStringLiteral("KARTAL2");
    const QString idsi = m_server.istasyon(user);
    QVERIFY(!idsi.isEmpty());
    const Giris g = girisYap(m_server, idsi, user, TestServer::demoParolasi(user));
    QVERIFY(g.kayit.Varmi());
    // The right password earns the verdict, and only that.
    QCOMPARE(g.kayit.ADI(), user);
    QCOMPARE(g.kayit.AKTIF(), 0);
    QVERIFY(g.kayit.SIFRE().isEmpty());
    QCOMPARE(g.kayit.CARINO(), 0);
    QVERIFY(g.kayit.CariAdi().isEmpty());
    QVERIFY(g.anahtar.isEmpty());
}

void TestOturum::unknownWorkstation_data()
{
    QTest::addColumn<bool>("demoBinding");
    QTest::addColumn<QString>("adi");
    QTest::addColumn<bool>("varmi");
    QTest::addColumn<bool>("anahtarli");
    QTest::newRow("strict server, demo login") << false << QStringLiteral("DEMO") << false << false;
    QTest::newRow("strict server, representative") << false << QStringLiteral("AHMET") << false << false;
    // The demo server binds unknown workstations to the demo dealer, and to
    // nobody else.
    QTest::newRow("demo server, demo login") << true << QStringLiteral("DEMO") << true << true;
    QTest::newRow("demo server, representative") << true << QStringLiteral("AHMET") << true << false;
}

void TestOturum::unknownWorkstation()
{
    QFETCH(bool, demoBinding);
    QFETCH(QString, adi);
    QFETCH(bool, varmi);
    QFETCH(bool, anahtarli);
    std::unique_ptr<TestServer> strict;
    const TestServer *server = &m_server;
    if (!demoBinding) {
        strict = std::make_unique<TestServer>(50, QStringList{QStringLiteral("--no-demo-binding")});
        QString error;
        QVERIFY2(strict->start(&error), qPrintable(error));
        server = strict.get();
    }
    const QString idsi = QStringLiteral("00-1A-2B-3C-4D-5E-%1").arg(adi);
    const Giris g = girisYap(*server, idsi, adi, TestServer::demoParolasi(adi));
    QCOMPARE(g.kayit.Varmi(), varmi);
    QCOMPARE(g.kayit.Version(), 6);
    QCOMPARE(g.anahtar.isEmpty(), !anahtarli);
    QVERIFY(g.kayit.SIFRE().isEmpty());
    if (anahtarli)
        QCOMPARE(g.kayit.ADI(), adi);
    else
        hesaptanBirSeyYok(g.kayit);
    // Either way the operator finds the workstation among the unknown ones.
    QCOMPARE(server->tamsayi(
                 QStringLiteral("SELECT SAYI FROM BILINMEYENBILGISAYAR WHERE BILGISAYARID = '%1'").arg(idsi)),
             qint64(1));
}

void TestOturum::requestsNeedALiveSession_data()
{
    QTest::addColumn<QString>("durum");
    QTest::addColumn<QString>("komut");
    for (const char *durum : {"no session", "made-up key", "after logout", "user name without key"}) {
        for (const char *komut : {"SepetVer2", "BuyukGetir", "KayanYaziGetir"})
            QTest::addRow("%s, %s", durum, komut) << QString::fromLatin1(durum) << QString::fromLatin1(komut);
    }
}

void TestOturum::requestsNeedALiveSession()
{
    QFETCH(QString, durum);
    QFETCH(QString, komut);
    const QString user = QStringLiteral("DEMO");
    auto c = m_server.openBareConnection();
    if (durum == QLatin1String("made-up key")) {
        oturumuKoy(*c, user, QStringLiteral("bXktb3duLWtleS1ub2JvZHktZ2F2ZS1tZQ"));
    } else if (durum == QLatin1String("user name without key")) {
        oturumuKoy(*c, user, QString());
    } else if (durum == QLatin1String("after logout")) {
        QVERIFY(m_server.oturumAc(*c, user));
        TServerMethods1Client client(c.get());
        // The key works until the program logs out with it.
        QVERIFY(!client.KayanYaziGetir().isEmpty());
        client.OturumKapat();
    }

    const qint32 carino = qint32(demoGirisi(user).carino);
    const wire::Values params = komut == QLatin1String("SepetVer2") ? wire::Values{wire::Value::int32(carino)}
                                : komut == QLatin1String("BuyukGetir")
                                    ? wire::Values{wire::Value::text(m_server.istasyon(user))}
                                    : wire::Values{};
    try {
        c->execute(QStringLiteral("TServerMethods1.") + komut, params);
        QFAIL("answered without a live session");
    } catch (const wire::RemoteError &e) {
        QCOMPARE(e.className(), QLatin1String(wire::errorclass::Auth));
        QCOMPARE(e.message(), oturumKapandi);
    }
    // The refusal leaves the connection usable for a login.
    QVERIFY(c->connected());
    QVERIFY(m_server.oturumAc(*c, user));
    QVERIFY(!c->execute(QStringLiteral("TServerMethods1.KayanYaziGetir"), {}).isEmpty());
}

void TestOturum::repeatedWrongPasswordsMustWait()
{
    // A server of its own: the failures counted here must not slow other tests down.
    TestServer server(50);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const QString user = QStringLiteral("YILDIZ");
    const QString idsi = server.istasyon(user);
    const QString parola = TestServer::demoParolasi(user);

    for (int i = 0; i < 5; ++i) {
        const Giris g = girisYap(server, idsi, user, QStringLiteral("YANLIS%1").arg(i));
        QVERIFY(g.anahtar.isEmpty());
        QVERIFY(g.kayit.ADI().isEmpty());
    }
    QCOMPARE(server.tamsayi(QStringLiteral("SELECT HATA FROM GIRISDENEME WHERE ANAHTAR = 'K:%1'").arg(user)),
             5);
    // The waits are whole seconds from the last failure: past the first wait
    // one more failure doubles it, and the next attempt, right password and
    // all, falls well inside it.
    QThread::msleep(1100);
    QVERIFY(girisYap(server, idsi, user, QStringLiteral("YANLIS5")).anahtar.isEmpty());
    QCOMPARE(server.tamsayi(QStringLiteral("SELECT HATA FROM GIRISDENEME WHERE ANAHTAR = 'K:%1'").arg(user)),
             6);

    const Giris reddedilen = girisYap(server, idsi, user, parola);
    QVERIFY(reddedilen.anahtar.isEmpty());
    hesaptanBirSeyYok(reddedilen.kayit);
    // Turned away unchecked: the attempt is not counted as another failure.
    QCOMPARE(server.tamsayi(QStringLiteral("SELECT HATA FROM GIRISDENEME WHERE ANAHTAR = 'K:%1'").arg(user)),
             6);

    // Other logins from their own workstations are not held up meanwhile.
    auto baska = server.openBareConnection();
    QVERIFY(server.oturumAc(*baska, QStringLiteral("KARTAL")));

    // Once the wait is over, the right password opens a session again and
    // the count starts afresh.
    QThread::msleep(3100);
    const Giris kabul = girisYap(server, idsi, user, parola);
    QCOMPARE(kabul.kayit.ADI(), user);
    QVERIFY(!kabul.anahtar.isEmpty());
    QCOMPARE(
        server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM GIRISDENEME WHERE ANAHTAR = 'K:%1'").arg(user)),
        0);
}

QTEST_GUILESS_MAIN(TestOturum)
#include "tst_oturum.moc"
