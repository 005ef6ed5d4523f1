#pragma once

#include <QString>

#include <array>
#include <initializer_list>

class QGroupBox;
class QLabel;
class QWidget;

namespace zelvora {

// One row of a value group: its caption, and the label for its value with
// the label's object name.
struct DegerSatiri
{
    QString baslik;
    const char *ad;
    QLabel **deger;
};

// A group box named `ad` of captions with their values beside them, one a
// row, as the lower parts of the order and document windows show them. The
// values are plain text. Left-aligned ones are texts: at least 160 pixels
// wide, they take the room to spare. Right-aligned ones are amounts, with
// room for a total in the hundreds of millions without wrapping.
QGroupBox *DegerGrubu(const QString &baslik, const char *ad, Qt::Alignment hiza,
                      std::initializer_list<DegerSatiri> satirlar, QWidget *parent);

// The totals of an order or an invoice: "Toplam:", "İndirim Toplam:", "Ara
// Toplam:", "Vergi:", "Genel Toplam:" into `aratoplaml`, `indiriml`,
// `nettutarl`, `vergil`, `geneltoplaml`, in that order.
QGroupBox *ToplamGrubu(const QString &baslik, const char *ad, const std::array<QLabel **, 5> &etiketler,
                       QWidget *parent);

} // namespace zelvora
