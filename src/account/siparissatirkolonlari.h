#pragma once

#include "grid/columndef.h"

#include <QList>

namespace zelvora {

// The columns of an order's lines as the order detail shows them: the
// visible ones with their width weights, then those the user may bring back
// (the basket's hidden set and the four discount rates). Delivery and cargo
// kinds are of the order, not the line, and are never offered.
QList<grid::ColumnDef> SiparisSatirKolonlari();

} // namespace zelvora
