#include "testserver.h"

#include "service/connection.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpServer>

TestServer::TestServer(int items, const QStringList &extraArgs) : m_items(items), m_extraArgs(extraArgs) {}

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

bool TestServer::restart(QString *error)
{
    stop();
    if (m_port == 0)
        return launch(0, 0, error);
    return launch(m_port, m_httpPort, error);
}

bool TestServer::launch(quint16 port, quint16 httpPort, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why + QStringLiteral("\n") + QString::fromUtf8(m_process.readAllStandardError());
        stop();
        return false;
    };
    m_process.setProgram(serverProgram());
    m_process.setArguments(QStringList{QStringLiteral("--data"), m_dir.path(), QStringLiteral("--host"),
                                       QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                       QString::number(port), QStringLiteral("--http-port"),
                                       QString::number(httpPort), QStringLiteral("--items"),
                                       QString::number(m_items)} +
                           m_extraArgs);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return fail(QStringLiteral("server did not start: ") + m_process.errorString());
    // The server prints one line when both ports listen.
    static const QRegularExpression ready(QStringLiteral("listening tcp=(\\d+) http=(\\d+)"));
    QByteArray seen;
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running)
            return fail(QStringLiteral("server exited early: ") + QString::fromUtf8(seen));
        m_process.waitForReadyRead(200);
        seen += m_process.readAllStandardOutput();
        const auto match = ready.match(QString::fromUtf8(seen));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            m_httpPort = quint16(match.captured(2).toUInt());
            return true;
        }
    }
    return fail(QStringLiteral("server did not report its ports: ") + QString::fromUtf8(seen));
}

void TestServer::stop()
{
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
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

std::unique_ptr<zelvora::Connection> TestServer::openConnection() const
{
    auto c = std::make_unique<zelvora::Connection>();
    c->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->setParam(QStringLiteral("Port"), QString::number(m_port));
    c->open();
    return c;
}

QString TestServer::sql(const QString &statement, QString *error) const
{
    QProcess arac;
    arac.start(QStringLiteral("sqlite3"),
               {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), databasePath(), statement});
    if (!arac.waitForFinished(20000) || arac.exitStatus() != QProcess::NormalExit || arac.exitCode() != 0) {
        const QString neden = QStringLiteral("sqlite3: ") + arac.errorString() + QLatin1Char(' ') +
                              QString::fromUtf8(arac.readAllStandardError()).trimmed();
        qWarning("%s\n  statement: %s", qPrintable(neden), qPrintable(statement));
        if (error)
            *error = neden;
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
    const qint64 n = sql(statement).toLongLong(&tamam);
    return tamam ? n : -1;
}
