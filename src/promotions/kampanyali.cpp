/*
 * Builds the campaign-items page by filling a KalemSayfasiTanimi and handing it to TKalemSayfasi,
 * which runs the grid, the worker load and the double-click path. KampanyaliKolonlari fixes the
 * column list once, from the context's user kind, so the page has to be made after that kind is
 * settled. KampanyaliSayfasi then adds the table member, the row source, the pictures, the font
 * and the service call that the shared page runs on a worker each time it is shown.
 */
#include "promotions/kampanyali.h"

#include "catalogue/kalemresimleri.h"
#include "grid/kolonlar.h"
#include "service/datapacket.h"
#include "service/servermethods.h"
#include "ui/ekranyardimcilari.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

namespace zelvora {

// The order of the returned list is the grid's column order. Fields meant for representatives are
// built locked with weight 1 and are made visible and customizable only when temsilci() is true.
// For any other user they stay in the list, hidden and not customizable.
QList<grid::ColumnDef> KampanyaliKolonlari(const SayfaBaglami &baglam)
{
    using grid::ColumnDef;
    const auto metin = grid::Kolon;
    const bool temsilci = baglam.temsilci();
    auto temsilciKolonu = [&](const QString &alan) {
        ColumnDef k = KilitliKolon(alan, 1);
        k.visible = temsilci;
        k.customizable = temsilci;
        return k;
    };

    // Only the first column carries a footer summary, a count, so the footer gives the number of
    // rows under the grid.
    ColumnDef oem1 = metin(QStringLiteral("OEM1"), QStringLiteral("Oem1"), false, 2);
    oem1.footer = grid::Summary::Count;

    // Unlike the new-items list, this one holds ResimKolonu() after the stock number and ends with
    // grid::DurumKolonu(). ESKIFIYAT and FIYAT sit side by side as list price and campaign price.
    return {
        oem1,
        metin(QStringLiteral("OEM2"), QStringLiteral("Oem2"), false, 2),
        metin(QStringLiteral("OEM3"), QStringLiteral("Oem3"), false, 2),
        metin(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), true, 2),
        metin(QStringLiteral("ADI"), QStringLiteral("Açıklama"), true, 3),
        metin(QStringLiteral("OEM4"), QStringLiteral("Oem4"), false, 2),
        KilitliKolon(QStringLiteral("STOK_STOKNO"), 1),
        ResimKolonu(),
        metin(QStringLiteral("FINISHKOD"), QStringLiteral("Finish Kod"), true, 2),
        metin(QStringLiteral("URETICIKODU"), QStringLiteral("Üretici Kod"), false, 2),
        KilitliKolon(QStringLiteral("BARKOD_BARKODNO"), 1),
        metin(QStringLiteral("DIGERADI"), QStringLiteral("Diğer Adı"), false, 3),
        KilitliKolon(QStringLiteral("DPKOD"), 2),
        metin(QStringLiteral("OEMNO"), QStringLiteral("Oem No"), false, 2),
        metin(QStringLiteral("BIRIM"), QStringLiteral("Birim"), true, 1),
        metin(QStringLiteral("MARKA"), QStringLiteral("Marka"), true, 2),
        metin(QStringLiteral("MODEL"), QStringLiteral("Model"), true, 2),
        metin(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"), false, 2),
        metin(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), false, 2),
        temsilciKolonu(QStringLiteral("KALAN")),
        KilitliKolon(QStringLiteral("PKOD"), 1),
        metin(QStringLiteral("KDV"), QString(), false, 1),
        temsilciKolonu(QStringLiteral("ALINANSIPARIS")),
        temsilciKolonu(QStringLiteral("VERILENSIPARIS")),
        metin(QStringLiteral("ESKIFIYAT"), QStringLiteral("Liste Fiyatı"), true, 2),
        metin(QStringLiteral("FIYAT"), QStringLiteral("Kampanyalı Fiyatı"), true, 2),
        BayrakKolonu(QStringLiteral("Y"), QStringLiteral("Yeni"), true),
        BayrakKolonu(QStringLiteral("K"), QStringLiteral("Kampanyalı"), true),
        KilitliKolon(QStringLiteral("INDIRIM"), 1),
        IndirimYazisiKolonu(QStringLiteral("İndirim Oran")),
        metin(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), true, 2),
        metin(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), true, 2),
        grid::DurumKolonu(),
    };
}

TKalemSayfasi *KampanyaliSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifkampanyali, QWidget *parent)
{
    // The shared page keeps its own const copy of this definition, so every field has to be right
    // here; nothing can change it after construction.
    KalemSayfasiTanimi tanim;
    tanim.sayfaAdi = QStringLiteral("kampanyalisayfasi");
    tanim.gridAdi = QStringLiteral("cxGridDBTableViewkampanyali");
    tanim.baslik = QStringLiteral("Kampanyalı");
    // A pointer to member: the page reaches its rows as m_baglam.*tablo, so the rows live in the
    // context's kampstok, and each load replaces that table's content.
    tanim.tablo = &SayfaBaglami::kampstok;
    tanim.kaynak = SatirKaynagi::Kampanyali;
    tanim.kolonlar = KampanyaliKolonlari(baglam);
    tanim.resimler = KalemResimleri();
    tanim.yazi = arial(11);
    // The campaign grid keeps its widths while its rows are being replaced.
    tanim.yuklenirkenGenislikSabit = true;
    // Runs on a worker against the page's copy of the login record. The customer number and the
    // customer type select the campaign rows. The lambda captures nothing, so copying the
    // definition to the worker carries no reference to the page.
    tanim.cagri = [](TServerMethods1Client &istemci, const TSonucBilgisi &bilgi) {
        return istemci.KampanyaliVer2(bilgi.CARINO(), bilgi.MusteriTipi());
    };
    // The definition is moved in, so its column and picture lists are not copied.
    return new TKalemSayfasi(baglam, gifkampanyali, std::move(tanim), parent);
}

} // namespace zelvora
