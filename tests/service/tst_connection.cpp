/*
 * Tests the Turkish error texts Connection raises, read through HataMetni. It covers failures when
 * opening, using a closed port or a port string that is not a number, and failures during a call
 * after opening, using BozukSunucu. BozukSunucu is a one-connection server on its own thread that
 * closes, stays silent or answers with bytes outside the protocol. Each text is also checked where
 * it surfaces: in BaglantiAc's retry messages and in the general error handler reached from
 * ArkadaCalistir. ScriptedSeams records those messages and errors and is renewed for each test.
 */
#include "scriptedseams.h"
#include "testserver.h"

#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/errorhandler.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

using namespace zelvora;

namespace {

// A peer on a loopback port that takes one connection, reads the request and
// then does what a broken or vanished server does.
class BozukSunucu
{
public:
    enum class Davranis
    {
        Kapatir, // closes without an answer
        Susar,   // keeps the connection and never answers
        Cop,     // answers with bytes that are not our protocol
    };

    explicit BozukSunucu(Davranis davranis)
    {
        // The future hands the port from the server thread to the constructor. get blocks until
        // listen has succeeded or failed, with 0 for failure, so port() is settled once
        // construction ends.
        std::promise<quint16> hazir;
        std::future<quint16> port = hazir.get_future();
        // The QTcpServer lives inside the thread and uses only blocking waitFor calls, so it needs
        // no event loop.
        m_is = std::thread([this, davranis, hazir = std::move(hazir)]() mutable {
            QTcpServer sunucu;
            if (!sunucu.listen(QHostAddress::LocalHost, 0)) {
                hazir.set_value(0);
                return;
            }
            hazir.set_value(sunucu.serverPort());
            // With no client within ten seconds the thread just ends, and the destructor's join
            // returns.
            if (!sunucu.waitForNewConnection(10000))
                return;
            std::unique_ptr<QTcpSocket> soket(sunucu.nextPendingConnection());
            // The request is read first, so the client's write goes through and the failure comes
            // only on the reply.
            soket->waitForReadyRead(5000);
            soket->readAll();
            if (davranis == Davranis::Kapatir) {
                soket->close();
                return;
            }
            if (davranis == Davranis::Cop) {
                soket->write(QByteArray(64, 'x'));
                soket->waitForBytesWritten(2000);
            }
            // Keeps the socket open, polling every 20 ms, until the destructor sets m_bitti or the
            // client drops. For Susar this is the silence; for Cop it follows the junk bytes.
            while (!m_bitti && soket->state() == QAbstractSocket::ConnectedState)
                soket->waitForReadyRead(20);
        });
        m_port = port.get();
    }

    ~BozukSunucu()
    {
        // Set before join, otherwise join would wait until the client itself disconnects.
        m_bitti = true;
        m_is.join();
    }

    quint16 port() const { return m_port; }

private:
    std::thread m_is;
    // Atomic because the destructor's thread writes it while the server thread reads it.
    std::atomic<bool> m_bitti = false;
    quint16 m_port = 0;
};

void pointAt(Connection &connection, quint16 port)
{
    connection.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    connection.setParam(QStringLiteral("Port"), QString::number(port));
    // Short, so the silent server's case ends quickly.
    connection.setParam(QStringLiteral("CommunicationTimeout"), QStringLiteral("300"));
}

// Returns HataMetni of whatever work throws, or "(no error)", so an unexpected success shows up as
// a readable QCOMPARE mismatch.
QString textOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        return HataMetni(std::current_exception());
    }
    return QStringLiteral("(no error)");
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void openFailureTexts_data();
    void openFailureTexts();
    void exchangeFailureTexts_data();
    void exchangeFailureTexts();
    void generalErrorHandlerShowsTheTurkishText();

private:
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestConnection::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestConnection::cleanup()
{
    m_seams.reset();
}

void TestConnection::openFailureTexts_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("expected"); // %1: the port
    QTest::newRow("nothing listens") << QString()
                                     << QStringLiteral(
                                            "Sunucuya bağlanılamadı: 127.0.0.1:%1 bağlantıyı reddetti.");
    QTest::newRow("not a port") << QStringLiteral("90x90")
                                << QStringLiteral(
                                       "Sunucuya bağlanılamadı: \"90x90\" geçerli bir port değil.");
}

void TestConnection::openFailureTexts()
{
    QFETCH(QString, port);
    QFETCH(QString, expected);
    // An empty port column means use a closed port. It is found at run time, and only then is %1
    // filled in; the "not a port" text has no %1.
    if (port.isEmpty()) {
        const quint16 closed = KapaliPort();
        QVERIFY(closed != 0);
        port = QString::number(closed);
        expected = expected.arg(port);
    }
    Connection connection;
    connection.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    connection.setParam(QStringLiteral("Port"), port);
    const QString text = textOf([&] { connection.open(); });
    QCOMPARE(text, expected);
    QVERIFY(!connection.connected());

    // The retry boxes show exactly that text, each time.
    QVERIFY(!BaglantiAc(connection, 0));
    // Quiet form (mode 0): eleven messages, each exactly the text open() threw.
    QCOMPARE(m_seams->messages(), QStringList(11, expected));
}

void TestConnection::exchangeFailureTexts_data()
{
    QTest::addColumn<int>("davranis");
    QTest::addColumn<QString>("expected"); // %1: the port
    QTest::newRow("server closes") << int(BozukSunucu::Davranis::Kapatir)
                                   << QStringLiteral(
                                          "Sunucu ile bağlantı kesildi: 127.0.0.1:%1 cevap vermeden "
                                          "bağlantıyı kapattı.");
    QTest::newRow("server silent")
        << int(BozukSunucu::Davranis::Susar)
        << QStringLiteral("Sunucu ile bağlantı kesildi: 127.0.0.1:%1 yanıt vermedi (zaman aşımı).");
    QTest::newRow("not our protocol")
        << int(BozukSunucu::Davranis::Cop)
        << QStringLiteral("Sunucudan gelen cevap okunamadı: 127.0.0.1:%1 tanınmayan veri gönderdi.");
}

void TestConnection::exchangeFailureTexts()
{
    QFETCH(int, davranis);
    QFETCH(QString, expected);
    BozukSunucu sunucu(static_cast<BozukSunucu::Davranis>(davranis));
    QVERIFY(sunucu.port() != 0);
    Connection connection;
    pointAt(connection, sunucu.port());
    // The open succeeds because BozukSunucu listens; the failure comes only in execute.
    connection.open();

    const QString text =
        textOf([&] { connection.execute(QStringLiteral("TServerMethods1.SepetVer"), wire::Values()); });
    QCOMPARE(text, expected.arg(sunucu.port()));
    // The connection is given up; the next call opens a new one.
    QVERIFY(!connection.connected());
}

void TestConnection::generalErrorHandlerShowsTheTurkishText()
{
    // A call that fails after opening, in a background procedure that does
    // not catch: the general error handler shows the transport's text.
    BozukSunucu sunucu(BozukSunucu::Davranis::Kapatir);
    QVERIFY(sunucu.port() != 0);
    auto connection = std::make_shared<Connection>();
    pointAt(*connection, sunucu.port());
    bool bitti = false;
    // The shared_ptr captured by value keeps the connection alive while the background procedure
    // holds it. Await's callback sets bitti.
    ArkadaCalistir([connection] {
        connection->open();
        connection->execute(QStringLiteral("TServerMethods1.SepetVer"), wire::Values());
    })->Await([&bitti] { bitti = true; });
    // QTRY keeps the event loop turning while it polls, so the background error can be reported.
    // Requiring bitti afterwards means Await's callback must have run by the time the error was
    // recorded.
    QTRY_VERIFY_WITH_TIMEOUT(!m_seams->errors().isEmpty(), 10000);
    QVERIFY(bitti);
    QCOMPARE(m_seams->errors(),
             QStringList{QStringLiteral(
                             "Sunucu ile bağlantı kesildi: 127.0.0.1:%1 cevap vermeden bağlantıyı kapattı.")
                             .arg(sunucu.port())});
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
