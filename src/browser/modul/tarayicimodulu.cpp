// The embedded browser itself: the only code that links Qt WebEngine. The
// program loads it on the first page it shows (see gomulutarayici.h).
#include "service/sunucuguveni.h"

#include <QLoggingCategory>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcTarayici, "zelvora.browser", QtWarningMsg)

namespace QtWebEngineCore {
// What Qt WebEngine runs before the application object when it is linked
// into the program: the OpenGL context its views share. Loaded later, as
// here, it has to be run by hand before the first view.
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

namespace {

void tarayiciyiHazirla()
{
    static const bool hazir = [] {
        QtWebEngineCore::initialize();
        return true;
    }();
    Q_UNUSED(hazir);
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget *zelvoraTarayiciYap(const QString &sunucuSertifikasi, QWidget *parent)
{
    tarayiciyiHazirla();
    auto *sitem = new QWebEngineView(parent);
    sitem->setObjectName(QStringLiteral("sitem"));
    QObject::connect(sitem->page(), &QWebEnginePage::certificateError, sitem,
                     [sunucuSertifikasi](const QWebEngineCertificateError &hata) {
                         QWebEngineCertificateError karar = hata;
                         // A wrong name or date stays a fault even on our own certificate.
                         if (karar.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
                             zelvora::TanidikSertifika(karar.certificateChain(), sunucuSertifikasi)) {
                             karar.acceptCertificate();
                             return;
                         }
                         qCWarning(lcTarayici) << "certificate refused for" << karar.url() << karar.type()
                                               << karar.description();
                         karar.rejectCertificate();
                     });
    return sitem;
}
