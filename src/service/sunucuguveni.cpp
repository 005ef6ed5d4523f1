#include "service/sunucuguveni.h"

#include <QNetworkRequest>
#include <QSslSocket>

namespace zelvora {

QSslConfiguration SunucuGuveni(const QString &pem)
{
    QSslConfiguration ayar = QSslConfiguration::defaultConfiguration();
    ayar.setCaCertificates(QSslCertificate::fromData(pem.toUtf8(), QSsl::Pem));
    ayar.setPeerVerifyMode(QSslSocket::VerifyPeer);
    ayar.setProtocol(QSsl::TlsV1_2OrLater);
    return ayar;
}

void WebGuveniniKoy(QNetworkRequest &istek, const QString &pem)
{
    if (!pem.isEmpty())
        istek.setSslConfiguration(SunucuGuveni(pem));
}

bool TanidikSertifika(const QList<QSslCertificate> &zincir, const QString &pem)
{
    if (zincir.isEmpty() || pem.isEmpty())
        return false;
    // The first is the server's own; an authority further down the chain is
    // not enough, since nothing here checks that it signed the first.
    const QSslCertificate &sunucunun = zincir.first();
    if (sunucunun.isNull())
        return false;
    const QList<QSslCertificate> verilen = QSslCertificate::fromData(pem.toUtf8(), QSsl::Pem);
    return verilen.contains(sunucunun);
}

} // namespace zelvora
