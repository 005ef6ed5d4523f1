#pragma once

#include "grid/columndef.h"

#include <QList>
#include <QPixmap>

namespace zelvora {

// The item lists' image list (stock list, new and campaign items): the
// status pictures in their ten places, then the flags and the picture mark.
QList<QPixmap> KalemResimleri();
// Places of the flags in that list.
inline constexpr int BayrakYokResmi = 10;
inline constexpr int BayrakVarResmi = 11;

// A yes/no flag column (`Y`, `K`); `hayirGoster` puts the no-icon on 0,
// otherwise 0 shows nothing.
grid::ColumnDef BayrakKolonu(const QString &alan, const QString &baslik, bool hayirGoster);
// `RESIM`: the picture mark for 1 "Var", nothing for 0 "Yok".
grid::ColumnDef ResimKolonu();
// A column the user may never bring back.
grid::ColumnDef KilitliKolon(const QString &alan, int agirlik);
// `INDIRIMYAZI`, centred both ways.
grid::ColumnDef IndirimYazisiKolonu(const QString &baslik);

} // namespace zelvora
