#include "account/oncekisiparisler.h"

#include "account/ayrintisiparis.h"
#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/mesajistegi.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "table/tablereader.h"
#include "ui/mesgulgostergesi.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QMenu>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace zelvora {

namespace {

const QString verenNotu = QStringLiteral("VERENINNOTU");
const QString alanNotu = QStringLiteral("ALANNOTU");
constexpr int notGenisligi = 200;

} // namespace

bool OncekileriYukle(const Connection &bagc, qint32 carino, Table &ONCEKILER)
{
    const std::unique_ptr<Connection> baglanti = AcikKopya(bagc, 0);
    if (!baglanti)
        return true;
    try {
        TServerMethods1Client istemci(baglanti.get());
        TableReader *okuyucu = istemci.OncekiSiparisler(carino);
        if (!okuyucu)
            return true;
        // Read into a table of our own first: a call that breaks off half way
        // must leave the orders the user had.
        Table yeni;
        LoadFromReader(*okuyucu, yeni);
        SayiFormatla(yeni);
        ONCEKILER.disableControls();
        ONCEKILER = std::move(yeni);
        ONCEKILER.enableControls();
    } catch (...) {
        return true;
    }
    baglanti->close();
    return false;
}

struct TOncekiSiparislerSayfasi::Private
{
    Private(SayfaBaglami &b, MesgulGostergesi *g) : baglam(b), gifoncekiler(g) {}

    SayfaBaglami &baglam;
    MesgulGostergesi *gifoncekiler = nullptr;
    grid::Grid *grid = nullptr;
    QMenu *menu = nullptr;
    bool yukleniyor = false;

    void gostergeyiGoster(bool goster) const
    {
        if (gifoncekiler)
            gifoncekiler->setVisible(goster);
    }
};

TOncekiSiparislerSayfasi::TOncekiSiparislerSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifoncekiler,
                                                   QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(baglam, gifoncekiler))
{
    setObjectName(QStringLiteral("oncekisiparislersayfasi"));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);

    d->grid = new grid::Grid(this);
    d->grid->setObjectName(QStringLiteral("cxGridDBTableView2"));
    dikey->addWidget(d->grid, 1);
    kolonlariKur();
    menuyuKur();
    d->gostergeyiGoster(false);
}

TOncekiSiparislerSayfasi::~TOncekiSiparislerSayfasi() = default;

grid::Grid *TOncekiSiparislerSayfasi::cxGridDBTableView2() const
{
    return d->grid;
}

QMenu *TOncekiSiparislerSayfasi::popupMenu() const
{
    return d->menu;
}

bool TOncekiSiparislerSayfasi::yukleniyor() const
{
    return d->yukleniyor;
}

// ------------------------------------------------------------------ layout

void TOncekiSiparislerSayfasi::kolonlariKur()
{
    using grid::ColumnDef;
    const auto kolon = grid::Kolon;
    auto gorunur = [&](const QString &alan, const QString &baslik) { return kolon(alan, baslik, true, 1); };
    // Bookkeeping of the order that means nothing to the user: never offered.
    auto kilitli = [&](const QString &alan, const QString &baslik = QString()) {
        ColumnDef k = kolon(alan, baslik, false, 1);
        k.customizable = false;
        return k;
    };
    auto not_ = [&](const QString &alan, const QString &baslik) {
        ColumnDef k = gorunur(alan, baslik);
        k.presentation = grid::Presentation::Memo;
        return k;
    };

    const QList<ColumnDef> kolonlar = {
        kilitli(QStringLiteral("CARINO")),
        gorunur(QStringLiteral("IDNO"), QStringLiteral("Sipariş No")),
        gorunur(QStringLiteral("TARIH"), QStringLiteral("Tarih")),
        kilitli(QStringLiteral("KUR"), QStringLiteral("Kur")),
        kilitli(QStringLiteral("KURTL"), QStringLiteral("Kur TL")),
        kilitli(QStringLiteral("VERENIDNO")),
        gorunur(QStringLiteral("KARGO"), QStringLiteral("Kargo Türü")),
        gorunur(QStringLiteral("TESLIM"), QStringLiteral("Teslim")),
        gorunur(QStringLiteral("VEREN"), QStringLiteral("Veren")),
        kolon(QStringLiteral("CARIKOD"), QStringLiteral("Cari Kod"), false, 1),
        kolon(QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), false, 1),
        gorunur(QStringLiteral("VERGI"), QStringLiteral("Vergi Tutarı")),
        gorunur(QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar")),
        gorunur(QStringLiteral("TUTAR"), QStringLiteral("Tutar")),
        gorunur(QStringLiteral("DURUM"), QStringLiteral("Durum")),
        gorunur(QStringLiteral("KARGOADI"), QStringLiteral("Kargo Adı")),
        not_(verenNotu, QStringLiteral("Verenin Notu")),
        not_(alanNotu, QStringLiteral("Alanın Notu")),
    };

    grid::Grid *g = d->grid;
    g->setColumns(kolonlar);
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    // This list marks its focused order in the header's colours.
    g->setSelectedRowStyle(grid::look::header, Qt::white);
    g->setTable(d->baglam.ONCEKILER);
}

void TOncekiSiparislerSayfasi::menuyuKur()
{
    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("poponceki"));
    QAction *incele = d->menu->addAction(QStringLiteral("Siparişi İncele"));
    incele->setObjectName(QStringLiteral("SiparisiIncele1"));
    d->menu->addSeparator();
    QAction *bakiyeler = d->menu->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    bakiyeler->setObjectName(QStringLiteral("SiparisBakiyeleriniz1"));
    d->menu->addSeparator();
    QAction *tumu = d->menu->addAction(QStringLiteral("Tüm Siparişler"));
    tumu->setObjectName(QStringLiteral("T1"));
    connect(incele, &QAction::triggered, this, &TOncekiSiparislerSayfasi::SiparisiIncele1Click);
    connect(bakiyeler, &QAction::triggered, this, &TOncekiSiparislerSayfasi::SiparisBakiyeleriniz1Click);
    connect(tumu, &QAction::triggered, this, &TOncekiSiparislerSayfasi::T1Click);

    QTableView *view = d->grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { d->menu->popup(view->viewport()->mapToGlobal(pos)); });
    connect(d->grid, &grid::Grid::rowDoubleClicked, this,
            [this](qsizetype) { cxGridDBTableView2DblClick(); });
}

// ---------------------------------------------------------------- page load

void TOncekiSiparislerSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown as the page comes to the front, not when the window is restored.
    if (!event->spontaneous())
        soncekiShow();
}

void TOncekiSiparislerSayfasi::soncekiShow()
{
    // The load in flight brings the same list; a second one would only race it.
    if (d->yukleniyor)
        return;
    d->yukleniyor = true;
    d->gostergeyiGoster(true);
    d->grid->setEnabled(false);
    d->grid->setTable(nullptr);
    d->grid->beginUpdate();

    // The worker fills a table of its own; the page's table changes only here
    // on the UI thread, where the grid and the detail read it.
    std::shared_ptr<const Connection> baglanti = d->baglam.bagc->clone();
    const qint32 carino = d->baglam.sbilgi->CARINO();
    auto yeni = std::make_shared<Table>();
    auto hata = std::make_shared<bool>(true);
    ArkadaCalistir([baglanti, carino, yeni, hata] {
        *hata = OncekileriYukle(*baglanti, carino, *yeni);
    })->Await(this, [this, yeni, hata] {
        if (!*hata)
            *d->baglam.ONCEKILER = std::move(*yeni);
        OncekilerYukleBitti(*hata);
    });
}

void TOncekiSiparislerSayfasi::OncekilerYukleBitti(bool hata)
{
    grid::Grid *g = d->grid;
    g->setTable(d->baglam.ONCEKILER);
    g->endUpdate();
    g->setEnabled(true);
    g->bestFit();
    g->setColumnWidth(verenNotu, notGenisligi);
    g->setColumnWidth(alanNotu, notGenisligi);
    d->gostergeyiGoster(false);
    d->yukleniyor = false;
    if (hata)
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK, 0, this);
    Q_EMIT yuklemeBitti();
}

// ------------------------------------------------------------------ actions

void TOncekiSiparislerSayfasi::cxGridDBTableView2DblClick()
{
    SiparisiIncele1Click();
}

void TOncekiSiparislerSayfasi::SiparisiIncele1Click()
{
    const Table *oncekiler = d->grid->table();
    const qsizetype satir = d->grid->focusedTableRow();
    if (!oncekiler || !oncekiler->active() || satir < 0 || satir >= oncekiler->recordCount())
        return;
    const int idnoKolonu = oncekiler->indexOf(QStringLiteral("IDNO"));
    if (idnoKolonu < 0)
        return;
    const qint32 idno = oncekiler->value(satir, idnoKolonu).toInt();
    SiparisAyrintisiGoster(d->baglam, idno, window());
}

void TOncekiSiparislerSayfasi::SiparisBakiyeleriniz1Click()
{
    Q_EMIT bakiyelerIstendi();
}

void TOncekiSiparislerSayfasi::T1Click()
{
    Q_EMIT tumSiparislerIstendi();
}

} // namespace zelvora
