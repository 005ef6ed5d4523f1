#pragma once

class QWidget;

namespace zelvora {

// The white strip "Durum Açıklaması:" that names each stock status picture,
// under the stock list and in the order balances.
QWidget *DurumAciklamasi(QWidget *parent);

} // namespace zelvora
