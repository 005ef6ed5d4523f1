// Slow, idle and half-closing peers on the service port: a worker is taken
// only by a whole request, so a crowd of them does not keep anybody else from
// an answer; a request that never ends is dropped on time; and a peer that
// stops sending after a whole request still gets its answer. One source
// address holds no more connections than the operator allows, on either port.
#include "testserver.h"

#include "service/connection.h"
#include "wire/codec.h"
#include "wire/value.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zelvora;

namespace {

int baglan(quint16 port, quint32 kaynak = 0x7f000002u)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in yerel{};
    yerel.sin_family = AF_INET;
    yerel.sin_addr.s_addr = htonl(kaynak);
    ::bind(fd, reinterpret_cast<sockaddr *>(&yerel), sizeof yerel);
    sockaddr_in hedef{};
    hedef.sin_family = AF_INET;
    hedef.sin_port = htons(port);
    hedef.sin_addr.s_addr = htonl(0x7f000001u);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&hedef), sizeof hedef) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server closes `fd` within `ms`.
bool kapanir(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return false;
    char b;
    const ssize_t n = ::recv(fd, &b, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Whether the server has closed `fd` (end of stream or reset).
bool kapandi(int fd)
{
    char b;
    const ssize_t n = ::recv(fd, &b, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Reads one whole frame from `fd`, waiting up to `ms` for each piece.
QByteArray cerceveOku(int fd, int ms)
{
    QByteArray gelen;
    for (;;) {
        if (gelen.size() >= wire::HeaderSize) {
            const quint32 boy = wire::parseHeader(QByteArrayView(gelen).first(wire::HeaderSize), 1u << 30);
            if (gelen.size() >= wire::HeaderSize + qsizetype(boy))
                return gelen;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return gelen;
        char tampon[4096];
        const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
        if (n <= 0)
            return gelen;
        gelen.append(tampon, n);
    }
}

} // namespace

class TestYavasIstemci : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void kalabalikBaskasiniBekletmez();
    void bitmeyenIstekZamanindaDuser();
    void yarimKapananIstemciCevabiniAlir();
    void adresBasinaSinir_data();
    void adresBasinaSinir();
    void isciSayisindanCokArayan();

private:
    // Two workers and a one-second timeout: with a thread per connection,
    // two idle peers would be enough to keep everybody else waiting.
    TestServer m_server{400,
                        {QStringLiteral("--workers"), QStringLiteral("2"), QStringLiteral("--read-timeout"),
                         QStringLiteral("1500")}};
};

void TestYavasIstemci::initTestCase()
{
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
}

void TestYavasIstemci::kalabalikBaskasiniBekletmez()
{
    std::vector<int> bosta, yavas;
    for (int i = 0; i < 40; ++i)
        bosta.push_back(baglan(m_server.port()));
    for (int i = 0; i < 20; ++i) {
        yavas.push_back(baglan(m_server.port(), 0x7f000003u));
        ::send(yavas.back(), "ZLV", 3, MSG_NOSIGNAL); // a header begun and never finished
    }
    for (int fd : bosta)
        QVERIFY(fd >= 0);

    auto c = m_server.openConnection(QStringLiteral("DEMO"));
    QVERIFY(!c->execute(QStringLiteral("TServerMethods1.KayanYaziGetir"), {}).last().asText().isEmpty());
    // The answer came while the crowd was still there, not after it was dropped.
    int acik = 0;
    for (int fd : bosta)
        acik += kapandi(fd) ? 0 : 1;
    QCOMPARE(acik, 40);

    for (int fd : bosta)
        ::close(fd);
    for (int fd : yavas)
        ::close(fd);
}

void TestYavasIstemci::bitmeyenIstekZamanindaDuser()
{
    // A header announcing 64 bytes, and then nothing: the connection goes once
    // the request has not come whole within the timeout, bytes trickling in or not.
    const int fd = baglan(m_server.port());
    QVERIFY(fd >= 0);
    const char baslik[] = "ZLVR\x01\x00\x00\x00\x40\x00\x00\x00";
    QCOMPARE(::send(fd, baslik, 12, MSG_NOSIGNAL), ssize_t(12));
    for (int i = 0; i < 30 && !kapandi(fd); ++i) {
        ::send(fd, "x", 1, MSG_NOSIGNAL);
        QTest::qWait(200);
    }
    QTRY_VERIFY_WITH_TIMEOUT(kapandi(fd), 10000);
    ::close(fd);
}

void TestYavasIstemci::yarimKapananIstemciCevabiniAlir()
{
    const int fd = baglan(m_server.port(), 0x7f000001u);
    QVERIFY(fd >= 0);
    wire::Request r;
    r.command = QStringLiteral("TServerMethods1.OturumAc");
    r.params = {wire::Value::text(QStringLiteral("TESTPC-YARIM")), wire::Value::text(QStringLiteral("DEMO")),
                wire::Value::text(TestServer::demoParolasi(QStringLiteral("DEMO")))};
    const QByteArray istek = wire::encodeRequest(r);
    QCOMPARE(::send(fd, istek.constData(), size_t(istek.size()), MSG_NOSIGNAL), ssize_t(istek.size()));
    ::shutdown(fd, SHUT_WR); // nothing more from this side
    const QByteArray cevap = cerceveOku(fd, 10000);
    QVERIFY(cevap.size() > wire::HeaderSize);
    const wire::Message m = wire::decodePayload(QByteArrayView(cevap).sliced(wire::HeaderSize));
    QCOMPARE(m.type, wire::MessageType::Response);
    QVERIFY(!m.values.first().asText().isEmpty()); // the session key
    ::close(fd);
}

void TestYavasIstemci::adresBasinaSinir_data()
{
    QTest::addColumn<bool>("web");
    QTest::newRow("service port") << false;
    QTest::newRow("web host") << true;
}

void TestYavasIstemci::adresBasinaSinir()
{
    QFETCH(bool, web);
    TestServer sunucu(50, {QStringLiteral("--max-per-address"), QStringLiteral("5")});
    QString hata;
    QVERIFY2(sunucu.start(&hata), qPrintable(hata));
    const quint16 port = web ? sunucu.httpPort() : sunucu.port();

    std::vector<int> bes;
    for (int i = 0; i < 5; ++i)
        bes.push_back(baglan(port));
    const int altinci = baglan(port);
    QVERIFY(altinci >= 0);
    QVERIFY2(kapanir(altinci, 3000), "the sixth connection from one address should be refused");
    ::close(altinci);
    // Taken in order: the five before it are still there, and so is another address.
    for (int fd : bes)
        QVERIFY(!kapandi(fd));
    const int baskaAdres = baglan(port, 0x7f000003u);
    QVERIFY(!kapanir(baskaAdres, 300));

    // A connection that ends gives its place back.
    ::close(bes.back());
    bes.pop_back();
    QTest::qWait(300);
    const int yeni = baglan(port);
    QVERIFY(!kapanir(yeni, 300));

    for (int fd : bes)
        ::close(fd);
    ::close(baskaAdres);
    ::close(yeni);
}

void TestYavasIstemci::isciSayisindanCokArayan()
{
    // Eight callers at once against two workers, each call on a connection
    // of its own as the program makes them: the requests no worker can take
    // at once wait their turn, and every one is answered.
    auto giris = m_server.openConnection(QStringLiteral("DEMO"));
    std::atomic<int> cevaplanan{0};
    std::atomic<int> hatali{0};
    std::vector<QThread *> arayanlar;
    for (int t = 0; t < 8; ++t) {
        arayanlar.push_back(QThread::create([&] {
            for (int i = 0; i < 30; ++i) {
                try {
                    auto c = giris->clone();
                    c->open();
                    if (c->execute(QStringLiteral("TServerMethods1.SepetVer2"), {wire::Value::int32(1)})
                            .last()
                            .asTable())
                        ++cevaplanan;
                } catch (...) {
                    ++hatali;
                }
            }
        }));
        arayanlar.back()->start();
    }
    for (QThread *t : arayanlar) {
        QVERIFY(t->wait(60000));
        delete t;
    }
    QCOMPARE(hatali.load(), 0);
    QCOMPARE(cevaplanan.load(), 240);
}

QTEST_GUILESS_MAIN(TestYavasIstemci)
#include "tst_yavasistemci.moc"
