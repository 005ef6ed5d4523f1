// TLS on the service port and the web host: the client talks only to the
// server whose certificate it was given, plain clients get nothing out of a
// TLS port, and the demo's self-signed pair is made at the first start with
// its key kept private.
#include "testserver.h"

#include "server/net/tls.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/sunucuguveni.h"
#include "wire/errors.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvora;

// Slots run in declaration order against one server started once in initTestCase, and each _data
// function runs before its test. Every certificate and key file, whether the server made it or a
// test did, lives in m_dir and is found there by file name only.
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
    void webSitesi_data();
    void webSitesi();
    void tarayiciYalnizSunucununkiniKabulEder_data();
    void tarayiciYalnizSunucununkiniKabulEder();

private:
    // Builds an unopened Connection to the test server on loopback. An empty file name, or a file
    // that cannot be opened, leaves SunucuSertifikasi unset; duzIstemciBirSeyAlamaz relies on that
    // to get a plain client.
    std::unique_ptr<Connection> baglanti(const QString &sertifika) const;
    QString oku(const QString &ad) const;

    // Holds sunucu.crt and sunucu.key written by the server at start, and the baska and ucuncu
    // pairs the tests write themselves.
    QTemporaryDir m_dir;
    std::unique_ptr<TestServer> m_server;
};

void TestTls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // tlsArgs points the server at m_dir, so the check on sunucu.crt below proves the pair was
    // written during the first start.
    m_server = std::make_unique<TestServer>(400, TestServer::tlsArgs(m_dir.path()));
    QString hata;
    QVERIFY2(m_server->start(&hata), qPrintable(hata));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("sunucu.crt"))));
}

std::unique_ptr<Connection> TestTls::baglanti(const QString &sertifikaDosyasi) const
{
    auto c = std::make_unique<Connection>();
    c->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->setParam(QStringLiteral("Port"), QString::number(m_server->port()));
    // The short timeouts limit how long a refused handshake or an unanswered plain request can
    // hold a test.
    c->setParam(QStringLiteral("ConnectTimeout"), QStringLiteral("3000"));
    c->setParam(QStringLiteral("CommunicationTimeout"), QStringLiteral("3000"));
    if (!sertifikaDosyasi.isEmpty()) {
        QFile f(sertifikaDosyasi);
        // The file is passed as text. In the "not a certificate at all" row this is the text of a
        // key file, which must be refused the same way as a foreign certificate.
        if (f.open(QIODevice::ReadOnly))
            c->setParam(QStringLiteral("SunucuSertifikasi"), QString::fromUtf8(f.readAll()));
    }
    return c;
}

void TestTls::verilenSertifikaylaKonusur()
{
    auto c = baglanti(m_dir.filePath(QStringLiteral("sunucu.crt")));
    // The session is set up on the still unopened connection and must succeed before open is
    // called.
    QVERIFY(m_server->oturumAc(*c, QStringLiteral("DEMO")));
    c->open();
    TServerMethods1Client istemci(c.get());
    // The first call proves that a full request and answer pass over the encrypted link.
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
    // baska.crt stays in m_dir after this row set, so webSitesi can use it. webSitesi also writes
    // the pair itself when it is run on its own.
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
    // open must throw ConnectionError with the Turkish refusal text. Any other exception type is
    // not caught here.
    try {
        c->open();
        QFAIL("the connection should have been refused");
    } catch (const ConnectionError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("kimliği doğrulanamadı")), qPrintable(e.message()));
    }
    // After a refusal, connected() must stay false, so no half-open connection is left behind.
    QVERIFY(!c->connected());
}

void TestTls::duzIstemciBirSeyAlamaz()
{
    auto c = baglanti(QString());
    c->open(); // TCP itself is there
    bool cevap = false;
    // Any std::exception counts as getting nothing back. Reaching cevap = true would mean the TLS
    // port answered a plain request.
    try {
        c->execute(QStringLiteral("TServerMethods1.KayanYaziGetir"), {});
        cevap = true;
    } catch (const std::exception &) {
    }
    QVERIFY(!cevap);
}

// The key must be readable by its owner, and no group or other read or write bit may be set.
// Execute bits are not checked.
void TestTls::anahtarYalnizSahibinin()
{
    const QFileDevice::Permissions izin = QFile::permissions(m_dir.filePath(QStringLiteral("sunucu.key")));
    QVERIFY(izin & QFileDevice::ReadOwner);
    QVERIFY(!(izin & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther)));
}

// Returns an empty QString when the file cannot be opened, for example a pair that was never
// generated.
QString TestTls::oku(const QString &ad) const
{
    QFile f(m_dir.filePath(ad));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Columns are the URL scheme, a certificate file name inside m_dir, and whether a body is
// expected. An empty name passes no certificate to WebGuveniniKoy.
void TestTls::webSitesi_data()
{
    QTest::addColumn<QString>("sema");
    QTest::addColumn<QString>("sertifika");
    QTest::addColumn<bool>("gelir");
    QTest::newRow("the server's certificate") << "https"
                                              << "sunucu.crt" << true;
    QTest::newRow("another server's certificate") << "https"
                                                  << "baska.crt" << false;
    QTest::newRow("the system's authorities only") << "https"
                                                   << "" << false;
    QTest::newRow("plain HTTP to the TLS port") << "http"
                                                << "" << false;
}

// Pictures and the installer come from the web host; over TLS they come only
// from the server that holds the given certificate.
void TestTls::webSitesi()
{
    QFETCH(QString, sema);
    QFETCH(QString, sertifika);
    QFETCH(bool, gelir);
    // Written here when missing, so the "another server's certificate" row works even when
    // baskaSertifikaylaKonusmaz_data did not run first.
    if (!QFile::exists(m_dir.filePath(QStringLiteral("baska.crt")))) {
        QString hata;
        QVERIFY2(server::tlsBaglamiYap(m_dir.filePath(QStringLiteral("baska.crt")),
                                       m_dir.filePath(QStringLiteral("baska.key")), &hata),
                 qPrintable(hata));
    }
    QNetworkAccessManager yonetici;
    QNetworkRequest istek(QUrl(sema + QStringLiteral("://127.0.0.1:") +
                               QString::number(m_server->httpPort()) +
                               QStringLiteral("/exe/ZelvoraSetup.exe")));
    istek.setTransferTimeout(5000);
    WebGuveniniKoy(istek, sertifika.isEmpty() ? QString() : oku(sertifika));
    // cevap is declared after yonetici, so the reply is deleted before the manager that made it.
    std::unique_ptr<QNetworkReply> cevap(yonetici.get(istek));
    QSignalSpy bitti(cevap.get(), &QNetworkReply::finished);
    // The 5 s transfer timeout set above should end the reply well within this 10 s wait.
    QVERIFY(bitti.wait(10000));
    const QByteArray govde = cevap->readAll();
    if (gelir) {
        QCOMPARE(cevap->error(), QNetworkReply::NoError);
        QCOMPARE(cevap->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(!govde.isEmpty());
        // The body length must equal Content-Length, which shows the whole installer arrived.
        QCOMPARE(govde.size(), cevap->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    } else {
        QVERIFY(cevap->error() != QNetworkReply::NoError);
        // No HTTP status means the request failed before any response head came back, either at
        // the handshake or because plain HTTP got no answer.
        QVERIFY(cevap->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull());
        QVERIFY(govde.isEmpty());
    }
}

void TestTls::tarayiciYalnizSunucununkiniKabulEder_data()
{
    // Each row gives the chain of file names the peer presents, the file given as trusted, and
    // whether TanidikSertifika must accept.
    QTest::addColumn<QStringList>("zincir");
    QTest::addColumn<QString>("verilen");
    QTest::addColumn<bool>("kabul");
    QString hata;
    QVERIFY2(server::tlsBaglamiYap(m_dir.filePath(QStringLiteral("ucuncu.crt")),
                                   m_dir.filePath(QStringLiteral("ucuncu.key")), &hata),
             qPrintable(hata));
    const QString sunucu = QStringLiteral("sunucu.crt");
    const QString ucuncu = QStringLiteral("ucuncu.crt");
    QTest::newRow("the server's own") << QStringList{sunucu} << sunucu << true;
    QTest::newRow("another one") << QStringList{ucuncu} << sunucu << false;
    // The server's own certificate appears second in the chain behind a foreign one, and the chain
    // is still refused. Acceptance needs the given certificate in first place.
    QTest::newRow("ours only further down the chain") << QStringList{ucuncu, sunucu} << sunucu << false;
    // With no certificate given, even the server's own single-certificate chain is refused.
    QTest::newRow("none given") << QStringList{sunucu} << QString() << false;
    QTest::newRow("nothing presented") << QStringList{} << sunucu << false;
}

void TestTls::tarayiciYalnizSunucununkiniKabulEder()
{
    QFETCH(QStringList, zincir);
    QFETCH(QString, verilen);
    QFETCH(bool, kabul);
    QList<QSslCertificate> sertifikalar;
    for (const QString &ad : zincir)
        sertifikalar += QSslCertificate::fromData(oku(ad).toUtf8(), QSsl::Pem);
    // Each file must yield exactly one certificate, so a missing or broken file fails here rather
    // than as a wrong acceptance.
    QCOMPARE(sertifikalar.size(), zincir.size());
    QCOMPARE(TanidikSertifika(sertifikalar, verilen.isEmpty() ? QString() : oku(verilen)), kabul);
}

QTEST_GUILESS_MAIN(TestTls)
#include "tst_tls.moc"
