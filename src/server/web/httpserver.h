#pragma once

#include "server/config.h"
#include "server/net/baglantidongusu.h"

#include <QHostAddress>
#include <QString>

#include <memory>

namespace zelvora::server {

class WebContent;

// The wholesaler's small web site: one request and one answer per
// connection. The connection loop collects each request, and a worker of the
// pool only answers whole ones, so slow, silent or malformed peers hold no
// worker; each request must arrive whole within the read timeout of its first
// byte. With a TLS context the site is served over TLS only, with the same
// certificate as the service port.
class WebHost final
{
public:
    WebHost(WebContent &content, const ServerConfig &config, TlsBaglami tls = {});
    ~WebHost();
    WebHost(const WebHost &) = delete;
    WebHost &operator=(const WebHost &) = delete;

    bool listen(const QHostAddress &address, quint16 port);
    quint16 serverPort() const;
    QString errorString() const { return m_hata; }

private:
    std::unique_ptr<BaglantiDongusu> m_dongu;
    QString m_hata;
};

} // namespace zelvora::server
