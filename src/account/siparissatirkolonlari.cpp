/*
 * Builds the order-line column list in display order. The visible columns come first with their
 * width weights, then hidden ones the user may show, then the basket's extra columns from
 * SatirEkKolonlari. Delivery and cargo come last, hidden and not customizable.
 */
#include "account/siparissatirkolonlari.h"

#include "basket/satirkolonlari.h"
#include "grid/kolonlar.h"

namespace zelvora {

QList<grid::ColumnDef> SiparisSatirKolonlari()
{
    using grid::ColumnDef;
    const auto kolon = grid::Kolon;
    // A hidden column with weight 1 and, unless a caption is given, no caption.
    auto gizli = [&](const QString &alan, const QString &baslik = QString()) {
        return kolon(alan, baslik, false, 1);
    };
    // A visible weight-1 column with a footer summary: a count under the order date, and sums
    // under quantity and remaining balance.
    auto toplamli = [&](const QString &alan, const QString &baslik, grid::Summary ozet) {
        ColumnDef k = kolon(alan, baslik, true, 1);
        k.footer = ozet;
        return k;
    };
    // The discount text gets weight 2 and is centred; the four raw rates follow among the hidden
    // columns.
    ColumnDef indirim = kolon(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İn.Oranı%"), true, 2);
    indirim.alignment = Qt::AlignCenter;
    ColumnDef teslim = gizli(QStringLiteral("TESLIM"));
    // Setting customizable to false keeps these two out of the user's column choices, unlike the
    // other hidden columns.
    teslim.customizable = false;
    ColumnDef kargo = gizli(QStringLiteral("KARGO"));
    kargo.customizable = false;

    QList<ColumnDef> kolonlar = {
        toplamli(QStringLiteral("VERILISTARIHI"), QStringLiteral("Sipariş Tarihi"), grid::Summary::Count),
        kolon(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), true, 2),
        kolon(QStringLiteral("FINISHKOD"), QStringLiteral("FinishKod"), true, 2),
        kolon(QStringLiteral("OEMNO"), QStringLiteral("OEMNo"), true, 2),
        kolon(QStringLiteral("STOKADI"), QStringLiteral("Stok Açıklama"), true, 3),
        toplamli(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), grid::Summary::Sum),
        kolon(QStringLiteral("BIRIMFIYAT"), QStringLiteral("Birim Fiyat"), true, 1),
        kolon(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), true, 1),
        indirim,
        kolon(QStringLiteral("NETBIRIMFIYAT"), QStringLiteral("Net Fiyat"), true, 1),
        kolon(QStringLiteral("KDV"), QStringLiteral("KDV"), true, 1),
        kolon(QStringLiteral("VERGITUTARI"), QStringLiteral("Vergi Tutarı"), true, 1),
        kolon(QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), true, 1),
        kolon(QStringLiteral("VEREN"), QStringLiteral("Veren"), true, 1),
        kolon(QStringLiteral("TESLIMEDILEN"), QStringLiteral("Teslim Edilen"), true, 1),
        toplamli(QStringLiteral("KALAN"), QStringLiteral("Kalan Bakiye"), grid::Summary::Sum),
        gizli(QStringLiteral("SIPARISNO"), QStringLiteral("Sipariş No")),
        gizli(QStringLiteral("TARIH"), QStringLiteral("Tarih")),
        gizli(QStringLiteral("INDIRIMORANI1"), QStringLiteral("İn.Oranı%")),
        gizli(QStringLiteral("INDIRIMORANI2")),
        gizli(QStringLiteral("INDIRIMORANI3")),
        gizli(QStringLiteral("INDIRIMORANI4")),
    };
    kolonlar += SatirEkKolonlari();
    // Appended after the extra columns, so these two always close the list.
    kolonlar << teslim << kargo;
    return kolonlar;
}

} // namespace zelvora
