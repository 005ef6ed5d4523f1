#include "account/ayrintisiparis.h"

#include "account/siparisozeti.h"
#include "account/siparissatirkolonlari.h"
#include "account/sunucucagrisi.h"
#include "basket/sepettoplam.h"
#include "grid/grid.h"
#include "service/servermethods.h"
#include "ui/pencereyeri.h"
#include "ui/sayfabaglami.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelvora {

bool SiparisAyrintisiYukle(const SayfaBaglami &baglam, Table &sepet, qint32 idno)
{
    if (!baglam.bagc || !baglam.sbilgi)
        return false;
    const qint32 carino = baglam.sbilgi->CARINO();
    return KopyadaCagir(*baglam.bagc, 1, [&](TServerMethods1Client &istemci) {
               return TabloyaAl(istemci.SiparisAyrintisi2(carino, idno), sepet, true);
           }) == CagriSonucu::Tamam;
}

bool SiparisDipYukle(const SayfaBaglami &baglam, TSiparisDipAyrinti &asagi, qint32 idno)
{
    if (!baglam.bagc)
        return false;
    return KopyadaCagir(*baglam.bagc, 1, [&](TServerMethods1Client &istemci) {
               // The footer is asked for by the order number alone.
               const TSiparisDipAyrinti *dip = istemci.SiparisAytintisiDip(0, idno);
               if (dip)
                   asagi.Kopyala(*dip);
               return dip != nullptr;
           }) == CagriSonucu::Tamam;
}

bool SiparisAyrintisiGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner)
{
    return BelgeyiGoster<Tayrinti_siparis>(owner, [&](Tayrinti_siparis &pencere) {
        // Without its lines the footer alone says nothing, and asking for it
        // would only repeat the connection's messages.
        if (!SiparisAyrintisiYukle(baglam, pencere.sepet, idno))
            return false;
        SiparisDipYukle(baglam, pencere.asagi, idno);
        pencere.SepetHesapla();
        return true;
    });
}

Tayrinti_siparis::Tayrinti_siparis(QWidget *owner) : TBelgePenceresi(owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    // The window takes its size from the screen; on a small one the lower
    // part may squeeze rather than push the window off the screen.
    setMinimumSize(640, 400);

    auto *kok = new QVBoxLayout(this);

    grid::Grid *g = cxGridDBTableView1();
    g->setColumns(SiparisSatirKolonlari());
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    g->setTable(&sepet);
    kok->addWidget(g, 1);

    auto *alt = new QHBoxLayout;
    m_ozet = new TSiparisOzeti(this);
    alt->addWidget(m_ozet, 1);
    alt->addLayout(tusSutunu());
    kok->addLayout(alt);
}

Tayrinti_siparis::~Tayrinti_siparis()
{
    // The grid outlives `sepet` (children go after the members).
    cxGridDBTableView1()->setTable(nullptr);
}

void Tayrinti_siparis::SepetHesapla()
{
    sepet.disableControls();
    const SepetToplamlari toplamlar = SiparisToplamHesapla(sepet);
    m_ozet->toplamlariYaz(toplamlar);
    sepet.enableControls();
    m_ozet->bilgileriYaz(asagi, true);
    SahibininEkraninaYerlestir(this, 50, 100, 150);
}

} // namespace zelvora
