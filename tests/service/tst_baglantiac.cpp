/*
 * Tests BaglantiAc, which opens a Connection and retries when the open fails. ScriptedSeams
 * records each message, sleep, dialog and sound in place of showing or doing it, and each test
 * gets fresh seams from init, so recorded events never carry over. A port from KapaliPort drives
 * the failure paths. A QTcpServer listening on a port makes the open succeed, either at once or
 * after a set number of waits. The last test runs BaglantiAc on a plain std::thread to check which
 * thread each recorded event came from.
 */
#include "scriptedseams.h"
#include "testserver.h"

#include "service/baglantiac.h"
#include "service/connection.h"

#include <QApplication>
#include <QTcpServer>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace zelvora;

namespace {

// Text of the closing dialog, expected only in the loud form after the last failed attempt.
const QString Final = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Loopback at the given port, with each connect attempt bounded by a ConnectTimeout of 2000.
void pointAt(Connection &connection, quint16 port)
{
    connection.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    connection.setParam(QStringLiteral("Port"), QString::number(port));
    connection.setParam(QStringLiteral("ConnectTimeout"), QStringLiteral("2000"));
}

} // namespace

class TestBaglantiAc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensAtOnceWhenTheServerListens();
    void closedPortTriesElevenTimes_data();
    void closedPortTriesElevenTimes();
    void serverComingBackEndsTheRetries();
    void fromAWorkerTheMessagesAreShownOnTheUiThread();

private:
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestBaglantiAc::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestBaglantiAc::cleanup()
{
    m_seams.reset();
}

void TestBaglantiAc::opensAtOnceWhenTheServerListens()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, read back with serverPort.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Connection connection;
    pointAt(connection, server.serverPort());

    // No events at all: an open that succeeds at the first attempt shows nothing and waits for
    // nothing.
    QVERIFY(BaglantiAc(connection, 1));
    QVERIFY(connection.connected());
    QVERIFY(m_seams->events().isEmpty());
}

void TestBaglantiAc::closedPortTriesElevenTimes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("loud");
    QTest::newRow("loud form (1)") << 1 << true;
    QTest::newRow("quiet form (0)") << 0 << false;
    // Only mode 1 is loud; 0 and any other value, 2 here, differ from it only in the missing final
    // dialog and sound.
    QTest::newRow("quiet form (any other value)") << 2 << false;
}

void TestBaglantiAc::closedPortTriesElevenTimes()
{
    QFETCH(int, mode);
    QFETCH(bool, loud);
    // KapaliPort gives 0 when it finds no port, so the test stops rather than point at port 0.
    const quint16 port = KapaliPort();
    QVERIFY(port != 0);
    Connection connection;
    pointAt(connection, port);

    QVERIFY(!BaglantiAc(connection, mode));
    QVERIFY(!connection.connected());

    // Each failure shows the transport's own reason, in Turkish and naming
    // the server, then waits; the last one too.
    const QStringList messages = m_seams->messages();
    QCOMPARE(messages,
             QStringList(
                 11, QStringLiteral("Sunucuya bağlanılamadı: 127.0.0.1:%1 bağlantıyı reddetti.").arg(port)));
    QCOMPARE(m_seams->sleeps(), QList<int>(11, 500));

    QStringList expected;
    // Eleven message/sleep pairs: 22 events in the quiet form, 23 in the loud one with the dialog
    // appended.
    for (int i = 0; i < 11; ++i)
        expected << QStringLiteral("message:") + messages.first() << QStringLiteral("sleep:500");
    if (loud)
        expected << QStringLiteral("dialog:") + Final;
    QCOMPARE(m_seams->events(), expected);

    if (loud) {
        // Read only when loud, where the events check above has already proved exactly one dialog
        // was recorded.
        const MesajIstegi dialog = m_seams->dialogs().constFirst();
        QCOMPARE(dialog.caption, QStringLiteral("Hata"));
        QCOMPARE(dialog.kind, int(mtHata));
        QCOMPARE(dialog.buttonCaptions(), QStringList{QStringLiteral("Tamam")});
        QCOMPARE(dialog.focusButton, int(mbOK));
        QCOMPARE(m_seams->sounds(), QList<SystemSound>{SystemSound::Error});
    }
}

void TestBaglantiAc::serverComingBackEndsTheRetries()
{
    const quint16 port = KapaliPort();
    QVERIFY(port != 0);
    QTcpServer server;
    // The server is back after the third failed attempt has had its wait.
    m_seams->onSleep = [&server, port](int waits) {
        if (waits == 3)
            QVERIFY(server.listen(QHostAddress::LocalHost, port));
    };
    Connection connection;
    pointAt(connection, port);

    QVERIFY(BaglantiAc(connection, 1));
    QVERIFY(connection.connected());
    QCOMPARE(m_seams->messages().size(), 3);
    QCOMPARE(m_seams->sleeps(), QList<int>(3, 500));
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestBaglantiAc::fromAWorkerTheMessagesAreShownOnTheUiThread()
{
    const quint16 port = KapaliPort();
    QVERIFY(port != 0);
    // Atomics, because the worker writes these while this thread polls them.
    std::atomic<bool> done = false;
    std::atomic<bool> opened = true;
    // Written by the worker before done is set, and read here only after join.
    QThread *workerThread = nullptr;

    std::thread worker([&] {
        workerThread = QThread::currentThread();
        Connection connection;
        pointAt(connection, port);
        opened = BaglantiAc(connection, 1);
        done = true;
    });
    // The worker waits on the UI thread for each message, so it can only end
    // while this thread keeps its event loop turning.
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    // Joined after done is seen, so opened and workerThread are read only once the worker has
    // finished.
    worker.join();

    QVERIFY(!opened);
    // All eleven messages and the one dialog are recorded against the application's main thread,
    // not the worker.
    QCOMPARE(m_seams->messageThreads(), QList<QThread *>(11, qApp->thread()));
    QCOMPARE(m_seams->dialogThreads(), QList<QThread *>{qApp->thread()});
    // The waits stay on the worker: the UI thread is never put to sleep for it.
    QCOMPARE(m_seams->sleepThreads(), QList<QThread *>(11, workerThread));
    QCOMPARE(m_seams->events().constLast(), QStringLiteral("dialog:") + Final);
}

// QTEST_MAIN builds a QApplication, whose thread is the UI thread the last test compares against.
QTEST_MAIN(TestBaglantiAc)
#include "tst_baglantiac.moc"
