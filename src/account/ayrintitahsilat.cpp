/*
 * Loads one collection's rows and its card payment number, shows them in a modal window and
 * fetches the payment's PDF receipt on demand. TahsilatYukle makes both server calls inside one
 * KopyadaCagir. TahsilatGoster fills the window and keeps the main connection pointer and sirano
 * for the "PDF Al" button. A click goes to SanalPosMakbuzuAl, which prepares the file path, opens
 * its own connection copy and passes the announced stream to MakbuzuYazVeAc. The window does not
 * own `con`, so it must not outlive the main connection.
 */
#include "account/ayrintitahsilat.h"

#include "account/sunucucagrisi.h"
#include "grid/grid.h"
#include "grid/kolonlar.h"
#include "service/belgekaydet.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "ui/sayfabaglami.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

bool TahsilatYukle(const SayfaBaglami &baglam, qint32 idno, Table &TAH, qint32 &sirano)
{
    // Zeroed first, so without a connection, or when the copy cannot be opened, the caller sees no
    // card payment.
    sirano = 0;
    if (!baglam.bagc)
        return true;
    return KopyadaCagir(*baglam.bagc, 1, [&](TServerMethods1Client &istemci) {
               // Both calls finish before anything is written, so if either fails, TAH and sirano
               // have not been touched yet.
               TableReader *okuyucu = istemci.Tahsilat(idno);
               const qint32 odemeNo = istemci.SanalposSiranoVer(idno);
               TabloyaAl(okuyucu, TAH, false);
               sirano = odemeNo;
               return true;
           }) != CagriSonucu::HataVerdi;
}

bool TahsilatGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner)
{
    return BelgeyiGoster<Tayrinti_tahsilat>(owner, [&](Tayrinti_tahsilat &pencere) {
        qint32 sirano = 0;
        if (!TahsilatYukle(baglam, idno, pencere.TAH, sirano))
            return false;
        pencere.EnIyile();
        // "PDF Al" appears only for a card payment; a sirano of 0 or less keeps it hidden.
        pencere.belgeyaz->setVisible(sirano > 0);
        pencere.con = baglam.bagc;
        pencere.sirano = sirano;
        return true;
    });
}

QString MakbuzDosyaAdi(qint32 sirano)
{
    // For sirano 42 this gives "sanalposodeme42.pdf".
    return QStringLiteral("sanalposodeme") + QString::number(sirano) + QStringLiteral(".pdf");
}

bool MakbuzuYazVeAc(const QString &yol, QIODevice *akis, qint64 boy)
{
    return BelgeyiYazVeAc(yol, CopyAnnouncedStream(akis, boy));
}

bool SanalPosMakbuzuAl(const Connection &con, qint32 sirano)
{
    // Last time's receipt goes first, so a failed download never leaves it
    // to be taken for this one.
    const QString yol = BelgeYolunuHazirla(MakbuzDosyaAdi(sirano));
    // An empty path ends the call before any connection is opened or any server call is made.
    if (yol.isEmpty())
        return false;
    // A plain open, without the retries: the user is waiting on the button.
    const std::unique_ptr<Connection> baglanti = con.clone();
    try {
        // An open failure goes to the general error box, and no download is tried.
        baglanti->open();
    } catch (...) {
        GenelHataGoster(std::current_exception());
        return false;
    }
    bool yazildi = false;
    try {
        TServerMethods1Client istemci(baglanti.get());
        qint64 boy = 0;
        // The call fills `boy` with the announced size, and MakbuzuYazVeAc writes only when
        // exactly that many bytes arrive.
        QIODevice *akis = istemci.SAnalPosPdfVer(sirano, boy);
        yazildi = MakbuzuYazVeAc(yol, akis, boy);
    } catch (...) {
        // A receipt that cannot be had leaves no file; there is nothing to open.
    }
    // Reached on every path after a successful open, including after a failed download, so the
    // copy is always closed.
    baglanti->close();
    return yazildi;
}

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget *owner) : TBelgePenceresi(owner)
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    resize(1064, 529);

    auto *kok = new QVBoxLayout(this);
    kolonlariKur();
    cxGridDBTableView1()->setTable(&TAH);
    kok->addWidget(cxGridDBTableView1(), 1);

    auto *serit = new QHBoxLayout;
    belgeyaz = BelgeTusu(QStringLiteral("belgeyaz"), QStringLiteral("PDF Al"), this);
    // Stays hidden until TahsilatGoster knows the sirano.
    belgeyaz->setVisible(false);
    // Runs before Button1 and Button2 are laid out below.
    tuslariKur();
    serit->addWidget(belgeyaz);
    serit->addStretch(1);
    serit->addWidget(Button1);
    serit->addWidget(Button2);
    kok->addLayout(serit);

    connect(belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat()
{
    // The grid outlives `TAH` (children go after the members).
    cxGridDBTableView1()->setTable(nullptr);
}

void Tayrinti_tahsilat::kolonlariKur()
{
    using grid::ColumnDef;
    // The server names the columns as the user reads them.
    auto gorunur = [](const QString &alan, int agirlik = 1) {
        return grid::Kolon(alan, QString(), true, agirlik);
    };
    auto sunulan = [](const QString &alan) { return grid::Kolon(alan, QString(), false, 1); };
    // Currency details of a collection in lira: never offered.
    auto kilitli = [](const QString &alan) {
        ColumnDef k = grid::Kolon(alan, QString(), false, 1);
        k.customizable = false;
        return k;
    };
    grid::Grid *g = cxGridDBTableView1();
    g->setColumns({
        gorunur(QStringLiteral("Tarih")),
        gorunur(QStringLiteral("Türü")),
        gorunur(QStringLiteral("Cins")),
        gorunur(QStringLiteral("Vade")),
        gorunur(QStringLiteral("Tutar")),
        gorunur(QStringLiteral("Açıklama"), 3),
        sunulan(QStringLiteral("EvrakNo")),
        sunulan(QStringLiteral("Ref")),
        sunulan(QStringLiteral("Saat")),
        kilitli(QStringLiteral("Kur")),
        kilitli(QStringLiteral("KurTL")),
        kilitli(QStringLiteral("Döviz Tutar")),
    });
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
}

void Tayrinti_tahsilat::EnIyile()
{
    TAH.disableControls();
    SayiFormatla(TAH);
    TAH.enableControls();
}

void Tayrinti_tahsilat::belgeyazClick()
{
    // A window opened without a connection or a card payment does nothing on this button.
    if (con && sirano > 0)
        SanalPosMakbuzuAl(*con, sirano);
}

} // namespace zelvora
