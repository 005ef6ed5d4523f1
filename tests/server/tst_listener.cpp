// The service port under bad input: every malformed frame gets an error answer
// or a closed connection, and the server keeps serving everyone else.
#include "service/connection.h"
#include "testserver.h"
#include "wire/codec.h"
#include "wire/errors.h"
#include "wire/framing.h"

#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstring>

using namespace zelvora;

// Registers wire::Value with Qt's meta-type system, which QVariant and QTest data columns need
// before they can carry it.
Q_DECLARE_METATYPE(zelvora::wire::Value)

class TestListener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void badFramesGetErrorAndServerKeepsServing_data();
    void badFramesGetErrorAndServerKeepsServing();
    void requestErrorsKeepConnectionUsable_data();
    void requestErrorsKeepConnectionUsable();
    void silentPeerIsDropped();
    void manyExchangesOnOneConnection_data();
    void manyExchangesOnOneConnection();
    void parallelClients();

private:
    QString kayanYazi();
    std::unique_ptr<Connection> connect();
    TestServer m_server{200};
};

void TestListener::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

// Opens a new connection on each call, so a test that spoils one connection leaves every other
// test's connection untouched.
std::unique_ptr<Connection> TestListener::connect()
{
    return m_server.openConnection();
}

// Probe run after each kind of abuse: a fresh connection asks KayanYaziGetir and returns the text
// of the last value answered, so a non-empty result shows the server still serves new clients.
QString TestListener::kayanYazi()
{
    auto c = connect();
    return c->execute(QStringLiteral("TServerMethods1.KayanYaziGetir"), {}).last().asText();
}

void TestListener::badFramesGetErrorAndServerKeepsServing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The bad frames are built from this real, valid request, so each one differs from a good
    // frame in a single way.
    wire::Request req;
    req.command = QStringLiteral("TServerMethods1.KayanYaziGetir");
    const QByteArray good = wire::encodeRequest(req);

    QByteArray badMagic = good;
    // Only byte 1 changes, so the length and payload stay valid and just the magic check can
    // reject the frame.
    badMagic[1] = 'X';
    // Keeps the header alone and writes 64 << 20 = 67,108,864 into the four bytes at offset 8
    // without ever sending that payload; the error must come from the header alone, because no
    // payload follows.
    QByteArray oversized = good.left(wire::HeaderSize);
    const quint32 big = 64u << 20;
    std::memcpy(oversized.data() + 8, &big, 4);
    QByteArray garbagePayload = good.left(wire::HeaderSize);
    // Same header and the right payload length, but every payload byte is 0xEE, so framing
    // succeeds and decoding has to fail.
    garbagePayload.append(QByteArray(good.size() - wire::HeaderSize, '\xee'));
    // A well-formed frame of the wrong message type, which the server must not take as a request.
    QByteArray answerInsteadOfRequest = wire::encodeResponse({wire::Value::int32(1)});

    QTest::newRow("bad magic") << badMagic;
    QTest::newRow("oversized") << oversized;
    QTest::newRow("garbage payload") << garbagePayload;
    QTest::newRow("answer sent as request") << answerInsteadOfRequest;
    QTest::newRow("http request") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
}

void TestListener::badFramesGetErrorAndServerKeepsServing()
{
    QFETCH(QByteArray, bytes);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(5000));
    // The answer is an error frame, after which the server closes.
    const auto payload = wire::readFrame(socket, wire::DefaultResponseLimit, 5000);
    QVERIFY(payload.has_value());
    const wire::Message m = wire::decodePayload(*payload);
    QCOMPARE(m.type, wire::MessageType::Error);
    QCOMPARE(m.errorClass, QLatin1String(wire::errorclass::Protocol));
    // Passes if the socket is already closed or closes within 5 s; a server that keeps the
    // connection open fails here.
    QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));
    QVERIFY(!kayanYazi().trimmed().isEmpty());
}

void TestListener::requestErrorsKeepConnectionUsable_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<wire::Values>("params");
    QTest::addColumn<QString>("errorClass");
    // Most rows expect the Argument error class; only the two rows with unknown names expect
    // NoMethod.
    const QString arg = QLatin1String(wire::errorclass::Argument);
    QTest::newRow("unknown command") << QStringLiteral("TServerMethods1.Yok") << wire::Values{}
                                     << QString::fromLatin1(wire::errorclass::NoMethod);
    QTest::newRow("other class") << QStringLiteral("TBaskaSinif.KayanYaziGetir") << wire::Values{}
                                 << QString::fromLatin1(wire::errorclass::NoMethod);
    QTest::newRow("too many parameters")
        << QStringLiteral("TServerMethods1.KayanYaziGetir") << wire::Values{wire::Value::int32(1)} << arg;
    QTest::newRow("too few parameters")
        << QStringLiteral("TServerMethods1.SepetVer2") << wire::Values{} << arg;
    QTest::newRow("wrong kind") << QStringLiteral("TServerMethods1.SepetVer2")
                                << wire::Values{wire::Value::text(QStringLiteral("1"))} << arg;
    // A login record that is null, cut-off JSON, or an object of another type name must each come
    // back as an argument error.
    QTest::newRow("null login record")
        << QStringLiteral("TServerMethods1.SepetSayisi") << wire::Values{wire::Value::nullObject()} << arg;
    QTest::newRow("broken login record") << QStringLiteral("TServerMethods1.SepetSayisi")
                                         << wire::Values{wire::Value::object("{\"type\":")} << arg;
    QTest::newRow("wrong object class")
        << QStringLiteral("TServerMethods1.SepetSayisi")
        << wire::Values{wire::Value::object("{\"type\":\"baglantiu.TTusSonuclari\",\"id\":1,\"fields\":{}}")}
        << arg;
}

void TestListener::requestErrorsKeepConnectionUsable()
{
    QFETCH(QString, command);
    QFETCH(wire::Values, params);
    QFETCH(QString, errorClass);
    auto c = connect();
    try {
        // execute must throw RemoteError here; reaching QFAIL means the call was answered
        // normally.
        c->execute(command, params);
        QFAIL("an error answer was expected");
    } catch (const wire::RemoteError &e) {
        QCOMPARE(e.className(), errorClass);
        QVERIFY(!e.message().isEmpty());
    }
    // An error answer to a well-formed request leaves the same connection open, and the next call
    // on it must still succeed.
    QVERIFY(c->connected());
    QVERIFY(!c->execute(QStringLiteral("TServerMethods1.KayanYaziGetir"), {}).last().asText().isEmpty());
}

void TestListener::silentPeerIsDropped()
{
    // Half a header and then silence must not hold a worker forever; the rest
    // of the server keeps answering meanwhile.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    QVERIFY(socket.waitForConnected(5000));
    // Three bytes, fewer than a header, and the socket stays open until the test ends; kayanYazi
    // then has to be answered on another connection while this one is still unfinished.
    socket.write("ZLV");
    QVERIFY(socket.waitForBytesWritten(5000));
    QVERIFY(!kayanYazi().isEmpty());
}

void TestListener::manyExchangesOnOneConnection_data()
{
    // Digits are used as they stand; a name is looked up, and "localhost" may
    // give ::1 first, where nothing listens, before 127.0.0.1.
    QTest::addColumn<QString>("host");
    QTest::newRow("address") << QStringLiteral("127.0.0.1");
    QTest::newRow("name") << QStringLiteral("localhost");
}

void TestListener::manyExchangesOnOneConnection()
{
    QFETCH(QString, host);
    auto c = connect();
    // Reopening with HostName replaced runs the same connection's other parameters against the
    // address or name of this row.
    c->close();
    c->setParam(QStringLiteral("HostName"), host);
    c->open();
    // 200 calls one after another on one connection; each must answer exactly one value.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(c->execute(QStringLiteral("TServerMethods1.AcilisReklamAdet"), {}).size(), 1);
}

void TestListener::parallelClients()
{
    // Atomic because all eight threads update these counters at once.
    std::atomic<int> ok{0};
    std::atomic<int> failed{0};
    // One session shared by every client, as the workers of one program share
    // the key of its login.
    const auto giris = connect();
    const QString kullanici = giris->param(QStringLiteral("DSAuthUser"));
    const QString anahtar = giris->param(QStringLiteral("DSAuthPassword"));
    QVERIFY(!anahtar.isEmpty());
    QList<QThread *> threads;
    for (int t = 0; t < 8; ++t) {
        // The lambda captures by reference; every thread is waited for before this function
        // returns, so the captured locals outlive them.
        threads.append(QThread::create([&] {
            for (int i = 0; i < 25; ++i) {
                try {
                    // Each pass builds a new Connection carrying only host, port and the shared
                    // session, so 8 threads × 25 passes make 200 openings with one session key.
                    Connection c;
                    c.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
                    c.setParam(QStringLiteral("Port"), QString::number(m_server.port()));
                    c.setParam(QStringLiteral("DSAuthUser"), kullanici);
                    c.setParam(QStringLiteral("DSAuthPassword"), anahtar);
                    c.open();
                    const auto v =
                        c.execute(QStringLiteral("TServerMethods1.SepetVer2"), {wire::Value::int32(1)});
                    // Counts a success only when the answer is exactly one value and that value is
                    // a table.
                    if (v.size() == 1 && v.last().asTable())
                        ++ok;
                    c.close();
                } catch (...) {
                    ++failed;
                }
            }
        }));
        threads.last()->start();
    }
    for (QThread *t : threads) {
        // Waits up to 60 s for each thread and deletes it only after it has finished.
        QVERIFY(t->wait(60000));
        delete t;
    }
    QCOMPARE(failed.load(), 0);
    // 8 threads × 25 calls each = 200, so every call must have succeeded.
    QCOMPARE(ok.load(), 200);
}

QTEST_GUILESS_MAIN(TestListener)
#include "tst_listener.moc"
