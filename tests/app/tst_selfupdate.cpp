/*
 * Runs the update download window Tdosyaindir from start to finish against local servers, and
 * checks every request it made of the outside world. UpdateSeams registers itself as the global
 * Seams while it exists. It gives the update host and certificate, and records error boxes,
 * messages, the program started and the terminate call in one ordered event list. ScriptedHost is
 * a loopback HTTP server that sends one scripted reply to each request and keeps the raw request.
 * It can also hold back the second half of a body until releaseRest is called. Each test points
 * XDG_DATA_HOME at a new temporary folder, so target(), the saved installer path, is separate for
 * every test.
 */
#include "app/dosyaindir.h"
#include "service/seams.h"
#include "testserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zelvora;

namespace {

// The outside world of the update: where it downloads from, and what it
// asked of the desktop and the process, in order.
class UpdateSeams : public Seams
{
public:
    // Seams::install makes this object the one consulted until the destructor installs nullptr, so
    // each UpdateSeams is active for exactly its own scope.
    explicit UpdateSeams(QString host, QString certificate = {})
        : m_host(std::move(host)), m_certificate(std::move(certificate))
    {
        Seams::install(this);
    }
    ~UpdateSeams() override { Seams::install(nullptr); }
    // Copying and moving are disabled because Seams holds this object's address. A copy or a moved
    // object would not match that address when the destructor uninstalls it.
    Q_DISABLE_COPY_MOVE(UpdateSeams)

    Dagitim dagitim() const override
    {
        // Only the host and certificate are set. As address() shows, any non-empty certificate
        // switches the update URL from http to https.
        Dagitim d;
        d.guncellemeAdresi = m_host;
        d.sunucuSertifikasi = m_certificate;
        return d;
    }
    // Records the text and also an "error" event, so its order relative to start and terminate can
    // be checked.
    void showErrorBox(const QString &text) override
    {
        errors.append(text);
        events.append(QStringLiteral("error"));
    }
    void showMessage(const QString &text) override { events.append(QStringLiteral("message:") + text); }
    // Always reports success, so the code under test goes on to its terminate call as it would
    // after a real launch.
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        startedProgram = program;
        startedArguments = arguments;
        // What the shell would find at that moment.
        startedBytes = readAll(program);
        events.append(QStringLiteral("start"));
        return true;
    }
    // Only records the exit code; the process keeps running, so tests poll events for
    // "terminate:0" instead.
    void terminate(int exitCode) override
    {
        events.append(QStringLiteral("terminate:") + QString::number(exitCode));
    }

    // Returns an empty array when the path cannot be opened, for example a missing file or a
    // directory. Such a result then fails any comparison with served bytes.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Ordered log of calls: "error", "message:<text>", "start" and "terminate:<code>".
    QStringList events;
    QStringList errors;
    QString startedProgram;
    QStringList startedArguments;
    QByteArray startedBytes;

private:
    QString m_host;
    QString m_certificate;
};

// A web host that answers whatever the test scripts, records the request,
// and can hold the body back half way to keep a download running.
class ScriptedHost : public QTcpServer
{
public:
    // Text placed after "HTTP/1.1 " in the status line of every reply.
    QByteArray status = "200 OK";
    QByteArray extraHeaders;
    QByteArray body;
    // When set, only the first half of the body is sent and the socket is kept open until
    // releaseRest.
    bool holdHalf = false;
    qint64 announcedLength = -1; // -1: the body's own size
    QString watchedFile;         // its existence is noted when the request arrives

    // Describes the most recent complete request; requests counts every header block received.
    QByteArray request;
    bool watchedExisted = false;
    int requests = 0;

    bool start() { return listen(QHostAddress::LocalHost); }
    QString host() const { return QStringLiteral("127.0.0.1:") + QString::number(serverPort()); }

    // Sends body.mid(size/2), the exact complement of the body.left(size/2) already written. For a
    // 400000-byte body, 200000 bytes go first and the remaining 200000 go here. m_held is a
    // QPointer, so a socket that has already gone makes this a no-op.
    void releaseRest()
    {
        if (m_held) {
            m_held->write(body.mid(body.size() / 2));
            m_held->disconnectFromHost();
            m_held = nullptr;
        }
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        // Each connection gets its own heap buffer for partial reads. The disconnected handler
        // frees it along with the socket.
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        // Bytes are collected until the blank line that ends the headers; any request body is
        // ignored. Each complete header block counts as one request and gets one reply.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n"))
                return;
            request = *buffer;
            buffer->clear();
            ++requests;
            // Existence is sampled when the request arrives. This lets a test tell whether a file
            // was removed before the download began.
            watchedExisted = !watchedFile.isEmpty() && QFileInfo::exists(watchedFile);
            // Content-Length uses announcedLength when it is zero or more, so a reply can promise
            // more bytes than it sends. Connection: close plus the disconnect marks the end of the
            // body.
            socket->write(
                "HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\n" + extraHeaders +
                "Content-Length: " + QByteArray::number(announcedLength < 0 ? body.size() : announcedLength) +
                "\r\nConnection: close\r\n\r\n");
            if (holdHalf) {
                socket->write(body.left(body.size() / 2));
                m_held = socket;
                return;
            }
            socket->write(body);
            socket->disconnectFromHost();
        });
    }

private:
    QPointer<QTcpSocket> m_held;
};

// Fetches a URL synchronously: QSignalSpy::wait runs the event loop until finished, or gives an
// empty array after 15 seconds.
QByteArray httpGet(const QUrl &url)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(15000))
        return QByteArray();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

// A missing label gives the text "<no label>", so a comparison fails with readable output instead
// of dereferencing null.
QString labelText(const Tdosyaindir &window, const char *name)
{
    const auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label>");
}

} // namespace

class TestSelfUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void notice_data();
    void notice();
    void progressText_data();
    void progressText();

    void downloadsFromDemoHost();
    void address_data();
    void address();
    void downloadsOverTls();
    void previousInstallerDeletedFirst();
    void headersAsDescribed();
    void redirectFollowed();
    void failureNotStarted_data();
    void failureNotStarted();
    void closeIgnoredWhileDownloading();
    void undeletableTargetLeavesWindowOpen();

private:
    // The tests expect the window to save the installer straight into the XDG_DATA_HOME folder set
    // in init().
    QString target() const { return m_data->path() + QStringLiteral("/ZelvoraSetup.exe"); }
    void runToEnd(Tdosyaindir &window, const UpdateSeams &seams);

    // One demo server serves the whole run and is started once; the data folder is rebuilt for
    // every test.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<QTemporaryDir> m_data;
};

void TestSelfUpdate::initTestCase()
{
    m_server = std::make_unique<TestServer>(50);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

void TestSelfUpdate::init()
{
    // The local application-data folder follows XDG_DATA_HOME on Linux.
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
}

void TestSelfUpdate::cleanup()
{
    m_data.reset();
    // The temporary folder is deleted first, then the variable is cleared, so no test inherits
    // another's data location.
    qunsetenv("XDG_DATA_HOME");
}

void TestSelfUpdate::runToEnd(Tdosyaindir &window, const UpdateSeams &seams)
{
    window.show();
    // Both the success and the failure paths end with "terminate:0", so this waits for either; the
    // limit is 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(seams.events.contains(QStringLiteral("terminate:0")), 20000);
}

void TestSelfUpdate::notice_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("lastLine");
    // Only the first number follows the constructor's version argument; the trailing 6 is the same
    // in every row.
    QTest::newRow("server 7") << 7 << QStringLiteral("Version: 7-6");
    QTest::newRow("server 5") << 5 << QStringLiteral("Version: 5-6");
    QTest::newRow("server 12") << 12 << QStringLiteral("Version: 12-6");
}

void TestSelfUpdate::notice()
{
    QFETCH(int, version);
    QFETCH(QString, lastLine);
    UpdateSeams seams(QStringLiteral("127.0.0.1:1"));
    // The window is never shown, so the check at the end confirms nothing was downloaded or
    // started.
    const Tdosyaindir window(nullptr, version);
    QCOMPARE(window.windowTitle(), QStringLiteral("Dosya İndir"));
    const QStringList lines = labelText(window, "sLabel1").split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{QStringLiteral("Zelvora B2B Programının"),
                                 QStringLiteral("Yeni versiyonu indirilecektir"),
                                 QStringLiteral("Lütfen Bekleyiniz...!"), lastLine}));
    QCOMPARE(labelText(window, "bilgi"), QString());
    // Nothing is fetched before the window is shown.
    QVERIFY(seams.events.isEmpty());
}

void TestSelfUpdate::progressText_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale c = QLocale::c();
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // 524288 of 1048576 bytes is 50.00 percent, and 524288/1048576 gives 0.50 Mb. In the last row,
    // 1000/25000000 rounds to 0.00 percent and 25000000/1048576 gives 23.84 Mb. The Turkish locale
    // switches to a comma decimal separator. 1572864000 bytes is 1500 Mb and shows no group
    // separator.
    QTest::newRow("half of 1 MiB") << qint64(524288) << qint64(1048576) << c
                                   << QStringLiteral("Bilgi: %50.00  İndirilen: 0.50/1.00 Mb");
    QTest::newRow("a third, Turkish separator") << qint64(1048576) << qint64(3145728) << turkish
                                                << QStringLiteral("Bilgi: %33,33  İndirilen: 1,00/3,00 Mb");
    QTest::newRow("complete, no grouping") << qint64(1572864000) << qint64(1572864000) << turkish
                                           << QStringLiteral("Bilgi: %100,00  İndirilen: 1500,00/1500,00 Mb");
    QTest::newRow("first bytes") << qint64(1000) << qint64(25000000) << c
                                 << QStringLiteral("Bilgi: %0.00  İndirilen: 0.00/23.84 Mb");
}

void TestSelfUpdate::progressText()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(IndirmeBilgisi(received, total, locale), expected);
}

void TestSelfUpdate::downloadsFromDemoHost()
{
    // The installer is fetched directly first, giving the bytes the window's download must
    // reproduce exactly.
    const QString host = QStringLiteral("127.0.0.1:") + QString::number(m_server->httpPort());
    const QByteArray served =
        httpGet(QUrl(QStringLiteral("http://") + host + QStringLiteral("/exe/ZelvoraSetup.exe")));
    QVERIFY(!served.isEmpty());

    UpdateSeams seams(host);
    Tdosyaindir window(nullptr, 7);
    runToEnd(window, seams);

    // Exactly a start and then a normal terminate: no error box or message appeared along the way.
    QCOMPARE(seams.events, (QStringList{QStringLiteral("start"), QStringLiteral("terminate:0")}));
    QCOMPARE(seams.startedProgram, target());
    QCOMPARE(seams.startedArguments, QStringList{QStringLiteral("/silent")});
    QCOMPARE(seams.startedBytes, served);
    QVERIFY(QFileInfo(target()).isExecutable());

    // The last progress step shows the whole file.
    QCOMPARE(labelText(window, "bilgi"), IndirmeBilgisi(served.size(), served.size()));
    // After a complete download the bar's maximum and value both equal the file size, shown here
    // as int.
    const auto *bar = window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QVERIFY(bar);
    QCOMPARE(bar->maximum(), int(served.size()));
    QCOMPARE(bar->value(), int(served.size()));
}

void TestSelfUpdate::address_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("expected");
    // The same host and port give /exe/ZelvoraSetup.exe over http without a certificate, and over
    // https with any certificate text.
    QTest::newRow("plain") << QString()
                           << QStringLiteral("http://guncelleme.example:8080/exe/ZelvoraSetup.exe");
    QTest::newRow("server certificate given")
        << QStringLiteral("-----BEGIN CERTIFICATE-----")
        << QStringLiteral("https://guncelleme.example:8080/exe/ZelvoraSetup.exe");
}

void TestSelfUpdate::address()
{
    QFETCH(QString, certificate);
    QFETCH(QString, expected);
    Dagitim dagitim;
    dagitim.guncellemeAdresi = QStringLiteral("guncelleme.example:8080");
    dagitim.sunucuSertifikasi = certificate;
    QCOMPARE(GuncellemeAdresi(dagitim), QUrl(expected));
}

// The same installer over TLS, from a server that proves it holds the
// certificate the deployment gives.
void TestSelfUpdate::downloadsOverTls()
{
    QTemporaryDir keys;
    QVERIFY(keys.isValid());
    // The TLS server writes its keys into the temporary folder. The sunucu.crt it writes is handed
    // to the seams as the expected server certificate.
    TestServer tlsServer(50, TestServer::tlsArgs(keys.path()));
    QString error;
    QVERIFY2(tlsServer.start(&error), qPrintable(error));
    const QByteArray certificate = UpdateSeams::readAll(keys.filePath(QStringLiteral("sunucu.crt")));
    QVERIFY(!certificate.isEmpty());
    const QByteArray served =
        httpGet(QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(m_server->httpPort()) +
                     QStringLiteral("/exe/ZelvoraSetup.exe")));
    QVERIFY(!served.isEmpty());

    UpdateSeams seams(QStringLiteral("127.0.0.1:") + QString::number(tlsServer.httpPort()),
                      QString::fromUtf8(certificate));
    Tdosyaindir window(nullptr, 7);
    runToEnd(window, seams);
    QCOMPARE(seams.events, (QStringList{QStringLiteral("start"), QStringLiteral("terminate:0")}));
    QCOMPARE(seams.startedBytes, served);
}

void TestSelfUpdate::previousInstallerDeletedFirst()
{
    {
        // A stale installer with different bytes is placed at the target before the download
        // starts.
        QFile old(target());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski kurulum, silinmeli");
    }
    ScriptedHost web;
    web.body = QByteArray(200000, 'z');
    web.watchedFile = target();
    QVERIFY(web.start());

    UpdateSeams seams(web.host());
    Tdosyaindir window(nullptr, 7);
    runToEnd(window, seams);

    // A single request, with the watched file already gone when it arrived, means deletion came
    // before the GET.
    QCOMPARE(web.requests, 1);
    QVERIFY2(!web.watchedExisted, "the old installer was still there when the download began");
    QCOMPARE(seams.startedBytes, web.body);
    QCOMPARE(UpdateSeams::readAll(target()), web.body);
}

void TestSelfUpdate::headersAsDescribed()
{
    ScriptedHost web;
    web.body = "kurulum";
    web.extraHeaders = "Set-Cookie: oturum=1; Path=/\r\n";
    QVERIFY(web.start());
    UpdateSeams seams(web.host());
    Tdosyaindir window(nullptr, 7);
    runToEnd(window, seams);

    const QList<QByteArray> lines = web.request.split('\n');
    QCOMPARE(lines.value(0).trimmed(), QByteArrayLiteral("GET /exe/ZelvoraSetup.exe HTTP/1.1"));
    QMap<QByteArray, QByteArray> headers;
    // Each "name: value" line goes into a map keyed by the lowercased name. The values are
    // trimmed, so the trailing '\r' left by splitting on '\n' is dropped.
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    QCOMPARE(headers.value("accept"),
             QByteArrayLiteral(
                 "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"));
    QCOMPARE(headers.value("accept-language"), QByteArrayLiteral("en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"));
    QCOMPARE(
        headers.value("user-agent"),
        QByteArrayLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/60.0.3112.32 Safari/537.36"));
    // The body must arrive as the installer's own bytes.
    QCOMPARE(headers.value("accept-encoding"), QByteArrayLiteral("identity"));
    QVERIFY(!headers.contains("cookie"));
    QCOMPARE(seams.startedBytes, web.body);
}

void TestSelfUpdate::redirectFollowed()
{
    const QString demo = QStringLiteral("127.0.0.1:") + QString::number(m_server->httpPort());
    ScriptedHost web;
    // The redirect body is HTML. Matching the demo server's installer bytes shows the window
    // followed Location instead of saving this page.
    web.status = "302 Found";
    web.extraHeaders = "Location: http://" + demo.toLatin1() + "/exe/ZelvoraSetup.exe\r\n";
    web.body = "<html>moved</html>";
    QVERIFY(web.start());

    UpdateSeams seams(web.host());
    Tdosyaindir window(nullptr, 7);
    runToEnd(window, seams);
    QCOMPARE(seams.events.value(0), QStringLiteral("start"));
    QCOMPARE(seams.startedBytes,
             httpGet(QUrl(QStringLiteral("http://") + demo + QStringLiteral("/exe/ZelvoraSetup.exe"))));
}

void TestSelfUpdate::failureNotStarted_data()
{
    QTest::addColumn<QByteArray>("status"); // empty: nothing listens
    QTest::addColumn<QString>("errorPart"); // %1: the update host
    QTest::newRow("404 page") << QByteArray("404 Not Found") << QStringLiteral("HTTP 404 Not Found");
    QTest::newRow("500 page") << QByteArray("500 Internal Server Error")
                              << QStringLiteral("HTTP 500 Internal Server Error");
    QTest::newRow("body cut short") << QByteArray("200 OK")
                                    << QStringLiteral("Sunucu bağlantıyı indirme bitmeden kapattı (%1)");
    QTest::newRow("connection refused") << QByteArray() << QStringLiteral("Sunucu bağlantıyı reddetti (%1)");
}

void TestSelfUpdate::failureNotStarted()
{
    QFETCH(QByteArray, status);
    QFETCH(QString, errorPart);

    ScriptedHost web;
    web.status = status;
    web.body = "<html><body>Sayfa bulunamadı</body></html>";
    // The header promises ten times the body's length, but the connection closes after the real
    // body; this produces the "body cut short" row.
    if (status == "200 OK")
        web.announcedLength = web.body.size() * 10;
    QVERIFY(web.start());
    const QString host = web.host();
    if (status.isEmpty())
        web.close(); // the port is free now: the connection is refused

    UpdateSeams seams(host);
    Tdosyaindir window(nullptr, 7);
    runToEnd(window, seams);

    // Every failure gives exactly one error box, then a normal terminate, and never a program
    // start.
    QCOMPARE(seams.events, (QStringList{QStringLiteral("error"), QStringLiteral("terminate:0")}));
    QCOMPARE(seams.errors.size(), 1);
    const QString prefix = QStringLiteral("Hata Oluştu !\r\nHata: ");
    QVERIFY2(seams.errors.first().startsWith(prefix), qPrintable(seams.errors.first()));
    const QString expected = errorPart.contains(QLatin1String("%1")) ? errorPart.arg(host) : errorPart;
    QCOMPARE(seams.errors.first().mid(prefix.size()), expected);
    QVERIFY(seams.startedProgram.isEmpty());
    QVERIFY2(!QFileInfo::exists(target()), "an error page was saved as the installer");
}

void TestSelfUpdate::closeIgnoredWhileDownloading()
{
    ScriptedHost web;
    web.body = QByteArray(400000, 'k');
    web.holdHalf = true;
    QVERIFY(web.start());

    UpdateSeams seams(web.host());
    Tdosyaindir window(nullptr, 7);
    window.show();
    // Half the file is in; the rest waits until the test lets it go.
    QTRY_COMPARE_WITH_TIMEOUT(labelText(window, "bilgi"), IndirmeBilgisi(200000, 400000), 15000);
    const auto *bar = window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QVERIFY(bar);
    QCOMPARE(bar->maximum(), 400000);
    QCOMPARE(bar->value(), 200000);

    // close(), reject() and Escape must all leave the window open while the download is
    // unfinished.
    QVERIFY(!window.close());
    // reject is virtual in QDialog, so calling it through the base reference still reaches any
    // override in the window.
    static_cast<QDialog &>(window).reject();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());

    web.releaseRest();
    QTRY_VERIFY_WITH_TIMEOUT(seams.events.contains(QStringLiteral("terminate:0")), 15000);
    QCOMPARE(seams.events.first(), QStringLiteral("start"));
    QCOMPARE(seams.startedBytes, web.body);
}

void TestSelfUpdate::undeletableTargetLeavesWindowOpen()
{
    // A folder where the installer should be cannot be deleted, even by root.
    QVERIFY(QDir(m_data->path()).mkpath(QStringLiteral("ZelvoraSetup.exe/icerik")));
    ScriptedHost web;
    web.body = "kurulum";
    QVERIFY(web.start());

    UpdateSeams seams(web.host());
    Tdosyaindir window(nullptr, 7);
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(seams.errors.size(), 1, 15000);
    QVERIFY2(seams.errors.first().contains(QDir::toNativeSeparators(target())),
             qPrintable(seams.errors.first()));
    // The short wait gives any later start or terminate time to appear; the event list must still
    // hold only the error.
    QTest::qWait(200);
    QCOMPARE(seams.events, QStringList{QStringLiteral("error")});
    // No request at all: a target that cannot be deleted stops the update before the download
    // begins.
    QCOMPARE(web.requests, 0);
    QVERIFY(window.isVisible());

    // Closing now hands the user back to the login.
    QVERIFY(window.close());
    // Once the failure is reported, closing is allowed again and the dialog ends with Rejected.
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestSelfUpdate)
#include "tst_selfupdate.moc"
