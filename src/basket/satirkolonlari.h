#pragma once

#include "grid/columndef.h"

#include <QList>

namespace zelvora {

// The hidden columns of an item line that the user may bring back, as the
// basket and the order lists offer them: currency, time, note, the OEM
// numbers, the other codes and the item's groups.
QList<grid::ColumnDef> SatirEkKolonlari();

} // namespace zelvora
