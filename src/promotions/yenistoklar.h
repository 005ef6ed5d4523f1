#pragma once

#include "promotions/kalemsayfasi.h"

namespace zelvora {

// The "Yeni Stoklar" page over the main window's `YENILER`: the items newly
// taken into the range, in 13-pixel Tahoma. Its columns follow the user kind
// of `baglam`, so it is made after the login.
TKalemSayfasi *YeniStoklarSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifyeniler, QWidget *parent);

// The page's columns for a user kind.
QList<grid::ColumnDef> YeniStokKolonlari(const SayfaBaglami &baglam);

} // namespace zelvora
