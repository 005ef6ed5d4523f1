/*
 * Builds the status legend strip: a fixed-height white widget holding one horizontal row. The row
 * starts with a caption label, then shows each status's picture followed by its title, and ends
 * with a stretch that keeps everything at the left edge. All labels share one bold 11-pixel Arial
 * font and a palette whose text colour is the legend colour. The strip is parented to `parent`.
 */
#include "ui/durumaciklamasi.h"

#include "ui/ekranyardimcilari.h"
#include "ui/renkler.h"
#include "ui/resimler.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zelvora {

QWidget *DurumAciklamasi(QWidget *parent)
{
    auto *serit = new QWidget(parent);
    serit->setObjectName(QStringLiteral("durumaciklamasi"));
    serit->setFixedHeight(27);
    // Without autoFillBackground the white Window colour set below is never painted, and the
    // parent's background shows through instead.
    serit->setAutoFillBackground(true);
    QPalette zemin = serit->palette();
    zemin.setColor(QPalette::Window, Qt::white);
    serit->setPalette(zemin);
    auto *satir = new QHBoxLayout(serit);
    satir->setContentsMargins(8, 0, 8, 0);
    satir->setSpacing(0);

    const QFont yazi = arial(11, true);
    // Starts from the strip's white palette so each label gets only a different text colour.
    QPalette renkler = serit->palette();
    renkler.setColor(QPalette::WindowText, zircon::aciklama);
    // The lambda captures by reference, which holds because it is only called before this function
    // returns.
    auto etiket = [&](const QString &metin) {
        auto *label = new QLabel(metin, serit);
        label->setFont(yazi);
        label->setPalette(renkler);
        satir->addWidget(label);
    };
    etiket(QStringLiteral("Durum Açıklaması:    "));

    const QList<QPixmap> resimler = DurumResimleri();
    // Entries appear in the order of this array, not in status-number order: status 5 comes before
    // 4, and 0 comes last.
    const struct
    {
        int durum;
        QString baslik;
    } aciklamalar[] = {
        {1, QStringLiteral(" Stok mevcut  ")},  {2, QStringLiteral(" Telefon Açınız  ")},
        {3, QStringLiteral(" Yolda  ")},        {5, QStringLiteral(" Tedarik Sürecinde ")},
        {4, QStringLiteral(" Özel Sipariş  ")}, {0, QStringLiteral(" Yok  ")},
    };
    for (const auto &aciklama : aciklamalar) {
        auto *resim = new QLabel(serit);
        // DurumResimNumarasi maps a status to its index in the pictures list, which is fetched
        // only once above.
        resim->setPixmap(resimler.at(DurumResimNumarasi(aciklama.durum)));
        satir->addWidget(resim);
        etiket(aciklama.baslik);
        satir->addSpacing(6);
    }
    // The final stretch takes up the leftover width, so the entries stay packed from the left.
    satir->addStretch(1);
    return serit;
}

} // namespace zelvora
