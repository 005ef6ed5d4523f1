/*
 * Draws the item lists' flag and picture-mark icons and appends them after the status pictures, so
 * that all of them sit at fixed places in one image list. It also builds grid column definitions
 * that map field values to those places. KalemResimleri fixes the indexes, and the flag and
 * picture columns give the right icons only in a grid that uses that list.
 */
#include "catalogue/kalemresimleri.h"

#include "grid/kolonlar.h"
#include "ui/resimler.h"

#include <QPainter>

namespace zelvora {

namespace {

constexpr int bayrakYok = BayrakYokResmi;
constexpr int bayrakVar = BayrakVarResmi;
// The picture mark comes straight after the yes-flag, matching the third pixmap that
// KalemResimleri appends.
constexpr int resimVar = BayrakVarResmi + 1;

QPixmap bayrakResmi(bool var)
{
    QPixmap resim(DurumResimBoyutu, DurumResimBoyutu);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(var ? QColor(46, 160, 67) : QColor(200, 204, 210));
    p.drawEllipse(QRectF(4, 4, 16, 16));
    if (var) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9)}));
    }
    return resim;
}

QPixmap fotografResmi()
{
    QPixmap resim(DurumResimBoyutu, DurumResimBoyutu);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(61, 65, 74), 1.5));
    p.setBrush(QColor(120, 170, 220));
    p.drawRoundedRect(QRectF(3, 7, 18, 12), 2, 2);
    p.drawRect(QRectF(8, 5, 6, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(9, 10, 6, 6));
    return resim;
}

} // namespace

QList<QPixmap> KalemResimleri()
{
    QList<QPixmap> resimler = DurumResimleri();
    // Empty pixmaps fill any gap, so the no-flag lands on index 10 when the status list is
    // shorter; a list of exactly ten needs no padding.
    while (resimler.size() < bayrakYok)
        resimler.append(QPixmap());
    resimler << bayrakResmi(false) << bayrakResmi(true) << fotografResmi();
    return resimler;
}

grid::ColumnDef BayrakKolonu(const QString &alan, const QString &baslik, bool hayirGoster)
{
    grid::ColumnDef k = grid::Kolon(alan, baslik, true, 1);
    k.presentation = grid::Presentation::Picture;
    k.alignment = Qt::AlignCenter;
    // Value 1 maps to the yes-flag, and 0 shows nothing unless the next line adds the no-flag for
    // it.
    k.images = {{1, bayrakVar}};
    if (hayirGoster)
        k.images.insert(0, bayrakYok);
    return k;
}

grid::ColumnDef ResimKolonu()
{
    grid::ColumnDef k = grid::Kolon(QStringLiteral("RESIM"), QStringLiteral("Resim"), true, 1);
    k.presentation = grid::Presentation::Picture;
    k.alignment = Qt::AlignCenter;
    k.images = {{1, resimVar}};
    return k;
}

grid::ColumnDef KilitliKolon(const QString &alan, int agirlik)
{
    // The column starts hidden and has no caption of its own.
    grid::ColumnDef k = grid::Kolon(alan, QString(), false, agirlik);
    // With customizable off, the user's column settings cannot show this column again.
    k.customizable = false;
    return k;
}

grid::ColumnDef IndirimYazisiKolonu(const QString &baslik)
{
    grid::ColumnDef k = grid::Kolon(QStringLiteral("INDIRIMYAZI"), baslik, true, 2);
    k.alignment = Qt::AlignCenter;
    return k;
}

} // namespace zelvora
