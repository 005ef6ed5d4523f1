#include "promotions/kalemsayfasi.h"

#include "account/sunucucagrisi.h"
#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "service/arkada.h"
#include "service/connection.h"
#include "service/datapacket.h"
#include "service/mesajistegi.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "ui/mesgulgostergesi.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// At or below this screen width the columns fit their contents instead of
// sharing the width by weight.
constexpr int genisEkranSiniri = 1152;

} // namespace

bool KalemleriYukle(const Connection &bagc, const TSonucBilgisi &bilgi, const KalemSayfasiTanimi &tanim,
                    Table &tablo)
{
    return KopyadaCagir(bagc, 0, [&](TServerMethods1Client &istemci) {
               // Read into a table of our own: a reply that breaks off half
               // way leaves the page's rows as they were.
               Table yeni;
               yeni.assign(tanim.cagri(istemci, bilgi).table());
               SayiFormatla(yeni);
               tablo = std::move(yeni);
               return true;
           }) != CagriSonucu::Tamam;
}

TKalemSayfasi::TKalemSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gosterge, KalemSayfasiTanimi tanim,
                             QWidget *parent)
    : QWidget(parent), m_baglam(baglam), m_gosterge(gosterge), m_tanim(std::move(tanim))
{
    setObjectName(m_tanim.sayfaAdi);
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);
    m_grid = new grid::Grid(this);
    m_grid->setObjectName(m_tanim.gridAdi);
    dikey->addWidget(m_grid, 1);

    m_grid->setFont(m_tanim.yazi);
    m_grid->setColumns(m_tanim.kolonlar);
    if (!m_tanim.resimler.isEmpty())
        m_grid->setImages(m_tanim.resimler);
    m_grid->setHeaderHeight(40);
    m_grid->setRowHeight(40);
    m_grid->setFilterButtonsVisible(true);
    m_grid->setFooterVisible(true);
    m_grid->setSelectedRowStyle(grid::look::selectedRow, grid::look::selectedText);
    m_grid->setTable(tablo());
    connect(m_grid, &grid::Grid::rowDoubleClicked, this, [this](qsizetype) { DblClick(); });

    if (m_gosterge)
        m_gosterge->setVisible(false);
}

TKalemSayfasi::~TKalemSayfasi() = default;

Table *TKalemSayfasi::tablo() const
{
    return m_baglam.*m_tanim.tablo;
}

void TKalemSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown as the page comes to the front, not when the window is restored.
    if (!event->spontaneous())
        sayfaShow();
}

void TKalemSayfasi::sayfaShow()
{
    if (m_yukleniyor || !m_baglam.bagc || !m_baglam.sbilgi || !tablo())
        return;
    m_yukleniyor = true;
    if (m_gosterge)
        m_gosterge->setVisible(true);
    m_grid->setEnabled(false);
    m_grid->setTable(nullptr);
    m_grid->beginUpdate();

    // The worker fills a table of its own; the page's table changes only
    // here on the UI thread, where the grid and the line dialog read it.
    std::shared_ptr<const Connection> baglanti = m_baglam.bagc->clone();
    auto bilgi = std::shared_ptr<TSonucBilgisi>(GirisKopyasi(*m_baglam.sbilgi));
    auto yeni = std::make_shared<Table>();
    auto hata = std::make_shared<bool>(true);
    ArkadaCalistir([baglanti, bilgi, tanim = m_tanim, yeni, hata] {
        *hata = KalemleriYukle(*baglanti, *bilgi, tanim, *yeni);
    })->Await(this, [this, yeni, hata] {
        if (!*hata)
            *tablo() = std::move(*yeni);
        bitir(*hata, int(tablo()->recordCount()));
    });
}

void TKalemSayfasi::bitir(bool hata, int sayi)
{
    if (!hata)
        m_baglam.sekmeBasligiYaz(this, QString::number(sayi) + QLatin1Char('=') + m_tanim.baslik);
    m_grid->setTable(tablo());
    m_grid->endUpdate();
    m_grid->setEnabled(true);
    if (m_gosterge)
        m_gosterge->setVisible(false);
    m_yukleniyor = false;
    KolonGenislikAyarla();
    if (hata)
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK, 0, this);
    Q_EMIT yuklemeBitti();
}

void TKalemSayfasi::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_tanim.yuklenirkenGenislikSabit && !m_grid->isEnabled())
        return;
    KolonGenislikAyarla();
}

void TKalemSayfasi::KolonGenislikAyarla()
{
    const QScreen *ekran = screen();
    KolonGenislikAyarla(ekran ? ekran->geometry().width() : 0);
}

void TKalemSayfasi::KolonGenislikAyarla(int ekranGenisligi)
{
    m_grid->beginUpdate();
    if (ekranGenisligi > genisEkranSiniri)
        m_grid->applyWeightedWidths();
    else
        m_grid->bestFit();
    m_grid->endUpdate();
}

void TKalemSayfasi::DblClick()
{
    // While a load runs the grid shows no table and the worker owns the rows.
    Table *kaynak = m_grid->table();
    const qsizetype satir = m_grid->focusedTableRow();
    if (m_yukleniyor || !kaynak || !kaynak->active() || satir < 0 || satir >= kaynak->recordCount())
        return;
    kaynak->setRecNo(satir);
    StokSatiriAc(m_baglam, *kaynak, m_tanim.kaynak, window());
}

} // namespace zelvora
