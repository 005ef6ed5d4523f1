#pragma once

#include <QString>

namespace zelvora::server {

struct ServerConfig
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 9090;     // 0 picks a free port (tests)
    quint16 httpPort = 8080; // 0 picks a free port (tests)
    QString dataDir = QStringLiteral("zelvora-data");
    QString dbPath;         // dataDir + "/zelvora.db" unless given
    int items = 20000;      // catalogue size of generated demo data
    bool bigDealer = false; // generated demo data gets the dealer with 2,000 open orders
    int loadDealers = 0;    // generated demo data gets this many YUK dealers for load tests
    int workers = 16;       // connections served at once
    // A connection idle this long is closed, and a request must arrive whole
    // within it from its first byte.
    int readTimeoutMs = 30000;
    // Open connections at most on each port, overall and from one source
    // address (dealers behind one office router share theirs).
    int maxConnections = 8192;
    int maxConnectionsPerAddress = 512;
    // PEM files for TLS on the service port and the web host; both empty: plain TCP. A pair
    // that does not exist yet is made (self-signed) at the first start.
    QString tlsCert;
    QString tlsKey;
    quint32 maxRequestBytes = 8u << 20;
    // A workstation the server does not know is bound to the demo dealer
    // instead of being sent to the access-request form. Demo data only.
    bool bindUnknownWorkstations = true;
    int clientVersion = 6; // the version the server publishes to clients
};

} // namespace zelvora::server
