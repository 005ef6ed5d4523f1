#pragma once

#include <QString>

#include <memory>

struct ssl_ctx_st;

namespace zelvora::server {

using TlsBaglami = std::shared_ptr<ssl_ctx_st>;

// The server's TLS side from a PEM certificate and key. When neither file
// exists, a self-signed pair for 127.0.0.1 and localhost is made there first
// (the demo's), the key readable by its owner only. Nothing and a reason when
// they cannot be read or do not belong together.
TlsBaglami tlsBaglamiYap(const QString &sertifika, const QString &anahtar, QString *hata);

} // namespace zelvora::server
