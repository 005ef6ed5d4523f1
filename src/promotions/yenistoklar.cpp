/*
 * Builds the new-items page on the shared TKalemSayfasi from a definition: its rows live in the
 * context's YENILER table and come from YenilerVer2 with the customer number. The column list is
 * fixed when the page is made. Both the representative-only fields and the hiding of the campaign
 * flag and price follow the context at that moment. Since the definition is copied into the page,
 * a later change in the context does not reach an existing page.
 */
#include "promotions/yenistoklar.h"

#include "catalogue/kalemresimleri.h"
#include "grid/kolonlar.h"
#include "service/datapacket.h"
#include "service/servermethods.h"
#include "ui/ekranyardimcilari.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

namespace zelvora {

// Same skeleton as the campaign list, without picture and state columns. Here FIYAT is a hidden
// second list price, LISTEFIYAT1 is the visible list price, and the discount text comes before the
// locked INDIRIM column.
QList<grid::ColumnDef> YeniStokKolonlari(const SayfaBaglami &baglam)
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

    // The footer count on the first column gives the number of rows.
    ColumnDef oem1 = metin(QStringLiteral("OEM1"), QStringLiteral("Oem1"), false, 2);
    oem1.footer = grid::Summary::Count;
    // k and kamp are built as variables rather than inline, so the hiding below can change them
    // before they go into the list.
    ColumnDef k = BayrakKolonu(QStringLiteral("K"), QStringLiteral("Kampanyalı"), false);
    ColumnDef kamp = metin(QStringLiteral("KAMPFIYAT"), QStringLiteral("Kampanyalı Fiyatı"), true, 2);
    // When campaigns are hidden, both columns are neither visible nor customizable, so the user
    // cannot bring them back from the grid. They still stay in the list, only out of sight.
    if (baglam.kampanyaGizli()) {
        // Looping over the two addresses lets one body change both columns in place.
        for (ColumnDef *gizli : {&k, &kamp}) {
            gizli->visible = false;
            gizli->customizable = false;
        }
    }

    // The representative columns are built as in the campaign list: locked, weight 1, shown only
    // to representatives.
    return {
        oem1,
        metin(QStringLiteral("OEM2"), QStringLiteral("Oem2"), false, 2),
        metin(QStringLiteral("OEM3"), QStringLiteral("Oem3"), false, 2),
        metin(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), true, 2),
        metin(QStringLiteral("ADI"), QStringLiteral("Açıklama"), true, 3),
        metin(QStringLiteral("OEM4"), QStringLiteral("Oem4"), false, 2),
        KilitliKolon(QStringLiteral("STOK_STOKNO"), 1),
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
        metin(QStringLiteral("FIYAT"), QStringLiteral("Liste Fiyatı2"), false, 2),
        k,
        metin(QStringLiteral("LISTEFIYAT1"), QStringLiteral("Liste Fiyatı"), true, 2),
        kamp,
        IndirimYazisiKolonu(QStringLiteral("Indirim Oran")),
        KilitliKolon(QStringLiteral("INDIRIM"), 1),
        metin(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), true, 2),
        metin(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), true, 2),
    };
}

TKalemSayfasi *YeniStoklarSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifyeniler, QWidget *parent)
{
    KalemSayfasiTanimi tanim;
    tanim.sayfaAdi = QStringLiteral("yenistoklarsayfasi");
    tanim.gridAdi = QStringLiteral("cxGridDBTableView5");
    tanim.baslik = QStringLiteral("Yeni Stoklar");
    // The rows go into the context's YENILER table, which a load replaces as a whole.
    tanim.tablo = &SayfaBaglami::YENILER;
    tanim.kaynak = SatirKaynagi::YeniStoklar;
    tanim.kolonlar = YeniStokKolonlari(baglam);
    tanim.resimler = KalemResimleri();
    // yuklenirkenGenislikSabit is left false, so unlike the campaign page a resize during a load
    // still refits the columns.
    tanim.yazi = tahoma(13);
    // Only the customer number goes to the service; the customer type that the campaign call sends
    // is not used here.
    tanim.cagri = [](TServerMethods1Client &istemci, const TSonucBilgisi &bilgi) {
        return istemci.YenilerVer2(bilgi.CARINO());
    };
    // The definition is moved into the page, which keeps it as a const copy.
    return new TKalemSayfasi(baglam, gifyeniler, std::move(tanim), parent);
}

} // namespace zelvora
