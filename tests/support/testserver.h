#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zelvora {
class Connection;
}

// A loopback port nothing listens on: the system hands out a free one and
// it is given back at once. 0 when none could be had.
quint16 KapaliPort();

// A real zelvora-server for a test: its own fresh database in a temporary
// folder, listening on loopback ports the system picks.
class TestServer
{
public:
    explicit TestServer(int items = 400, const QStringList &extraArgs = {});
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // Starts the server and waits until it listens; false with a reason
    // otherwise (call inside QVERIFY2).
    bool start(QString *error = nullptr);
    void stop();
    // Stops it if it runs and starts it again on the same two ports with the
    // same database, as an operator brings a server back after an outage.
    bool restart(QString *error = nullptr);
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // The server's process id while it runs (0 otherwise), for tools that
    // kill it the hard way.
    qint64 pid() const { return m_process.processId(); }

    quint16 port() const { return m_port; }
    quint16 httpPort() const { return m_httpPort; }
    QString dataDir() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.path() + QStringLiteral("/zelvora.db"); }
    static QString serverProgram();
    // The options for TLS with the pair "sunucu.crt"/"sunucu.key" in `folder`,
    // which the server makes (self-signed) when they are not there yet.
    static QStringList tlsArgs(const QString &folder);

    // A service connection to this server, already open and logged in as
    // the demo login `kullanici` (see oturumAc).
    std::unique_ptr<zelvora::Connection>
    openConnection(const QString &kullanici = QStringLiteral("DEMO")) const;
    // The same without a login: only what the server answers strangers.
    std::unique_ptr<zelvora::Connection> openBareConnection() const;
    // Logs `c` in as the demo login `kullanici` from its own workstation, as
    // the login window does; the key then goes with every request of `c` and
    // of its clones. False when the server refused.
    bool oturumAc(zelvora::Connection &c, const QString &kullanici = QStringLiteral("DEMO")) const;
    // The workstation the demo login `kullanici` is bound to ("" for none).
    QString istasyon(const QString &kullanici) const;
    // The demo data's password of `kullanici`, as the server lists them.
    static QString demoParolasi(const QString &kullanici);

    // Runs the sqlite3 tool on this server's database, as an operator would
    // while the server runs, waiting out the server's own locks. Returns the
    // output trimmed (rows on lines, columns apart by "|"; empty, not null,
    // when there is none). When the tool fails: a warning naming the
    // statement, the reason in `error` if given, and a null string, so a
    // test can tell a failed statement from an empty answer.
    QString sql(const QString &statement, QString *error = nullptr) const;
    // The whole answer of sql() as a whole number; -1 when the tool failed or
    // the answer is not one (a NULL, no row, several rows).
    qint64 tamsayi(const QString &statement) const;

private:
    bool launch(quint16 port, quint16 httpPort, QString *error);

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_items;
    QStringList m_extraArgs;
    quint16 m_port = 0;
    quint16 m_httpPort = 0;
};
