/*
 * Drives the payment tab: each time the tab comes to the front it fetches the customer's balance
 * on a worker, then builds the payment address from the deployment's web address and shows it.
 * Control goes from ssShow to CariDurumAl on the worker, then back to CariDurumGeldi on the UI
 * thread, then to sayfayiGoster. The Private flag yukleniyor holds off a second fetch until the
 * first has returned. The embedded browser is made on the first address and reused for later
 * showings.
 */
#include "promotions/sanalpos.h"

#include "browser/gomulutarayici.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/mesajistegi.h"
#include "service/seams.h"
#include "service/servermethods.h"
#include "service/urlkodla.h"
#include "ui/mesgulgostergesi.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace zelvora {

// Only scheme, host and port are kept from webAdresi; any path or query in it is dropped. For
// example, an https address with port 8443 and path /x gives https, the same host, port 8443 and
// the path /dravello.html. Without a port, port() is -1 and setPort(-1) leaves the port out.
QUrl OdemeSayfasiAdresi(const QString &webAdresi, qint32 carino, const QString &cariAdi,
                        const QString &bakiye)
{
    const QUrl site(webAdresi);
    QUrl adres;
    adres.setScheme(site.scheme());
    adres.setHost(site.host());
    adres.setPort(site.port());
    adres.setPath(QStringLiteral("/dravello.html"));
    // Each value is encoded by UrlKodla before joining, and StrictMode has Qt take the query as
    // already encoded. An "&" in a customer name therefore cannot split off a query item of its
    // own.
    adres.setQuery(QStringLiteral("carino=") + UrlKodla(QString::number(carino)) +
                       QStringLiteral("&sube=MERKEZ&firmasi=") + UrlKodla(cariAdi) +
                       QStringLiteral("&bakiye=") + UrlKodla(bakiye),
                   QUrl::StrictMode);
    return adres;
}

QString CariDurumAl(const Connection &bagc, qint32 carino)
{
    // A copy that cannot be opened gives the empty text, which CariDurumGeldi reads as failure.
    const std::unique_ptr<Connection> baglanti = AcikKopya(bagc, 0);
    if (!baglanti)
        return QString();
    // catch (...) keeps any exception of the service call inside the worker and turns it into that
    // same empty text.
    try {
        TServerMethods1Client istemci(baglanti.get());
        return istemci.CariDurumVer(carino);
    } catch (...) {
        // Told as a missing balance by the page.
        return QString();
    }
}

// The page's state lives behind d, so the header needs only forward declarations.
struct TSanalPosSayfasi::Private
{
    explicit Private(SayfaBaglami &b) : baglam(b) {}

    SayfaBaglami &baglam;
    QVBoxLayout *yerlesim = nullptr;
    MesgulGostergesi *gosterge = nullptr;
    // Made on the first payment page: the browser is heavy, and the page may
    // never be visited.
    QWidget *sitem = nullptr;
    QUrl adres;
    // True from ssShow until CariDurumGeldi; while it is set, a new showing starts nothing.
    bool yukleniyor = false;
};

TSanalPosSayfasi::TSanalPosSayfasi(SayfaBaglami &baglam, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(baglam))
{
    setObjectName(QStringLiteral("sanalpos"));
    d->yerlesim = new QVBoxLayout(this);
    d->yerlesim->setContentsMargins(0, 0, 0, 0);
    d->gosterge = new MesgulGostergesi(this);
    d->gosterge->setObjectName(QStringLiteral("gifsanalpos"));
    d->gosterge->setVisible(false);
    d->yerlesim->addWidget(d->gosterge, 0, Qt::AlignCenter);
}

TSanalPosSayfasi::~TSanalPosSayfasi() = default;

bool TSanalPosSayfasi::yukleniyor() const
{
    return d->yukleniyor;
}

QUrl TSanalPosSayfasi::adres() const
{
    return d->adres;
}

void TSanalPosSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown as the page comes to the front, not when the window is restored.
    if (!event->spontaneous())
        ssShow();
}

void TSanalPosSayfasi::ssShow()
{
    // With no connection or login record nothing is fetched and the flag stays false, so a later
    // showing can try again.
    if (d->yukleniyor || !d->baglam.bagc || !d->baglam.sbilgi)
        return;
    d->yukleniyor = true;
    // The busy indicator shows only before a browser exists; once a payment page is on screen, a
    // refresh leaves it in view.
    if (!d->sitem)
        d->gosterge->setVisible(true);

    // The worker gets its own clone of the connection and only the customer number as a value, so
    // it reads nothing of the page or its context.
    auto baglanti = std::shared_ptr<Connection>(d->baglam.bagc->clone());
    const qint32 carino = d->baglam.sbilgi->CARINO();
    // Shared, so the result outlives the worker lambda and reaches the Await callback.
    auto bakiye = std::make_shared<QString>();
    ArkadaCalistir([baglanti, carino, bakiye] {
        *bakiye = CariDurumAl(*baglanti, carino);
    })->Await(this, [this, bakiye] { CariDurumGeldi(*bakiye); });
}

void TSanalPosSayfasi::CariDurumGeldi(const QString &bakiye)
{
    // The flag is cleared before either outcome is handled, so failure also lets the next showing
    // fetch again.
    d->gosterge->setVisible(false);
    d->yukleniyor = false;
    // Empty text is the one failure signal: a failed call and an empty answer from the server are
    // treated alike.
    if (bakiye.isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"), mtHata, 1 << mbOK,
                    mbOK, 0, this);
        // The user may have gone to another page meanwhile; that one stays.
        if (isVisible())
            Q_EMIT stokListesiIstendi();
        // yuklemeBitti is emitted on both paths, so a listener waits for one signal whatever the
        // result.
        Q_EMIT yuklemeBitti();
        return;
    }
    // Customer number and name are read from the login record as it stands now, when the balance
    // arrives.
    const TSonucBilgisi &bilgi = *d->baglam.sbilgi;
    sayfayiGoster(
        OdemeSayfasiAdresi(Seams::current().dagitim().webAdresi, bilgi.CARINO(), bilgi.CariAdi(), bakiye));
    Q_EMIT yuklemeBitti();
}

void TSanalPosSayfasi::sayfayiGoster(const QUrl &adres)
{
    d->adres = adres;
    // GomuluTarayici may return null; then no widget is added, sitem stays null, and the next
    // showing tries to make the browser again.
    if (!d->sitem) {
        d->sitem = GomuluTarayici(Seams::current().dagitim().sunucuSertifikasi, this);
        if (d->sitem)
            d->yerlesim->addWidget(d->sitem, 1);
    }
    if (d->sitem) {
        TarayiciyaGit(d->sitem, adres);
        return;
    }
    // Without the embedded browser the desktop's own browser takes the
    // page; the tab itself stays empty.
    if (!Seams::current().openUrl(adres))
        MesajGoster(QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz "
                                   "!\r\nLütfen Windows'u güncelleyiniz"),
                    mtUyari, 1 << mbOK, mbOK, 0, this);
}

} // namespace zelvora
