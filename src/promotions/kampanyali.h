#pragma once

#include "promotions/kalemsayfasi.h"

namespace zelvora {

// The "Kampanyalı Stoklar" page over the main window's `kampstok`: the items
// on campaign, in 11-pixel Arial. Its columns follow the user kind of
// `baglam`, so it is made after the login; kind 4 has no such page.
TKalemSayfasi *KampanyaliSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifkampanyali, QWidget *parent);

// The page's columns for a user kind.
QList<grid::ColumnDef> KampanyaliKolonlari(const SayfaBaglami &baglam);

} // namespace zelvora
