/*
 * Lays one grid into the page and drives the page's load. The constructor builds the layout, and
 * menuKur wires the popup menu and the double-click. yukle detaches and disables the grid, runs
 * the page's fetch on a worker into a fresh Table, then on the page's thread swaps that table in
 * and hands over to bitir. bitir attaches the grid again and calls the page's callbacks in a fixed
 * order. m_yukleniyor is the only guard against overlapping loads, and only bitir clears it.
 */
#include "account/arkadayuklenenliste.h"

#include "grid/grid.h"
#include "service/arkada.h"
#include "service/connection.h"
#include "service/mesajistegi.h"
#include "table/table.h"
#include "ui/mesgulgostergesi.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace zelvora {

ArkadaYuklenenListe::ArkadaYuklenenListe(QWidget *sayfa, SayfaBaglami &baglam, Table *SayfaBaglami::*tablo,
                                         MesgulGostergesi *gosterge, const QString &gridAdi)
    : m_sayfa(sayfa), m_baglam(baglam), m_tablo(tablo), m_gosterge(gosterge)
{
    auto *dikey = new QVBoxLayout(sayfa);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);
    m_grid = new grid::Grid(sayfa);
    m_grid->setObjectName(gridAdi);
    dikey->addWidget(m_grid, 1);
    gostergeyiGoster(false);
}

ArkadaYuklenenListe::~ArkadaYuklenenListe() = default;

Table *ArkadaYuklenenListe::tablo() const
{
    // Read through the member pointer on each call, so this returns whatever Table pointer the
    // context holds now, not one fixed at construction.
    return m_baglam.*m_tablo;
}

QMenu *ArkadaYuklenenListe::menuKur(const QString &ad, std::function<void()> ciftTiklama)
{
    m_menu = new QMenu(m_sayfa);
    m_menu->setObjectName(ad);
    QTableView *view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        view, &QWidget::customContextMenuRequested, m_menu,
        [menu = m_menu, view](const QPoint &pos) { menu->popup(view->viewport()->mapToGlobal(pos)); });
    QObject::connect(m_grid, &grid::Grid::rowDoubleClicked, m_sayfa,
                     [ciftTiklama = std::move(ciftTiklama)](qsizetype) { ciftTiklama(); });
    return m_menu;
}

void ArkadaYuklenenListe::yukle(Yukleyici yukleyici, Bitis bitis)
{
    if (m_yukleniyor || !m_baglam.bagc || !m_baglam.sbilgi || !tablo())
        return;
    m_yukleniyor = true;
    gostergeyiGoster(true);
    m_grid->setEnabled(false);
    // Detached here so that no grid is attached when the new rows are moved into the page's table
    // later; bitir attaches it again.
    m_grid->setTable(nullptr);
    m_grid->beginUpdate();

    // The connection copy and the customer number are taken here, on the UI thread, and only these
    // copies go to the worker.
    std::shared_ptr<const Connection> baglanti = m_baglam.bagc->clone();
    const qint32 carino = m_baglam.sbilgi->CARINO();
    auto yeni = std::make_shared<Table>();
    // Shared by the worker and the continuation; it starts true, so the page's table is replaced
    // only after the fetch reports success.
    auto hata = std::make_shared<bool>(true);
    ArkadaCalistir([yukleyici, baglanti, carino, yeni, hata] {
        *hata = yukleyici(*baglanti, carino, *yeni);
    })->Await(m_sayfa, [this, yeni, hata, bitis = std::move(bitis)] {
        // On failure the fresh table is dropped and the page keeps its earlier rows.
        if (!*hata)
            *tablo() = std::move(*yeni);
        bitir(*hata, bitis);
    });
}

// tabloHazir runs before the grid is attached and gridHazir after bestFit; the failure message
// comes after the flag is cleared, and bitti runs last.
void ArkadaYuklenenListe::bitir(bool hata, const Bitis &bitis)
{
    Table *t = tablo();
    if (bitis.tabloHazir)
        bitis.tabloHazir(*t);
    m_grid->setTable(t);
    m_grid->endUpdate();
    m_grid->setEnabled(true);
    m_grid->bestFit();
    if (bitis.gridHazir)
        bitis.gridHazir(*m_grid);
    gostergeyiGoster(false);
    m_yukleniyor = false;
    if (hata)
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK, 0, m_sayfa);
    if (bitis.bitti)
        bitis.bitti();
}

void ArkadaYuklenenListe::gostergeyiGoster(bool goster) const
{
    if (m_gosterge)
        m_gosterge->setVisible(goster);
}

} // namespace zelvora
