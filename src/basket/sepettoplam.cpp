/*
 * Sums amount, discount and VAT over a table's rows and derives the subtotal and the grand total
 * from them; the basket variant counts only rows whose SEC is 1, the order variant every row.
 */
#include "basket/sepettoplam.h"

#include "service/yuvarla.h"
#include "table/table.h"

namespace zelvora {

namespace {

SepetToplamlari toplamHesapla(Table &sepet, bool yalnizIsaretli)
{
    SepetToplamlari t;
    if (!sepet.active())
        return t;
    const Field sec = sepet.findField(QStringLiteral("SEC"));
    const Field tutar = sepet.findField(QStringLiteral("TUTAR"));
    const Field indirim = sepet.findField(QStringLiteral("INDIRIMTUTAR"));
    const Field vergi = sepet.findField(QStringLiteral("VERGITUTARI"));
    auto deger = [](const Field &alan) { return alan.isValid() ? alan.asFloat() : 0.0; };

    // Marked-only totals on a table without SEC skip the loop and give zeros; a missing amount
    // column adds 0.
    if (sec.isValid() || !yalnizIsaretli) {
        for (sepet.first(); !sepet.eof(); sepet.next()) {
            // Only exactly 1 counts; any other SEC value is left out.
            if (yalnizIsaretli && sec.asInteger() != 1)
                continue;
            t.toplam = Yuvarla(t.toplam + deger(tutar));
            t.indirim = Yuvarla(t.indirim + deger(indirim));
            t.vergi = Yuvarla(t.vergi + deger(vergi));
        }
    }
    // With toplam 100.00, indirim 12.50 and vergi 17.50, this gives araToplam 87.50 and
    // genelToplam 105.00.
    t.araToplam = Yuvarla(t.toplam - t.indirim);
    t.genelToplam = Yuvarla(t.araToplam + t.vergi);
    return t;
}

} // namespace

SepetToplamlari SepetToplamHesapla(Table &sepet)
{
    return toplamHesapla(sepet, true);
}

SepetToplamlari SiparisToplamHesapla(Table &satirlar)
{
    return toplamHesapla(satirlar, false);
}

} // namespace zelvora
