/*
 * Brings the server up in a fixed order. The store gets its folder and schema, and demo data when
 * the STOK table is empty. Then come the dispatcher, an optional TLS context, the protocol
 * listener and the HTTP host, each built on the ones before it. start stops at the first failure
 * and returns false with the reason in *error. Members after that point stay null, so httpPort
 * reports 0 when the HTTP host was never built.
 */
#include "server/server.h"

#include "server/demo/demodata.h"
#include "server/dispatcher.h"
#include "server/listener.h"
#include "server/net/tls.h"
#include "server/storage/db.h"
#include "server/storage/schema.h"
#include "server/web/httpserver.h"
#include "server/webstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace zelvora::server {

Server::Server(ServerConfig config) : m_config(std::move(config))
{
    // An empty dbPath falls back to zelvora.db in dataDir, e.g. dataDir "/srv" gives
    // "/srv/zelvora.db".
    if (m_config.dbPath.isEmpty())
        m_config.dbPath = m_config.dataDir + QStringLiteral("/zelvora.db");
}

Server::~Server() = default;

void Server::prepareStore(const ServerConfig &config)
{
    // The folder must exist before opening, and mkpath also creates any missing parents.
    QDir().mkpath(QFileInfo(config.dbPath).absolutePath());
    auto db = Db::open(config.dbPath);
    createSchema(*db);
    // Demo data goes only into a store without items, so a restart keeps what is already there.
    if (db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK")) == 0) {
        QElapsedTimer timer;
        timer.start();
        DemoOptions options;
        options.items = config.items;
        options.bigDealer = config.bigDealer;
        options.loadDealers = config.loadDealers;
        fillDemoData(*db, options);
        std::fprintf(stderr, "zelvora-server: demo verisi hazırlandı (%d stok, %lld ms): %s\n", config.items,
                     timer.elapsed(), qPrintable(config.dbPath));
    }
}

bool Server::start(QString *error)
{
    try {
        prepareStore(m_config);
        m_dispatcher = std::make_unique<Dispatcher>(m_config);
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    TlsBaglami tls;
    // TLS is set up only when a certificate or key is given; otherwise tls stays empty and both
    // listeners run without it.
    if (!m_config.tlsCert.isEmpty() || !m_config.tlsKey.isEmpty()) {
        tls = tlsBaglamiYap(m_config.tlsCert, m_config.tlsKey, error);
        if (!tls)
            return false;
    }
    m_listener = std::make_unique<Listener>(m_config, *m_dispatcher, tls);
    QString neden;
    if (!m_listener->listen(m_config.host, m_config.port, &neden)) {
        *error = QStringLiteral("port %1: %2").arg(m_config.port).arg(neden);
        return false;
    }
    m_content = std::make_unique<WebStore>(m_config);
    // tls is moved only here, after the listener was built from it; moving it any earlier would
    // hand the listener a moved-from context.
    m_web = std::make_unique<WebHost>(*m_content, m_config, std::move(tls));
    if (!m_web->listen(QHostAddress(m_config.host), m_config.httpPort)) {
        *error = QStringLiteral("http port %1: %2").arg(m_config.httpPort).arg(m_web->errorString());
        return false;
    }
    return true;
}

quint16 Server::port() const
{
    return m_listener ? m_listener->serverPort() : 0;
}

quint16 Server::httpPort() const
{
    return m_web ? m_web->serverPort() : 0;
}

} // namespace zelvora::server
