#pragma once

#include "server/config.h"
#include "server/dispatcher.h"
#include "server/net/baglantidongusu.h"

#include <memory>

namespace zelvora::server {

// The service port: frames are collected by the connection loop, and a
// worker of the pool answers each whole request.
class Listener final
{
public:
    // `tls`, when given, makes every connection speak TLS.
    Listener(const ServerConfig &config, const Dispatcher &dispatcher, TlsBaglami tls = {});
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    bool listen(const QString &host, quint16 port, QString *error);
    quint16 serverPort() const;

private:
    std::unique_ptr<BaglantiDongusu> m_dongu;
};

} // namespace zelvora::server
