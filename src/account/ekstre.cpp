#include "account/ekstre.h"

#include "account/ayrintifatura.h"
#include "account/ayrintitahsilat.h"
#include "grid/grid.h"
#include "grid/kolonlar.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/mesajistegi.h"
#include "service/servermethods.h"
#include "service/yuvarla.h"
#include "table/table.h"
#include "table/tablereader.h"
#include "ui/ekranyardimcilari.h"
#include "ui/mesgulgostergesi.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QMenu>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace zelvora {

namespace {

// An amount in whole kuruş. The amounts are money to two decimals; rounding
// each one first keeps the sum exact however long the statement is.
qint64 kurusa(double tutar)
{
    return std::llround(Yuvarla(tutar) * 100);
}

} // namespace

bool EkstreYukle(const Connection &bagc, qint32 carino, Table &EKSTRE)
{
    const std::unique_ptr<Connection> baglanti = AcikKopya(bagc, 0);
    if (!baglanti)
        return true;
    try {
        TServerMethods1Client istemci(baglanti.get());
        TableReader *okuyucu = istemci.CariEkstreVer(carino);
        if (!okuyucu)
            return true;
        // Read into a table of our own first: a call that breaks off half way
        // must leave the statement the user had.
        Table yeni;
        LoadFromReader(*okuyucu, yeni);
        EKSTRE.disableControls();
        EKSTRE = std::move(yeni);
        EKSTRE.enableControls();
    } catch (...) {
        return true;
    }
    baglanti->close();
    return false;
}

void EkstreBakiyeHesapla(Table &EKSTRE)
{
    if (!EKSTRE.active())
        return;
    Field borc = EKSTRE.findField(QStringLiteral("BORC"));
    Field alacak = EKSTRE.findField(QStringLiteral("ALACAK"));
    Field bakiye = EKSTRE.findField(QStringLiteral("BAKIYE"));
    Field d = EKSTRE.findField(QStringLiteral("D"));
    if (!borc.isValid() || !alacak.isValid() || !bakiye.isValid() || !d.isValid())
        return;

    EKSTRE.disableControls();
    qint64 kurus = 0;
    for (EKSTRE.first(); !EKSTRE.eof(); EKSTRE.next()) {
        kurus += kurusa(borc.asFloat()) - kurusa(alacak.asFloat());
        EKSTRE.edit();
        bakiye.setValue(double(kurus) / 100);
        d.setValue(kurus > 0 ? QStringLiteral("B") : kurus < 0 ? QStringLiteral("A") : QStringLiteral(" "));
        EKSTRE.post();
    }
    EKSTRE.first();
    EKSTRE.enableControls();
}

int HareketTuru(const QString &turadi)
{
    if (turadi == QLatin1String("Tediye") || turadi == QLatin1String("Tahsilat"))
        return HareketTahsilat;
    if (turadi.contains(QLatin1String("Fatura")))
        return HareketFatura;
    return HareketDiger;
}

void HareketBelgesiniAc(const SayfaBaglami &baglam, const Table &EKSTRE, qsizetype satir, QWidget *owner)
{
    if (!EKSTRE.active() || satir < 0 || satir >= EKSTRE.recordCount())
        return;
    const int turKolonu = EKSTRE.indexOf(QStringLiteral("TURADI"));
    const int idnoKolonu = EKSTRE.indexOf(QStringLiteral("IDNO"));
    if (turKolonu < 0 || idnoKolonu < 0)
        return;
    const QString turadi = EKSTRE.value(satir, turKolonu).toString();
    const qint32 idno = EKSTRE.value(satir, idnoKolonu).toInt();
    switch (HareketTuru(turadi)) {
    case HareketFatura:
        FaturaGoster(baglam, idno, owner);
        break;
    case HareketTahsilat:
        TahsilatGoster(baglam, idno, owner);
        break;
    default:
        break;
    }
}

struct TCariEkstreSayfasi::Private
{
    Private(SayfaBaglami &b, MesgulGostergesi *g) : baglam(b), gifekstre(g) {}

    SayfaBaglami &baglam;
    MesgulGostergesi *gifekstre = nullptr;
    grid::Grid *grid = nullptr;
    QMenu *menu = nullptr;
    bool yukleniyor = false;

    void gostergeyiGoster(bool goster) const
    {
        if (gifekstre)
            gifekstre->setVisible(goster);
    }
};

TCariEkstreSayfasi::TCariEkstreSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifekstre, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(baglam, gifekstre))
{
    setObjectName(QStringLiteral("cariekstresayfasi"));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);

    d->grid = new grid::Grid(this);
    d->grid->setObjectName(QStringLiteral("cxGridDBTableView4"));
    dikey->addWidget(d->grid, 1);
    kolonlariKur();
    menuyuKur();
    d->gostergeyiGoster(false);
}

TCariEkstreSayfasi::~TCariEkstreSayfasi() = default;

grid::Grid *TCariEkstreSayfasi::cxGridDBTableView4() const
{
    return d->grid;
}

QMenu *TCariEkstreSayfasi::popupMenu() const
{
    return d->menu;
}

bool TCariEkstreSayfasi::yukleniyor() const
{
    return d->yukleniyor;
}

// ------------------------------------------------------------------ layout

void TCariEkstreSayfasi::kolonlariKur()
{
    using grid::ColumnDef;
    const auto kolon = grid::Kolon;
    auto gorunur = [&](const QString &alan, const QString &baslik, Qt::Alignment yatay = Qt::AlignLeft) {
        ColumnDef k = kolon(alan, baslik, true, 1);
        k.alignment = yatay | Qt::AlignVCenter;
        return k;
    };
    auto toplamli = [&](const QString &alan, const QString &baslik) {
        ColumnDef k = gorunur(alan, baslik, Qt::AlignRight);
        k.footer = grid::Summary::Sum;
        return k;
    };
    // The account and the document's id are bookkeeping: never offered.
    auto kilitli = [&](const QString &alan) {
        ColumnDef k = kolon(alan, QString(), false, 1);
        k.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        k.customizable = false;
        return k;
    };

    const QList<ColumnDef> kolonlar = {
        kilitli(QStringLiteral("CARINO")),
        gorunur(QStringLiteral("TARIH"), QStringLiteral("Tarih")),
        gorunur(QStringLiteral("TURADI"), QStringLiteral("Tür Adı")),
        gorunur(QStringLiteral("EVRAK"), QStringLiteral("Evrak No")),
        toplamli(QStringLiteral("BORC"), QStringLiteral("Borç")),
        toplamli(QStringLiteral("ALACAK"), QStringLiteral("Alacak")),
        gorunur(QStringLiteral("KUR"), QStringLiteral("Kur")),
        gorunur(QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), Qt::AlignRight),
        gorunur(QStringLiteral("D"), QString(), Qt::AlignHCenter),
        kilitli(QStringLiteral("IDNO")),
        gorunur(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")),
    };

    grid::Grid *g = d->grid;
    g->setFont(tahoma(15));
    g->setColumns(kolonlar);
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    // The running balance follows the server's order; a sorted view would
    // show balances that do not add up from one row to the next.
    g->setSortingAllowed(false);
    g->setTable(d->baglam.EKSTRE);
}

void TCariEkstreSayfasi::menuyuKur()
{
    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("popekstre"));
    QAction *incele = d->menu->addAction(QStringLiteral("Hareket İncele"));
    incele->setObjectName(QStringLiteral("HareketIncele1"));
    connect(incele, &QAction::triggered, this, &TCariEkstreSayfasi::HareketIncele1Click);

    QTableView *view = d->grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { d->menu->popup(view->viewport()->mapToGlobal(pos)); });
    connect(d->grid, &grid::Grid::rowDoubleClicked, this,
            [this](qsizetype) { cxGridDBTableView4DblClick(); });
}

// ---------------------------------------------------------------- page load

void TCariEkstreSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown as the page comes to the front, not when the window is restored.
    if (!event->spontaneous())
        sccariekstreShow();
}

void TCariEkstreSayfasi::sccariekstreShow()
{
    // The load in flight brings the same statement; a second one would only race it.
    if (d->yukleniyor || !d->baglam.bagc || !d->baglam.sbilgi || !d->baglam.EKSTRE)
        return;
    d->yukleniyor = true;
    d->gostergeyiGoster(true);
    d->grid->setEnabled(false);
    d->grid->setTable(nullptr);
    d->grid->beginUpdate();

    // The worker fills a table of its own; the page's table changes only here
    // on the UI thread, where the grid and the document windows read it.
    std::shared_ptr<const Connection> baglanti = d->baglam.bagc->clone();
    const qint32 carino = d->baglam.sbilgi->CARINO();
    auto yeni = std::make_shared<Table>();
    auto hata = std::make_shared<bool>(true);
    ArkadaCalistir([baglanti, carino, yeni, hata] {
        *hata = EkstreYukle(*baglanti, carino, *yeni);
    })->Await(this, [this, yeni, hata] {
        if (!*hata)
            *d->baglam.EKSTRE = std::move(*yeni);
        EkstreYukleBitti(*hata);
    });
}

void TCariEkstreSayfasi::EkstreYukleBitti(bool hata)
{
    Table *EKSTRE = d->baglam.EKSTRE;
    if (EKSTRE->active()) {
        EkstreBakiyeHesapla(*EKSTRE);
        SayiFormatla(*EKSTRE);
    }
    grid::Grid *g = d->grid;
    g->setTable(EKSTRE);
    g->endUpdate();
    g->setEnabled(true);
    g->bestFit();
    d->gostergeyiGoster(false);
    d->yukleniyor = false;
    if (hata)
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK, 0, this);
    Q_EMIT yuklemeBitti();
}

// ------------------------------------------------------------------ actions

void TCariEkstreSayfasi::cxGridDBTableView4DblClick()
{
    HareketIncele1Click();
}

void TCariEkstreSayfasi::HareketIncele1Click()
{
    const Table *ekstre = d->grid->table();
    if (!ekstre)
        return;
    HareketBelgesiniAc(d->baglam, *ekstre, d->grid->focusedTableRow(), window());
}

} // namespace zelvora
