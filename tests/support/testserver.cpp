/*
 * Starts a real server process for a test, reads the two ports it reports on standard output, and
 * gives tests ways into it: bare or logged-in service connections, and SQL run by the sqlite3 tool
 * on its database. launch alone builds the command line; start asks for system-chosen ports with
 * 0, and restart passes back the remembered ones. Logging in takes the login's workstation from
 * the database through sql() and its password from the server program's own listing, then asks for
 * a session key on a clone of the connection. The server's standard error goes to a log file, and
 * the tail of that file is added to every start failure.
 */
#include "testserver.h"

#include "service/connection.h"
#include "service/servermethods.h"
#include "wire/objects.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTcpServer>

TestServer::TestServer(int items, const QStringList &extraArgs) : m_items(items), m_extraArgs(extraArgs) {}

// Only builds the option list. The file names are fixed, so two servers given the same folder use
// one certificate and key.
QStringList TestServer::tlsArgs(const QString &folder)
{
    return {QStringLiteral("--tls-cert"), folder + QStringLiteral("/sunucu.crt"), QStringLiteral("--tls-key"),
            folder + QStringLiteral("/sunucu.key")};
}

// Stopping here means a test that gives up halfway leaves no server process behind once the object
// goes away.
TestServer::~TestServer()
{
    stop();
}

QString TestServer::serverProgram()
{
    return QStringLiteral(ZELVORA_SERVER_PATH);
}

bool TestServer::start(QString *error)
{
    return launch(0, 0, error);
}

// m_port stays 0 until some launch has read the ready line, so a restart before any good start
// gets fresh ports. After one, both ports are passed back (tcp 40123 and http 40124, say), so
// connections already aimed at them can reach the server again.
bool TestServer::restart(QString *error)
{
    stop();
    if (m_port == 0)
        return launch(0, 0, error);
    return launch(m_port, m_httpPort, error);
}

bool TestServer::launch(quint16 port, quint16 httpPort, QString *error)
{
    // The server's log goes to a file: a pipe nobody reads fills up, and the
    // server would then stop in the middle of writing a log line.
    const QString gunluk = m_dir.path() + QStringLiteral("/server.log");
    // Every failure goes through here. It stops the process so no half-started server stays up,
    // then adds at most the last 16 KiB of the log to the reason. If the log cannot be opened,
    // readAll gives nothing and only the reason is left.
    auto fail = [&](const QString &why) {
        stop();
        if (error) {
            QFile f(gunluk);
            f.open(QIODevice::ReadOnly);
            *error = why + QStringLiteral("\n") + QString::fromUtf8(f.readAll().right(16 * 1024));
        }
        return false;
    };
    m_process.setProgram(serverProgram());
    m_process.setArguments(QStringList{QStringLiteral("--data"), m_dir.path(), QStringLiteral("--host"),
                                       QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                       QString::number(port), QStringLiteral("--http-port"),
                                       QString::number(httpPort), QStringLiteral("--items"),
                                       QString::number(m_items)} +
                           m_extraArgs);
    // Standard output stays a pipe because the ready line is read from it. Standard error is
    // appended to the log, so a restart keeps the earlier run's lines.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(gunluk, QIODevice::Append);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return fail(QStringLiteral("server did not start: ") + m_process.errorString());
    // The server prints one line when both ports listen.
    static const QRegularExpression ready(QStringLiteral("listening tcp=(\\d+) http=(\\d+)"));
    // All output is kept, not just the last read, so a ready line split across two reads still
    // matches once its second half arrives.
    QByteArray seen;
    QDeadlineTimer deadline(120000);
    // Each pass waits at most 200 ms for output, so a server that exits is seen within that time
    // rather than at the 120 s deadline.
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running)
            return fail(QStringLiteral("server exited early: ") + QString::fromUtf8(seen));
        m_process.waitForReadyRead(200);
        seen += m_process.readAllStandardOutput();
        const auto match = ready.match(QString::fromUtf8(seen));
        if (match.hasMatch()) {
            // From "listening tcp=40123 http=40124" the first capture gives m_port 40123 and the
            // second gives m_httpPort 40124.
            m_port = quint16(match.captured(1).toUInt());
            m_httpPort = quint16(match.captured(2).toUInt());
            return true;
        }
    }
    return fail(QStringLiteral("server did not report its ports: ") + QString::fromUtf8(seen));
}

void TestServer::stop()
{
    // Asks the process to end, and kills it only if it is still running after 5 s. It does nothing
    // when no process runs, so calling it twice or before start changes nothing.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

quint16 KapaliPort()
{
    // Listening on port 0 lets the system pick a free port. The number is read before close,
    // because a server that no longer listens reports port 0.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// No DSAuth parameters are set, and the port is the one from the last start, so this is only
// useful after start succeeded.
std::unique_ptr<zelvora::Connection> TestServer::openBareConnection() const
{
    auto c = std::make_unique<zelvora::Connection>();
    c->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->setParam(QStringLiteral("Port"), QString::number(m_port));
    c->open();
    return c;
}

std::unique_ptr<zelvora::Connection> TestServer::openConnection(const QString &kullanici) const
{
    auto c = openBareConnection();
    if (!oturumAc(*c, kullanici))
        qWarning("TestServer: %s could not log in", qPrintable(kullanici));
    return c;
}

QString TestServer::istasyon(const QString &kullanici) const
{
    // Single quotes in the name are doubled so it stays one SQL literal. ORDER BY SIRANO LIMIT 1
    // takes the first of duplicate names, and COALESCE turns a NULL id into "". A failed query
    // also gives an empty string.
    return sql(QStringLiteral("SELECT COALESCE(BILGISAYARID, '') FROM KULLANICI WHERE ADI = '%1' "
                              "ORDER BY SIRANO LIMIT 1")
                   .arg(QString(kullanici).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

bool TestServer::oturumAc(zelvora::Connection &c, const QString &kullanici) const
{
    QString kimlik = istasyon(kullanici);
    // The demo server binds a workstation it does not know to DEMO.
    if (kimlik.isEmpty())
        kimlik = QStringLiteral("TESTPC-") + kullanici;
    // The login runs on a clone with empty credentials, so `c` gets new parameters only once a key
    // is in hand. A refused or throwing login leaves `c` as it was.
    std::unique_ptr<zelvora::Connection> giris = c.clone();
    giris->setParam(QStringLiteral("DSAuthUser"), QString());
    giris->setParam(QStringLiteral("DSAuthPassword"), QString());
    QString anahtar;
    try {
        giris->open();
        zelvora::TServerMethods1Client istemci(giris.get());
        // OturumAc fills `anahtar` through its last argument. The key is dropped unless the
        // returned record names the same login, which makes the function return false.
        const zelvora::TSonucBilgisi *kayit =
            istemci.OturumAc(kimlik, kullanici, demoParolasi(kullanici), anahtar);
        if (!kayit || kayit->ADI() != kullanici)
            anahtar.clear();
    } catch (const std::exception &e) {
        qWarning("TestServer: login of %s failed: %s", qPrintable(kullanici), e.what());
        return false;
    }
    if (anahtar.isEmpty())
        return false;
    c.setParam(QStringLiteral("DSAuthUser"), kullanici);
    c.setParam(QStringLiteral("DSAuthPassword"), anahtar);
    return true;
}

QString TestServer::demoParolasi(const QString &kullanici)
{
    static const QHash<QString, QString> parolalar = [] {
        QHash<QString, QString> p;
        QProcess liste;
        liste.start(serverProgram(), {QStringLiteral("--list-logins")});
        liste.waitForFinished(30000);
        const QStringList satirlar =
            QString::fromUtf8(liste.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (qsizetype i = 1; i < satirlar.size(); ++i) {
            const QStringList s = satirlar.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (s.size() >= 2)
                p.insert(s.at(0), s.at(1));
        }
        // The big dealer of --big-dealer is not in the list.
        p.insert(QStringLiteral("BUYUK"), QStringLiteral("1234"));
        return p;
    }();
    return parolalar.value(kullanici);
}

QString TestServer::sql(const QString &statement, QString *error) const
{
    QProcess arac;
    // With ".timeout 10000", sqlite3 waits up to 10 s for a lock the server holds instead of
    // failing at once.
    arac.start(QStringLiteral("sqlite3"),
               {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), databasePath(), statement});
    if (!arac.waitForFinished(20000) || arac.exitStatus() != QProcess::NormalExit || arac.exitCode() != 0) {
        const QString neden = QStringLiteral("sqlite3: ") + arac.errorString() + QLatin1Char(' ') +
                              QString::fromUtf8(arac.readAllStandardError()).trimmed();
        qWarning("%s\n  statement: %s", qPrintable(neden), qPrintable(statement));
        if (error)
            *error = neden;
        // A tool still running after the 20 s wait is killed, so it does not outlive the call.
        if (arac.state() != QProcess::NotRunning) {
            arac.kill();
            arac.waitForFinished(2000);
        }
        return QString();
    }
    const QString cikti = QString::fromUtf8(arac.readAllStandardOutput()).trimmed();
    // A statement that prints nothing still succeeded.
    return cikti.isNull() ? QStringLiteral("") : cikti;
}

qint64 TestServer::tamsayi(const QString &statement) const
{
    bool tamam = false;
    // toLongLong fails on an empty answer (no row or a NULL) and on several rows such as "3\n4";
    // each of these gives -1.
    const qint64 n = sql(statement).toLongLong(&tamam);
    return tamam ? n : -1;
}
