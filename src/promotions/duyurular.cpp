/*
 * Turns the server's opening-screen records into announcement rows and shows them as a list of
 * pictures. When the page is shown, sTabSheetduyuruShow hands a copy of the connection to a
 * worker. There DuyurulariAl fetches the records and DuyurulariCoz decodes each hex picture and
 * scales it to the cell once. Back on the UI thread, satirlariYaz fills every row in one pass and
 * bitir re-enables the list and reports a failure. m_yukleniyor blocks a second load until bitir
 * clears it. A double-click turns the row's hidden link into one of the page's signals through
 * DuyuruBaglantisiBul.
 */
#include "promotions/duyurular.h"

#include "account/sunucucagrisi.h"
#include "promotions/hexcoz.h"
#include "service/arkada.h"
#include "service/connection.h"
#include "service/mesajistegi.h"
#include "service/servermethods.h"
#include "ui/mesgulgostergesi.h"
#include "ui/resimcoz.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QHeaderView>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace zelvora {

namespace {

const QString kampanyaAnahtari = QStringLiteral("#KAMPANYA#");
const QString yenilerAnahtari = QStringLiteral("#YENİ#");

// Scaled once on the worker: the cell's size never changes, and scaling an
// 800 pixel picture on every paint would make scrolling stutter.
QImage hucreyeSigdir(const QImage &resim)
{
    // This box matches the column width and row height set in listeyiKur, so a scaled picture fits
    // its cell.
    const QSize kutu(DuyuruResimGenisligi, DuyuruSatirYuksekligi);
    // A picture already inside the box is returned as is and never enlarged.
    if (resim.isNull() || (resim.width() <= kutu.width() && resim.height() <= kutu.height()))
        return resim;
    // For example, an 800x600 picture takes the smaller factor, min(605/800, 405/600) = 0.675, and
    // becomes 540x405.
    return resim.scaled(kutu, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

Duyuru duyuruYap(const TAcilisEkran &ekran)
{
    Duyuru d;
    d.baslik = ekran.Baslik();
    d.arama = ekran.Arama();
    // An empty picture text skips decoding; the row keeps its title and link, and resim stays
    // empty.
    if (ekran.Resim().isEmpty())
        return d;
    const std::optional<QByteArray> resim = HexCoz(ekran.Resim());
    if (!resim)
        return d;
    // The raw bytes are kept only when they decode to an image, so a row that has picture bytes
    // also has something to draw.
    d.goruntu = hucreyeSigdir(ResimCoz(*resim));
    if (!d.goruntu.isNull())
        d.resim = *resim;
    return d;
}

// The picture centred in its cell, over the row's background; no focus
// rectangle, as nothing in the list is a field to type into.
class DuyuruResmiCizici final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class paints only the background and selection, from a copy with its text
        // cleared and its focus state removed.
        QStyleOptionViewItem zemin = option;
        initStyleOption(&zemin, index);
        zemin.state &= ~QStyle::State_HasFocus;
        zemin.text.clear();
        QStyledItemDelegate::paint(painter, zemin, QModelIndex());
        const QImage resim = index.data(TDuyurularSayfasi::goruntuRolu).value<QImage>();
        if (resim.isNull()) {
            // A notice without a picture (or with one that could not be
            // read) still says what it is about.
            const QString baslik =
                index.sibling(index.row(), TDuyurularSayfasi::baslikKolonu).data().toString();
            QFont yazi = option.font;
            yazi.setPixelSize(30);
            yazi.setBold(true);
            // save/restore keeps this font and pen from carrying over into later cells.
            painter->save();
            painter->setFont(yazi);
            painter->setPen(option.palette.color(QPalette::Text));
            // The title is wrapped and centred inside the cell, inset by 24 pixels on every side.
            painter->drawText(option.rect.adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                              baslik);
            painter->restore();
            return;
        }
        // The image was already fitted on the worker, so it is drawn at its own size; a 540x405
        // image in a 605x405 cell leaves about 32 pixels on each side.
        QRect hedef(QPoint(0, 0), resim.size());
        hedef.moveCenter(option.rect.center());
        painter->drawImage(hedef, resim);
    }
};

} // namespace

QList<Duyuru> DuyurulariCoz(const TAcilisEkranlariki &ekranlar)
{
    QList<Duyuru> duyurular;
    // The reserve also counts null entries, which are skipped below, so the list can be shorter
    // than the server's list.
    duyurular.reserve(qsizetype(ekranlar.Ekranlar().size()));
    for (const std::unique_ptr<TAcilisEkran> &ekran : ekranlar.Ekranlar()) {
        if (ekran)
            duyurular.append(duyuruYap(*ekran));
    }
    return duyurular;
}

bool DuyurulariAl(const Connection &bagc, QList<Duyuru> &duyurular)
{
    QList<Duyuru> yeni;
    // The entries are read inside the callback, while the client that owns them still exists.
    const CagriSonucu sonuc = KopyadaCagir(bagc, 0, [&](TServerMethods1Client &istemci) {
        // The entries belong to the client: read before it goes.
        const TAcilisEkranlariki *ekranlar = istemci.AcilisEkranlarVer2();
        if (!ekranlar)
            return false;
        yeni = DuyurulariCoz(*ekranlar);
        return true;
    });
    // The result is inverted: true means failure. On failure `yeni` is dropped and the caller's
    // list is left untouched.
    if (sonuc != CagriSonucu::Tamam)
        return true;
    duyurular = std::move(yeni);
    return false;
}

DuyuruBaglantisi DuyuruBaglantisiBul(const QString &arama, bool kampanyaGizli)
{
    // A blank or whitespace-only link is rejected before the keywords are compared.
    if (arama.trimmed().isEmpty())
        return DuyuruBaglantisi::Hicbiri;
    if (arama == kampanyaAnahtari)
        return kampanyaGizli ? DuyuruBaglantisi::Hicbiri : DuyuruBaglantisi::Kampanya;
    if (arama == yenilerAnahtari)
        return DuyuruBaglantisi::Yeniler;
    return DuyuruBaglantisi::Arama;
}

TDuyurularSayfasi::TDuyurularSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifduyuru, QWidget *parent)
    : QWidget(parent), m_baglam(baglam), m_gosterge(gifduyuru)
{
    setObjectName(QStringLiteral("duyurularsayfasi"));
    listeyiKur();
    // The indicator starts hidden because no load is running yet.
    if (m_gosterge)
        m_gosterge->setVisible(false);
}

TDuyurularSayfasi::~TDuyurularSayfasi() = default;

void TDuyurularSayfasi::listeyiKur()
{
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    // Three columns: the picture, plus the title and link, which stay hidden and are used only by
    // the delegate and the double-click handler.
    m_liste = new QTableWidget(0, 3, this);
    m_liste->setObjectName(QStringLiteral("cxGridduyuru"));
    dikey->addWidget(m_liste);

    m_liste->setItemDelegateForColumn(duyuruKolonu, new DuyuruResmiCizici(m_liste));
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting on, setItem could move rows while satirlariYaz is still filling them.
    m_liste->setSortingEnabled(false);
    m_liste->setDragEnabled(false);
    m_liste->setShowGrid(false);
    m_liste->setWordWrap(false);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *ust = m_liste->horizontalHeader();
    ust->hide();
    ust->setSectionsMovable(false);
    ust->setSectionResizeMode(QHeaderView::Fixed);
    ust->resizeSection(duyuruKolonu, DuyuruResimGenisligi);
    m_liste->setColumnHidden(baslikKolonu, true);
    m_liste->setColumnHidden(aramaKolonu, true);

    QHeaderView *yan = m_liste->verticalHeader(); // the indicator column
    yan->hide();
    yan->setMinimumSectionSize(1);
    yan->setSectionResizeMode(QHeaderView::Fixed);
    yan->setDefaultSectionSize(DuyuruSatirYuksekligi);

    // The row and column arguments are ignored; the handler works from the current row.
    connect(m_liste, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { cxGridduyuruBandedDuyuruDblClick(); });
}

// ---------------------------------------------------------------- page load

void TDuyurularSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown as the page comes to the front, not when the window is restored.
    if (!event->spontaneous())
        sTabSheetduyuruShow();
}

void TDuyurularSayfasi::sTabSheetduyuruShow()
{
    // A second load would only bring the same rows and race the first.
    if (m_yukleniyor || !m_baglam.bagc)
        return;
    // Without a connection nothing starts and yuklemeBitti is not emitted.
    m_yukleniyor = true;
    if (m_gosterge)
        m_gosterge->setVisible(true);
    m_liste->setEnabled(false);
    // Repainting stays off until bitir, so the rows appear all at once.
    m_liste->setUpdatesEnabled(false);

    // The worker gets its own clone of the connection and never touches the page's.
    std::shared_ptr<const Connection> baglanti = m_baglam.bagc->clone();
    auto duyurular = std::make_shared<QList<Duyuru>>();
    // The flag starts true, so a worker that never assigns it counts as a failure.
    auto hata = std::make_shared<bool>(true);
    ArkadaCalistir([baglanti, duyurular, hata] {
        *hata = DuyurulariAl(*baglanti, *duyurular);
    })->Await(this, [this, duyurular, hata] {
        // Every picture is decoded by now: the rows change in one go.
        if (!*hata)
            satirlariYaz(*duyurular);
        // bitir runs on both outcomes; after a failure the previous rows stay in the list.
        bitir(*hata);
    });
}

void TDuyurularSayfasi::satirlariYaz(const QList<Duyuru> &duyurular)
{
    // clearContents deletes the items but keeps the row count, which setRowCount then sets to the
    // new size.
    m_liste->clearContents();
    m_liste->setRowCount(int(duyurular.size()));
    for (int satir = 0; satir < int(duyurular.size()); ++satir) {
        const Duyuru &d = duyurular.at(satir);
        auto *resim = new QTableWidgetItem;
        resim->setData(resimVerisiRolu, d.resim);
        resim->setData(goruntuRolu, d.goruntu);
        m_liste->setItem(satir, duyuruKolonu, resim);
        m_liste->setItem(satir, baslikKolonu, new QTableWidgetItem(d.baslik));
        m_liste->setItem(satir, aramaKolonu, new QTableWidgetItem(d.arama));
    }
}

void TDuyurularSayfasi::bitir(bool hata)
{
    m_liste->setUpdatesEnabled(true);
    m_liste->setEnabled(true);
    if (m_gosterge)
        m_gosterge->setVisible(false);
    // The flag is cleared before the message and the signal, so a handler of yuklemeBitti can
    // start a new load.
    m_yukleniyor = false;
    if (hata)
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK, 0, this);
    Q_EMIT yuklemeBitti();
}

// ------------------------------------------------------------------ actions

void TDuyurularSayfasi::cxGridduyuruBandedDuyuruDblClick()
{
    const int satir = m_liste->currentRow();
    // currentRow is -1 when there are no rows or no current row.
    if (satir < 0)
        return;
    const QTableWidgetItem *hucre = m_liste->item(satir, aramaKolonu);
    // A missing item gives an empty link, which maps to Hicbiri.
    const QString arama = hucre ? hucre->text() : QString();
    // The campaign setting is read at click time, not when the list was loaded.
    switch (DuyuruBaglantisiBul(arama, m_baglam.kampanyaGizli())) {
    case DuyuruBaglantisi::Hicbiri:
        break;
    case DuyuruBaglantisi::Kampanya:
        Q_EMIT kampanyaIstendi();
        break;
    case DuyuruBaglantisi::Yeniler:
        Q_EMIT yenilerIstendi();
        break;
    case DuyuruBaglantisi::Arama:
        Q_EMIT aramaIstendi(arama);
        break;
    }
}

} // namespace zelvora
