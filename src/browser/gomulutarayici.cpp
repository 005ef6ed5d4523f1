#include "browser/gomulutarayici.h"

#include "service/sunucuguveni.h"

#include <QLoggingCategory>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcTarayici, "zelvora.browser", QtWarningMsg)

namespace zelvora {

QWebEngineView *GomuluTarayici(const QString &sunucuSertifikasi, QWidget *parent)
{
    auto *sitem = new QWebEngineView(parent);
    sitem->setObjectName(QStringLiteral("sitem"));
    QObject::connect(sitem->page(), &QWebEnginePage::certificateError, sitem,
                     [sunucuSertifikasi](const QWebEngineCertificateError &hata) {
                         QWebEngineCertificateError karar = hata;
                         // A wrong name or date stays a fault even on our own certificate.
                         if (karar.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
                             TanidikSertifika(karar.certificateChain(), sunucuSertifikasi)) {
                             karar.acceptCertificate();
                             return;
                         }
                         qCWarning(lcTarayici) << "certificate refused for" << karar.url() << karar.type()
                                               << karar.description();
                         karar.rejectCertificate();
                     });
    return sitem;
}

} // namespace zelvora
