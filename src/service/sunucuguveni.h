#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

class QNetworkRequest;

namespace zelvora {

// What the client trusts when the wholesaler's server speaks TLS: the one
// certificate the deployment gives (PEM), not the system's authorities, so a
// server that cannot prove it holds that certificate is not talked to. Both
// of the server's ports, the service and the web host, answer with it.
QSslConfiguration SunucuGuveni(const QString &pem);

// A request to the web host carries that trust; with no certificate given
// the request is left as it is.
void WebGuveniniKoy(QNetworkRequest &istek, const QString &pem);

// Whether the embedded browser may still accept a certificate that its own
// checks found signed by no authority it knows: only when the certificate
// the server presented is the one the deployment gives.
bool TanidikSertifika(const QList<QSslCertificate> &zincir, const QString &pem);

} // namespace zelvora
