/*
 * Lists the extra item-line columns that the basket and the order lists offer, every one built
 * hidden by the one helper below, in the order they appear in the list.
 */
#include "basket/satirkolonlari.h"

#include "grid/kolonlar.h"

namespace zelvora {

QList<grid::ColumnDef> SatirEkKolonlari()
{
    // Every column gets the same two settings, false and 1; a column given no caption gets an
    // empty QString as its title.
    auto gizli = [](const char *alan, const QString &baslik = QString()) {
        return grid::Kolon(QLatin1String(alan), baslik, false, 1);
    };
    return {
        gizli("KUR", QStringLiteral("Kur")),
        gizli("SAAT", QStringLiteral("Saat")),
        gizli("ACIKLAMA", QStringLiteral("Açıklama")),
        gizli("OEM1"),
        gizli("OEM2"),
        gizli("OEM3"),
        gizli("OEM4"),
        gizli("DIGERADI"),
        gizli("DPKOD"),
        gizli("MARKA", QStringLiteral("Marka")),
        gizli("MODEL", QStringLiteral("Model")),
        gizli("ANAGRUP", QStringLiteral("Ana Grup")),
        gizli("OZELKOD", QStringLiteral("Özel Kod")),
        gizli("PKOD"),
    };
}

} // namespace zelvora
