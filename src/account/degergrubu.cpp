/*
 * Builds the captioned value boxes of the document windows: DegerGrubu puts each row's caption and
 * an empty plain-text value label into a two-column grid inside a named group box, and writes each
 * label back through the row's pointer so the caller fills it later. ToplamGrubu is that call with
 * five fixed total rows.
 */
#include "account/degergrubu.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace zelvora {

QGroupBox *DegerGrubu(const QString &baslik, const char *ad, Qt::Alignment hiza,
                      std::initializer_list<DegerSatiri> satirlar, QWidget *parent)
{
    auto *grup = new QGroupBox(baslik, parent);
    grup->setObjectName(QLatin1String(ad));
    auto *izgara = new QGridLayout(grup);
    izgara->setContentsMargins(8, 4, 8, 4);
    izgara->setVerticalSpacing(2);
    // Right alignment alone marks a group as amounts; any other alignment is treated as text.
    const bool tutar = hiza & Qt::AlignRight;
    int satir = 0;
    for (const DegerSatiri &s : satirlar) {
        izgara->addWidget(new QLabel(s.baslik, grup), satir, 0);
        auto *deger = new QLabel(grup);
        deger->setObjectName(QLatin1String(s.ad));
        deger->setTextFormat(Qt::PlainText);
        deger->setAlignment(hiza | Qt::AlignVCenter);
        // Amounts get the width of "999.999.999,99" in the label's font plus 8 pixels; texts get a
        // flat 160.
        deger->setMinimumWidth(
            tutar ? deger->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 8 : 160);
        izgara->addWidget(deger, satir++, 1);
        *s.deger = deger;
    }
    // Only text groups let the value column take the spare width.
    if (!tutar)
        izgara->setColumnStretch(1, 1);
    return grup;
}

QGroupBox *ToplamGrubu(const QString &baslik, const char *ad, const std::array<QLabel **, 5> &etiketler,
                       QWidget *parent)
{
    return DegerGrubu(baslik, ad, Qt::AlignRight,
                      {{QStringLiteral("Toplam:"), "aratoplaml", etiketler[0]},
                       {QStringLiteral("İndirim Toplam:"), "indiriml", etiketler[1]},
                       {QStringLiteral("Ara Toplam:"), "nettutarl", etiketler[2]},
                       {QStringLiteral("Vergi:"), "vergil", etiketler[3]},
                       {QStringLiteral("Genel Toplam:"), "geneltoplaml", etiketler[4]}},
                      parent);
}

} // namespace zelvora
