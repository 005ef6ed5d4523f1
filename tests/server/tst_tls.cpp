// TLS on the service port: the client talks only to the server whose
// certificate it was given, plain clients get nothing out of a TLS port, and
// the demo's self-signed pair is made at the first start with its key kept
// private.
#include "testserver.h"

#include "server/net/tls.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "wire/errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvora;

class TestTls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verilenSertifikaylaKonusur();
    void baskaSertifikaylaKonusmaz_data();
    void baskaSertifikaylaKonusmaz();
    void duzIstemciBirSeyAlamaz();
    void anahtarYalnizSahibinin();

private:
    std::unique_ptr<Connection> baglanti(const QString &sertifika) const;

    QTemporaryDir m_dir;
    std::unique_ptr<TestServer> m_server;
};

void TestTls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_server = std::make_unique<TestServer>(
        400, QStringList{QStringLiteral("--tls-cert"), m_dir.filePath(QStringLiteral("sunucu.crt")),
                         QStringLiteral("--tls-key"), m_dir.filePath(QStringLiteral("sunucu.key"))});
    QString hata;
    QVERIFY2(m_server->start(&hata), qPrintable(hata));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("sunucu.crt"))));
}

std::unique_ptr<Connection> TestTls::baglanti(const QString &sertifikaDosyasi) const
{
    auto c = std::make_unique<Connection>();
    c->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->setParam(QStringLiteral("Port"), QString::number(m_server->port()));
    c->setParam(QStringLiteral("ConnectTimeout"), QStringLiteral("3000"));
    c->setParam(QStringLiteral("CommunicationTimeout"), QStringLiteral("3000"));
    if (!sertifikaDosyasi.isEmpty()) {
        QFile f(sertifikaDosyasi);
        if (f.open(QIODevice::ReadOnly))
            c->setParam(QStringLiteral("SunucuSertifikasi"), QString::fromUtf8(f.readAll()));
    }
    return c;
}

void TestTls::verilenSertifikaylaKonusur()
{
    auto c = baglanti(m_dir.filePath(QStringLiteral("sunucu.crt")));
    QVERIFY(m_server->oturumAc(*c, QStringLiteral("DEMO")));
    c->open();
    TServerMethods1Client istemci(c.get());
    QVERIFY(!istemci.KayanYaziGetir().isEmpty());
    // Several exchanges on the same encrypted connection.
    QVERIFY(istemci.AcilisReklamAdet() > 0);
    QVERIFY(istemci.AcilisReklamAdet() > 0);
}

void TestTls::baskaSertifikaylaKonusmaz_data()
{
    QTest::addColumn<QString>("sertifika");
    // Another self-signed pair, made the way the demo makes its own.
    QString hata;
    QVERIFY2(server::tlsBaglamiYap(m_dir.filePath(QStringLiteral("baska.crt")),
                                   m_dir.filePath(QStringLiteral("baska.key")), &hata),
             qPrintable(hata));
    QTest::newRow("another server's certificate") << m_dir.filePath(QStringLiteral("baska.crt"));
    QTest::newRow("not a certificate at all") << m_dir.filePath(QStringLiteral("baska.key"));
}

void TestTls::baskaSertifikaylaKonusmaz()
{
    QFETCH(QString, sertifika);
    auto c = baglanti(sertifika);
    try {
        c->open();
        QFAIL("the connection should have been refused");
    } catch (const ConnectionError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("kimliği doğrulanamadı")), qPrintable(e.message()));
    }
    QVERIFY(!c->connected());
}

void TestTls::duzIstemciBirSeyAlamaz()
{
    auto c = baglanti(QString());
    c->open(); // TCP itself is there
    bool cevap = false;
    try {
        c->execute(QStringLiteral("TServerMethods1.KayanYaziGetir"), {});
        cevap = true;
    } catch (const std::exception &) {
    }
    QVERIFY(!cevap);
}

void TestTls::anahtarYalnizSahibinin()
{
    const QFileDevice::Permissions izin = QFile::permissions(m_dir.filePath(QStringLiteral("sunucu.key")));
    QVERIFY(izin & QFileDevice::ReadOwner);
    QVERIFY(!(izin & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther)));
}

QTEST_GUILESS_MAIN(TestTls)
#include "tst_tls.moc"
