/*
 * Shows an account's open order balances in a grid and lets the user delete a balance, change it
 * through Tbakiyedegistir, or reprice a line through Tfiyatdegistir. BakiyeAlalim queues a
 * continuation and starts a load, or only marks a follow-up load when one is running.
 * yuklemeyiBaslat detaches the grid and fills a fresh Table on a worker, and BakiyeYuklemeBitti
 * swaps it in, restores focus and widths, then runs the queued continuations. A focus change
 * fetches that order's footer on a worker and drops it if the focus has moved on meanwhile. Every
 * change posts to the server on a cloned connection and then reloads.
 */
#include "account/bakiyesiparisler.h"

#include "account/bakiyedegistir.h"
#include "account/fiyatdegistir.h"
#include "account/siparisozeti.h"
#include "account/siparissatirkolonlari.h"
#include "basket/sepettoplam.h"
#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/arkada.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/mesajistegi.h"
#include "service/servermethods.h"
#include "table/tablereader.h"
#include "ui/durumaciklamasi.h"
#include "ui/pencereyeri.h"
#include "ui/resimler.h"
#include "ui/sayfabaglami.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// B1Click asks this with No focused; degistirSorusu is asked with Yes focused.
const QString silSorusu = QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?");
const QString degistirSorusu = QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?");

// Below or at this screen width the columns fit their contents instead of
// sharing the width by weight, as on the basket page.
constexpr int genisEkranSiniri = 1152;

// True only for a Yes answer; odakDugmesi picks the button that has the focus at first, so Enter
// on the delete question answers No.
bool evet(const QString &soru, int odakDugmesi, QObject *owner)
{
    return MesajGoster(soru, mtSoru, (1 << mbYes) | (1 << mbNo), odakDugmesi, 0, owner) == mrYes;
}

// A single OK button; the return value of MesajGoster is not needed here.
void bilgiVer(const QString &metin, int tur, QObject *owner)
{
    MesajGoster(metin, tur, 1 << mbOK, mbOK, 0, owner);
}

// What each of the three changes sends of the focused line.
struct BakiyeSatiri
{
    // oku fills these fields by position from its brace list, so adding or reordering a field here
    // without changing that list silently shifts the values.
    qint32 stokno = 0;
    qint32 sirano = 0;
    qint32 stokharNo = 0;
    double miktar = 0;
    double kalan = 0;
    QString barkod;

    // The line under the table's cursor.
    static BakiyeSatiri oku(Table &t)
    {
        // Reads the table's current record, so callers first put the cursor on the focused row;
        // odaktakiSatir does that with setRecNo.
        auto alan = [&t](const char *ad) { return t.fieldByName(QLatin1String(ad)); };
        return {alan("STOK_STOKNO").asInteger(), alan("SIRANO").asInteger(), alan("STOKHAR_NO").asInteger(),
                alan("MIKTAR").asFloat(),        alan("KALAN").asFloat(),    alan("BARKOD").asString()};
    }
};

} // namespace

// Holds the window's state out of the header; baglam is a reference, so the SayfaBaglami has to
// outlive the window.
struct Tbakiyesiparisler::Private
{
    Private(const SayfaBaglami &b, bool g) : baglam(b), gomulu(g) {}

    const SayfaBaglami &baglam;
    const bool gomulu;
    grid::Grid *grid = nullptr;
    QMenu *menu = nullptr;
    TSiparisDipAyrinti asagi;

    // Set from yuklemeyiBaslat until BakiyeYuklemeBitti; while it is set, focus changes and all
    // three change handlers do nothing, and BakiyeAlalim only sets tekrar.
    bool yukleniyor = false;
    // A reload was asked for while one ran: the running one may have read
    // the server before the change that asked.
    bool tekrar = false;
    // Continuations that are waiting for the next load to start; yuklemeyiBaslat takes all of them
    // at once, so each one runs after a load that began after it was queued.
    std::vector<std::function<void()>> bekleyenler;
    // The line that had the focus when the reload began, by its order line
    // number, and where it stood: after a change the user goes on from it.
    qint64 odakStokHarNo = -1;
    qsizetype odakSatir = -1;
};

Tbakiyesiparisler::Tbakiyesiparisler(const SayfaBaglami &baglam, bool gomulu, QWidget *parent)
    : QDialog(parent), d(std::make_unique<Private>(baglam, gomulu))
{
    setObjectName(QStringLiteral("bakiyesiparisler"));
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));
    // Qt::Widget turns the dialog into a plain child widget that sits in the tab's layout instead
    // of a separate window.
    if (gomulu)
        setWindowFlags(Qt::Widget);

    auto *kok = new QVBoxLayout(this);
    // The modal window takes the size Goster gives it, on a small screen too,
    // where the order summary below the grid is wider than that.
    if (gomulu)
        kok->setContentsMargins(0, 0, 0, 0);
    else
        kok->setSizeConstraint(QLayout::SetNoConstraint);

    // Built before kolonlariKur and menuyuKur, which both use d->grid.
    d->grid = new grid::Grid(this);
    d->grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    kok->addWidget(d->grid, 1);
    kolonlariKur();
    menuyuKur();

    // In its tab the main window's own legend is right below, saying the
    // same; twice would only take rows from the list.
    QWidget *aciklama = DurumAciklamasi(this);
    aciklama->setVisible(!gomulu);
    kok->addWidget(aciklama);

    auto *alt = new QHBoxLayout;
    ozet = new TSiparisOzeti(this);
    alt->addWidget(ozet, 1);
    auto *tuslar = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(ExcelResmi(), QStringLiteral("Excel Kaydet"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Enter in the grid is the incremental search's, never a button's.
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumSize(150, 34);
        tuslar->addWidget(b);
    }
    tuslar->addStretch();
    alt->addLayout(tuslar);
    kok->addLayout(alt);
    // The embedded form has no close button, and reject also does nothing there.
    Button1->setVisible(!gomulu);

    connect(Button1, &QPushButton::clicked, this, &Tbakiyesiparisler::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tbakiyesiparisler::Button2Click);
    connect(d->grid, &grid::Grid::focusedRowChanged, this,
            &Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged);
    // Lets eventFilter see the grid's resizes and fit the column widths again.
    d->grid->installEventFilter(this);
}

Tbakiyesiparisler::~Tbakiyesiparisler()
{
    // The grid shows the member table and calls back into this window, both
    // of which would be gone before Qt deletes the children: it goes first.
    d->grid->removeEventFilter(this);
    disconnect(d->grid, nullptr, this, nullptr);
    d->grid->setTable(nullptr);
    delete d->grid;
}

bool Tbakiyesiparisler::gomulu() const
{
    return d->gomulu;
}

grid::Grid *Tbakiyesiparisler::cxGridDBTableView1() const
{
    return d->grid;
}

QMenu *Tbakiyesiparisler::popupMenu() const
{
    return d->menu;
}

const TSiparisDipAyrinti &Tbakiyesiparisler::asagi() const
{
    return d->asagi;
}

bool Tbakiyesiparisler::yukleniyor() const
{
    return d->yukleniyor;
}

// ------------------------------------------------------------------ layout

void Tbakiyesiparisler::kolonlariKur()
{
    using grid::ColumnDef;
    const SayfaBaglami &b = d->baglam;

    // The status column goes right after KALAN. With KALAN at index 3 it is inserted at 4; with no
    // KALAN the loop stops at size(), qMin clips size()+1 back to size(), and the column is
    // appended at the end.
    QList<ColumnDef> kolonlar = SiparisSatirKolonlari();
    ColumnDef durum = grid::DurumKolonu();
    // When the context hides status, the user cannot bring the column back through customization
    // either.
    if (b.durumGizli()) {
        durum.visible = false;
        durum.customizable = false;
    }
    qsizetype kalan = 0;
    while (kalan < kolonlar.size() && kolonlar.at(kalan).field != QLatin1String("KALAN"))
        ++kalan;
    kolonlar.insert(qMin(kalan + 1, kolonlar.size()), durum);

    // Shown by user kind, and only then offered to bring back.
    auto turaGore = [](const QString &alan, const QString &baslik, bool goster) {
        ColumnDef k = grid::Kolon(alan, baslik, goster, 1);
        k.customizable = goster;
        return k;
    };
    // Hidden columns that the user cannot bring back.
    auto kilitli = [](const QString &alan) {
        ColumnDef k = grid::Kolon(alan, QString(), false, 1);
        k.customizable = false;
        return k;
    };
    // The order quantities of the item belong to the tab; the modal window
    // opened from the previous orders leaves them out.
    const bool siparisMiktarlari = d->gomulu && b.temsilci();
    kolonlar << turaGore(QStringLiteral("ILKFIYAT"), QStringLiteral("İlk Fiyat"), b.fiyatDegistirebilir())
             << turaGore(QStringLiteral("ELDEKI"), QStringLiteral("Eldeki"), b.temsilci())
             << turaGore(QStringLiteral("ALINANSIPARIS"), QString(), siparisMiktarlari)
             << turaGore(QStringLiteral("VERILENSIPARIS"), QString(), siparisMiktarlari)
             << kilitli(QStringLiteral("STOKHAR_NO")) << kilitli(QStringLiteral("IDNO"));

    grid::Grid *g = d->grid;
    g->setColumns(kolonlar);
    g->setImages(DurumResimleri());
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    g->setSelectedRowStyle(grid::look::selectedRow, grid::look::selectedText);
    // Attached last, after the columns and images are set.
    g->setTable(&bakiyesepet);
}

void Tbakiyesiparisler::menuyuKur()
{
    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("PopupMenu1"));
    B1 = d->menu->addAction(QStringLiteral("Bakiyeyi Sil"));
    B1->setObjectName(QStringLiteral("B1"));
    d->menu->addSeparator();
    B2 = d->menu->addAction(QStringLiteral("Bakiye Değiştir"));
    B2->setObjectName(QStringLiteral("B2"));
    d->menu->addSeparator();
    F1 = d->menu->addAction(QStringLiteral("Fiyat Değiştir"));
    F1->setObjectName(QStringLiteral("F1"));
    // The other two actions are always offered; price change appears only when the context allows
    // it.
    F1->setVisible(d->baglam.fiyatDegistirebilir());
    connect(B1, &QAction::triggered, this, &Tbakiyesiparisler::B1Click);
    connect(B2, &QAction::triggered, this, &Tbakiyesiparisler::B2Click);
    connect(F1, &QAction::triggered, this, &Tbakiyesiparisler::F1Click);

    QTableView *view = d->grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as QTableView, the position comes relative to the viewport, so it is
    // mapped through the viewport to global coordinates.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { d->menu->popup(view->viewport()->mapToGlobal(pos)); });
}

// -------------------------------------------------------------------- load

void Tbakiyesiparisler::BakiyeAlalim(std::function<void()> sonra)
{
    // Queued even during a running load; that load has already taken its list, so this
    // continuation runs after the follow-up load that tekrar asks for.
    if (sonra)
        d->bekleyenler.push_back(std::move(sonra));
    if (d->yukleniyor) {
        d->tekrar = true;
        return;
    }
    yuklemeyiBaslat();
}

void Tbakiyesiparisler::yuklemeyiBaslat()
{
    d->yukleniyor = true;
    d->tekrar = false;
    // Moves the queue into shared storage that the completion lambda keeps alive; clear puts the
    // moved-from member into a known empty state for new requests.
    auto sonralar = std::make_shared<std::vector<std::function<void()>>>(std::move(d->bekleyenler));
    d->bekleyenler.clear();
    // Position and STOKHAR_NO are taken before the grid is detached. The number stays -1 when the
    // table is inactive, lacks the column, or no row is focused.
    d->odakSatir = d->grid->focusedTableRow();
    d->odakStokHarNo = -1;
    const int harNo = bakiyesepet.active() ? bakiyesepet.indexOf(QStringLiteral("STOKHAR_NO")) : -1;
    if (harNo >= 0 && d->odakSatir >= 0 && d->odakSatir < bakiyesepet.recordCount())
        d->odakStokHarNo = bakiyesepet.value(d->odakSatir, harNo).toLongLong();
    // Disabled and detached until BakiyeYuklemeBitti; while the grid is disabled, eventFilter
    // skips width fitting.
    d->grid->setEnabled(false);
    d->grid->beginUpdate();
    d->grid->setTable(nullptr);

    // A dealer may have thousands of open lines: the worker fills a table of
    // its own, which replaces the shown one only on the UI thread.
    std::shared_ptr<Connection> baglanti = d->baglam.bagc->clone();
    const qint32 carino = d->baglam.sbilgi->CARINO();
    auto yeni = std::make_shared<Table>();
    // Becomes true only when every step of the worker has returned; when it stays false,
    // BakiyeYuklemeBitti keeps the old rows and drops the continuations.
    auto tamam = std::make_shared<bool>(false);
    ArkadaCalistir([baglanti, carino, yeni, tamam] {
        // A plain open: a server that cannot be reached is an error of this
        // load, shown by the general error handler, not a retry series.
        baglanti->open();
        {
            TServerMethods1Client istemci(baglanti.get());
            // When no reader comes back, yeni stays an empty Table and still replaces the shown
            // one.
            if (TableReader *okuyucu = istemci.BakiyelerVer2(carino)) {
                LoadFromReader(*okuyucu, *yeni);
                SayiFormatla(*yeni);
            }
        }
        baglanti->close();
        *tamam = true;
    })->Await(this, [this, yeni, tamam, sonralar] { BakiyeYuklemeBitti(yeni, *tamam, *sonralar); });
}

void Tbakiyesiparisler::BakiyeYuklemeBitti(const std::shared_ptr<Table> &yeni, bool tamam,
                                           const std::vector<std::function<void()>> &sonralar)
{
    if (tamam) {
        // Replaced only on success; after a failure the previous rows are attached again below.
        bakiyesepet = std::move(*yeni);
        // VAT as the lines carry it: a line at 10 % is not taxed at 20.
        ozet->toplamlariYaz(SiparisToplamHesapla(bakiyesepet));
    }
    // Cleared before focus is restored and the continuations run, because odaktakiSatir returns -1
    // while loading.
    d->yukleniyor = false;
    d->grid->setEnabled(true);
    d->grid->setTable(&bakiyesepet);
    d->grid->endUpdate();
    odagiGeriGetir();
    KolonGenislikAyarla();
    Q_EMIT yuklemeBitti();

    // A message box of a continuation runs an event loop, in which the
    // window may be closed.
    const QPointer<Tbakiyesiparisler> ben(this);
    if (tamam) {
        // Runs in the order the continuations were queued, and stops as soon as one of them has
        // destroyed the window.
        for (const std::function<void()> &sonra : sonralar) {
            sonra();
            if (!ben)
                return;
        }
    }
    // A continuation may already have started a load through BakiyeAlalim; checking yukleniyor
    // keeps a second load from running at the same time.
    if (d->tekrar && !d->yukleniyor)
        yuklemeyiBaslat();
}

void Tbakiyesiparisler::odagiGeriGetir()
{
    // Nothing to restore when no row was focused or the new list is empty.
    if (d->odakSatir < 0 || !bakiyesepet.active() || bakiyesepet.recordCount() == 0)
        return;
    // The same line if it is still open, else the one that took its place.
    qsizetype satir = qMin(d->odakSatir, bakiyesepet.recordCount() - 1);
    const int harNo = bakiyesepet.indexOf(QStringLiteral("STOKHAR_NO"));
    for (qsizetype i = 0; harNo >= 0 && i < bakiyesepet.recordCount(); ++i) {
        if (bakiyesepet.value(i, harNo).toLongLong() == d->odakStokHarNo) {
            satir = i;
            break;
        }
    }
    d->grid->focusTableRow(satir);
}

// ------------------------------------------------------------ order footer

void Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged(qsizetype satir)
{
    // Ignored during a load, since the table is then detached from the grid and about to be
    // replaced.
    if (d->yukleniyor || !bakiyesepet.active() || satir < 0 || satir >= bakiyesepet.recordCount())
        return;
    const int idnoKolonu = bakiyesepet.indexOf(QStringLiteral("IDNO"));
    if (idnoKolonu < 0)
        return;
    const qint32 idno = bakiyesepet.value(satir, idnoKolonu).toInt();

    // Each focus change has its own connection and request, so several footers may be in flight at
    // once.
    std::shared_ptr<Connection> baglanti = d->baglam.bagc->clone();
    auto dip = std::make_shared<TSiparisDipAyrinti>();
    auto tamam = std::make_shared<bool>(false);
    ArkadaCalistir([baglanti, idno, dip, tamam] {
        baglanti->open();
        {
            TServerMethods1Client istemci(baglanti.get());
            // The server wants 0 for the customer here.
            if (const TSiparisDipAyrinti *gelen = istemci.SiparisAytintisiDip(0, idno))
                dip->Kopyala(*gelen);
        }
        baglanti->close();
        *tamam = true;
    })->Await(this, [this, idno, dip, tamam] {
        // Keys move the focus faster than footers arrive: only the footer of
        // the order now focused may reach the labels.
        const qsizetype simdiki = odaktakiSatir();
        const int kolon = bakiyesepet.indexOf(QStringLiteral("IDNO"));
        // A failed fetch is dropped the same way, which leaves the previous footer in the labels.
        if (!*tamam || simdiki < 0 || kolon < 0 || bakiyesepet.value(simdiki, kolon).toInt() != idno)
            return;
        d->asagi.Kopyala(*dip);
        ozet->bilgileriYaz(d->asagi, false);
        Q_EMIT dipYazildi();
    });
}

// ----------------------------------------------------------------- widths

bool Tbakiyesiparisler::eventFilter(QObject *watched, QEvent *event)
{
    // Only while enabled, that is, not during a load with the table detached.
    if (watched == d->grid && event->type() == QEvent::Resize && d->grid->isEnabled())
        KolonGenislikAyarla();
    return QDialog::eventFilter(watched, event);
}

void Tbakiyesiparisler::KolonGenislikAyarla()
{
    // With no screen the width is 0, which chooses best fit.
    const QScreen *ekran = screen();
    KolonGenislikAyarla(ekran ? ekran->geometry().width() : 0);
}

void Tbakiyesiparisler::KolonGenislikAyarla(int ekranGenisligi)
{
    // At exactly 1152 the columns are best fitted; at 1280 they take weighted widths.
    if (ekranGenisligi > genisEkranSiniri)
        d->grid->applyWeightedWidths();
    else
        d->grid->bestFit();
}

// ------------------------------------------------------------------ place

void Tbakiyesiparisler::Goster()
{
    SahibininEkraninaYerlestir(this, 50, 100, 150);
}

void Tbakiyesiparisler::reject()
{
    // In the embedded form both Escape and Button1Click do nothing.
    if (!d->gomulu)
        QDialog::reject();
}

void Tbakiyesiparisler::Button1Click()
{
    reject();
}

void Tbakiyesiparisler::Button2Click()
{
    d->grid->exportToExcel();
}

// ---------------------------------------------------------------- changes

qsizetype Tbakiyesiparisler::odaktakiSatir()
{
    // During a load the table is about to be replaced, so no row counts as focused.
    if (d->yukleniyor || !bakiyesepet.active())
        return -1;
    const qsizetype satir = d->grid->focusedTableRow();
    if (satir < 0 || satir >= bakiyesepet.recordCount())
        return -1;
    // Puts the cursor on this row so that the fieldByName reads in the change handlers see it.
    bakiyesepet.setRecNo(satir);
    return satir;
}

// Runs on the UI thread and blocks it until the call returns; exceptions from open or from the
// call reach the handler's catch.
qint32 Tbakiyesiparisler::sunucuyaGonder(const std::function<qint32(TServerMethods1Client &)> &cagri) const
{
    const std::unique_ptr<Connection> baglanti = d->baglam.bagc->clone();
    baglanti->open();
    qint32 cevap = 0;
    {
        // Scoped so the client is destroyed before the connection is closed.
        TServerMethods1Client istemci(baglanti.get());
        cevap = cagri(istemci);
    }
    baglanti->close();
    return cevap;
}

void Tbakiyesiparisler::degisiklikSonrasi(qint32 cevap, const QString &basarili, const QString &reddedildi)
{
    // What the server holds now is shown before anything is said about it;
    // a change the server did not take is not reported as made.
    BakiyeAlalim([this, cevap, basarili, reddedildi] {
        // Only 1 counts as accepted; any other answer gives the warning.
        if (cevap == 1)
            bilgiVer(basarili, mtBilgi, this);
        else
            bilgiVer(reddedildi, mtUyari, this);
    });
}

void Tbakiyesiparisler::B1Click()
{
    if (odaktakiSatir() < 0)
        return;
    try {
        // The line is read before the question, whose message box runs an event loop.
        const BakiyeSatiri b = BakiyeSatiri::oku(bakiyesepet);
        if (!evet(silSorusu, mbNo, this))
            return;
        // The server's answer is not checked, and deletion shows no message; it only reloads.
        sunucuyaGonder([&](TServerMethods1Client &istemci) {
            return istemci.BakiyeDuzenle(GirisKopyasi(*d->baglam.sbilgi), b.stokno, b.sirano, b.stokharNo,
                                         b.miktar, b.kalan, b.barkod);
        });
        BakiyeAlalim();
    } catch (...) {
        // Any failure, including one from the connection, goes to the general error handler, and
        // no reload follows.
        GenelHataGoster(std::current_exception());
    }
}

void Tbakiyesiparisler::B2Click()
{
    if (odaktakiSatir() < 0)
        return;
    try {
        auto alan = [this](const char *ad) { return bakiyesepet.fieldByName(QLatin1String(ad)); };
        const BakiyeSatiri b = BakiyeSatiri::oku(bakiyesepet);
        const QString aciklama = alan("ACIKLAMA").asString();
        const QString finishkod = alan("FINISHKOD").asString();
        const QString marka = alan("MARKA").asString();
        const QString model = alan("MODEL").asString();
        const double teslimEdilen = alan("TESLIMEDILEN").asFloat();
        const double eldeki = alan("ELDEKI").asFloat();
        // Unlike deletion, this question starts with Yes focused.
        if (!evet(degistirSorusu, mbYes, this))
            return;

        // exec runs an event loop in which either window may be destroyed; a QPointer becomes null
        // when that happens.
        const QPointer<Tbakiyesiparisler> ben(this);
        const QPointer<Tbakiyedegistir> pencere = new Tbakiyedegistir(this);
        pencere->barkod->setText(b.barkod);
        pencere->adi->setText(aciklama);
        pencere->finishkod->setText(finishkod);
        pencere->marka->setText(marka);
        pencere->model->setText(model);
        pencere->alinansiparis->setText(BakiyeSayisi(b.miktar));
        pencere->teslimedilen->setText(BakiyeSayisi(teslimEdilen));
        pencere->elimizde->setText(BakiyeSayisi(eldeki));
        pencere->eskibakiye->setText(BakiyeSayisi(b.kalan));
        // Customer type 0 does not see the stock at hand.
        pencere->elimizdeGoster(d->baglam.sbilgi->MusteriTipi() != 0);
        // The new balance is read only when the dialog was accepted and both windows are still
        // alive, and it is read before the delete.
        const bool tamam = pencere->exec() == QDialog::Accepted && pencere && ben;
        const int yeni = tamam ? pencere->yeniBakiye() : 0;
        // When the dialog is already gone, data() is null and the delete does nothing.
        delete pencere.data();
        if (!tamam)
            return;

        const qint32 cevap = sunucuyaGonder([&](TServerMethods1Client &istemci) {
            return istemci.BakiyeDegistir(GirisKopyasi(*d->baglam.sbilgi), b.stokno, b.sirano, b.stokharNo,
                                          yeni, yeni, b.barkod);
        });
        degisiklikSonrasi(cevap, QStringLiteral("Bakiye Değiştirildi !"),
                          QStringLiteral("Bakiye değiştirilemedi: sunucu değişikliği kabul etmedi."));
    } catch (...) {
        GenelHataGoster(std::current_exception());
    }
}

void Tbakiyesiparisler::F1Click()
{
    if (odaktakiSatir() < 0)
        return;
    try {
        auto alan = [this](const char *ad) { return bakiyesepet.fieldByName(QLatin1String(ad)); };
        const BakiyeSatiri b = BakiyeSatiri::oku(bakiyesepet);
        const double ind1 = alan("INDIRIMORANI1").asFloat();
        const double birimFiyat = alan("BIRIMFIYAT").asFloat();
        // Only the price and the first discount can be edited and come back; the other discounts
        // and VAT go in through satirOranlari.
        const std::array<double, 3> digerOranlar = {alan("INDIRIMORANI2").asFloat(),
                                                    alan("INDIRIMORANI3").asFloat(),
                                                    alan("INDIRIMORANI4").asFloat()};
        const double kdv = alan("KDV").asFloat();

        const QPointer<Tbakiyesiparisler> ben(this);
        const QPointer<Tfiyatdegistir> pencere = new Tfiyatdegistir(this);
        pencere->_fiyat->setValue(birimFiyat);
        pencere->_iskonto->setValue(ind1);
        pencere->satirOranlari(digerOranlar, kdv);
        const bool tamam = pencere->exec() == QDialog::Accepted && pencere && ben;
        const double fiyat = tamam ? pencere->fiyat() : 0;
        const double ind = tamam ? pencere->iskonto() : 0;
        delete pencere.data();
        if (!tamam)
            return;

        const qint32 cevap = sunucuyaGonder([&](TServerMethods1Client &istemci) {
            return istemci.BakiyeFiyatDegistir(GirisKopyasi(*d->baglam.sbilgi), 0, b.sirano, b.stokharNo,
                                               b.miktar, b.miktar, b.barkod, fiyat, ind);
        });
        degisiklikSonrasi(cevap, QStringLiteral("Fiyat Değiştirildi !"),
                          QStringLiteral("Fiyat değiştirilemedi: sunucu değişikliği kabul etmedi."));
    } catch (...) {
        GenelHataGoster(std::current_exception());
    }
}

// ------------------------------------------------------------ the two forms

Tbakiyesiparisler *BakiyelerGom(const SayfaBaglami &baglam, QWidget *sekme)
{
    // When the tab has no layout, a vertical one with zero margins is made, so the window fills
    // the page.
    auto *pencere = new Tbakiyesiparisler(baglam, true, sekme);
    QLayout *yerlesim = sekme->layout();
    if (!yerlesim) {
        auto *dikey = new QVBoxLayout(sekme);
        dikey->setContentsMargins(0, 0, 0, 0);
        yerlesim = dikey;
    }
    yerlesim->addWidget(pencere);
    // The load starts before showing, so the grid is first shown disabled and empty until the rows
    // arrive.
    pencere->BakiyeAlalim();
    pencere->show();
    return pencere;
}

void BakiyeleriGoster(const SayfaBaglami &baglam, QWidget *owner)
{
    // A QPointer because the window may be destroyed during exec's event loop; deleting a null
    // pointer does nothing.
    const QPointer<Tbakiyesiparisler> pencere = new Tbakiyesiparisler(baglam, false, owner);
    pencere->BakiyeAlalim();
    pencere->Goster();
    pencere->exec();
    delete pencere.data();
}

} // namespace zelvora
