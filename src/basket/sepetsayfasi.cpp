/*
 * Shows the customer's basket in a grid and drives everything done to it: loading it from the
 * server off the UI thread, marking lines, deleting lines, exporting, and sending the marked lines
 * as an order. A load detaches the table from the grid and fetches on a worker. Back on the UI
 * thread it writes the packet only if no other write happened meanwhile, then reattaches the
 * table, recomputes the totals and fits the columns. The totals live in hidden labels that
 * SepetToplamHesapla keeps current and the order confirmation reads. Marks change in the local
 * table first and are then stored line by line on the server; deletions and orders go to the
 * server and then reload the basket synchronously through SepetYukle.
 */
#include "basket/sepetsayfasi.h"

#include "basket/onaysip.h"
#include "basket/satirkolonlari.h"
#include "basket/sepettablosu.h"
#include "basket/sepettoplam.h"
#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/tablehelpers.h"
#include "table/formatfloat.h"
#include "table/table.h"
#include "ui/ekranyardimcilari.h"
#include "ui/mesajgoster.h"
#include "ui/resimler.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace zelvora {

namespace {

const QString sayfaBasligi = QStringLiteral("Sepet");
// Money format for every total label: a thousands separator and always two decimals, so 1234.5 is
// written with its group separator and ends in .50.
const QString paraBicimi = QStringLiteral("#,###,##0.00");
// Deitir1Click recognises the mark column by this caption, so the column's caption and this text
// must stay equal or a click on the checkbox asks for the line dialog instead.
const QString secBasligi = QStringLiteral("Seç");

// Below or at this screen width the columns fit their contents instead of
// sharing the width by weight.
constexpr int genisEkranSiniri = 1152;

// True only when the user answers Yes; No is passed as the default button, and any other answer,
// closing the box included, counts as no.
bool soru(const QString &metin, QWidget *owner)
{
    return MesajGoster(metin, mtSoru, (1 << mbYes) | (1 << mbNo), mbNo, 0, owner) == mrYes;
}

} // namespace

// The context is held by reference, so it must outlive the page, and sepet() dereferences its
// basket table without a check.
struct TSepetSayfasi::Private
{
    Private(SayfaBaglami &b, QLineEdit *a, QWidget *g) : baglam(b), araedit(a), gifsepet(g) {}

    SayfaBaglami &baglam;
    QLineEdit *araedit = nullptr;
    QWidget *gifsepet = nullptr;
    grid::Grid *grid = nullptr;
    QMenu *menu = nullptr;
    // Set at the start of ssepetShow and cleared only in SepetYukleBitti; while it is set,
    // ssepetShow returns at once.
    bool yukleniyor = false;

    Table &sepet() const { return *baglam.sepet; }
};

// Build order matters: the columns need the grid, and secimSeridi and toplamKutusu create the
// buttons and labels that the handlers and SepetToplamHesapla write to, so nothing may call those
// before construction ends.
TSepetSayfasi::TSepetSayfasi(SayfaBaglami &baglam, QLineEdit *araedit, QWidget *gifsepet, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(baglam, araedit, gifsepet))
{
    setObjectName(QStringLiteral("sepetsayfasi"));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);

    d->grid = new grid::Grid(this);
    d->grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    dikey->addWidget(d->grid, 1);
    kolonlariKur();
    dikey->addWidget(secimSeridi());
    dikey->addWidget(toplamKutusu());

    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *Deitir1 = d->menu->addAction(QStringLiteral("Satır Değiştir"));
    Deitir1->setObjectName(QStringLiteral("Deitir1"));
    d->menu->addSeparator();
    QAction *SatrSil1 = d->menu->addAction(QStringLiteral("Satır Sil"));
    SatrSil1->setObjectName(QStringLiteral("SatrSil1"));
    d->menu->addSeparator();
    QAction *HepsiniSil1 = d->menu->addAction(QStringLiteral("Hepsini Sil"));
    HepsiniSil1->setObjectName(QStringLiteral("HepsiniSil1"));
    connect(Deitir1, &QAction::triggered, this, &TSepetSayfasi::Deitir1Click);
    connect(SatrSil1, &QAction::triggered, this, &TSepetSayfasi::SatrSil1Click);
    connect(HepsiniSil1, &QAction::triggered, this, &TSepetSayfasi::HepsiniSil1Click);

    QTableView *view = d->grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from the viewport's coordinates to the screen's.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { d->menu->popup(view->viewport()->mapToGlobal(pos)); });
    // A double click acts like "Satır Değiştir": on the Seç cell it toggles the mark, elsewhere it
    // asks for the line dialog.
    connect(d->grid, &grid::Grid::rowDoubleClicked, this,
            [this](qsizetype) { cxGridDBTableView1DblClick(); });

    // The busy indicator is shown only while a load runs; ssepetShow shows it and SepetYukleBitti
    // hides it again.
    if (d->gifsepet)
        d->gifsepet->setVisible(false);
}

TSepetSayfasi::~TSepetSayfasi() = default;

grid::Grid *TSepetSayfasi::cxGridDBTableView1() const
{
    return d->grid;
}

QMenu *TSepetSayfasi::popupMenu() const
{
    return d->menu;
}

bool TSepetSayfasi::yukleniyor() const
{
    return d->yukleniyor;
}

// ------------------------------------------------------------------ layout

void TSepetSayfasi::kolonlariKur()
{
    using grid::ColumnDef;
    using grid::Presentation;

    // gizli passes false as the visibility argument, so those fields exist as grid columns but
    // start hidden.
    const auto kolon = grid::Kolon;
    auto gizli = [&](const QString &alan, const QString &baslik = QString(), int agirlik = 1) {
        return kolon(alan, baslik, false, agirlik);
    };

    // The mark column shows SEC as a checkbox that stores 1 when ticked and 0 otherwise, the same
    // values Deitir1Click and HepsiniIsaretle write and the totals count; users cannot hide it.
    ColumnDef sec = kolon(QStringLiteral("SEC"), secBasligi, true, 1);
    sec.presentation = Presentation::CheckBox;
    sec.alignment = Qt::AlignCenter;
    sec.checkedValue = 1;
    sec.uncheckedValue = 0;
    sec.customizable = false;

    // Footers: the date column counts the lines, while quantity and net amount are summed.
    ColumnDef tarih = kolon(QStringLiteral("VERILISTARIHI"), QStringLiteral("Sipariş Tarihi"), true, 1);
    tarih.footer = grid::Summary::Count;
    ColumnDef miktar = kolon(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), true, 1);
    miktar.footer = grid::Summary::Sum;
    ColumnDef netTutar = kolon(QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), true, 1);
    netTutar.footer = grid::Summary::Sum;
    ColumnDef indirim = kolon(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İndirim Oran"), true, 2);
    indirim.alignment = Qt::AlignCenter;

    // The stock left is for representatives; a dealer cannot bring it back.
    ColumnDef kalan = kolon(QStringLiteral("KALAN"), QStringLiteral("Kalan"), d->baglam.temsilci(), 1);
    kalan.customizable = d->baglam.temsilci();

    ColumnDef durum = grid::DurumKolonu();
    // A hidden status column is also taken out of customization, so the user cannot turn it back
    // on.
    if (d->baglam.durumGizli()) {
        durum.visible = false;
        durum.customizable = false;
    }

    QList<ColumnDef> kolonlar = {
        sec,
        tarih,
        kolon(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), true, 2),
        kolon(QStringLiteral("FINISHKOD"), QStringLiteral("FinishKod"), true, 2),
        kolon(QStringLiteral("OEMNO"), QStringLiteral("OEMNo"), true, 2),
        kolon(QStringLiteral("STOKADI"), QStringLiteral("Stok Açıklama"), true, 3),
        miktar,
        kolon(QStringLiteral("BIRIMFIYAT"), QStringLiteral("Birim Fiyat"), true, 1),
        kolon(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), true, 1),
        indirim,
        kolon(QStringLiteral("NETBIRIMFIYAT"), QStringLiteral("Net Fiyat"), true, 1),
        kolon(QStringLiteral("KDV"), QString(), true, 1),
        kolon(QStringLiteral("VERGITUTARI"), QStringLiteral("Vergi Tutarı"), true, 1),
        netTutar,
        kolon(QStringLiteral("VEREN"), QStringLiteral("Veren"), true, 1),
        kalan,
        durum,
        gizli(QStringLiteral("SIPARISNO"), QStringLiteral("Sipariş No"), 0),
        gizli(QStringLiteral("TARIH"), QStringLiteral("Tarih")),
        gizli(QStringLiteral("INDIRIMORANI4"), QString(), 0),
    };
    kolonlar += SatirEkKolonlari();

    grid::Grid *g = d->grid;
    g->setColumns(kolonlar);
    g->setImages(DurumResimleri());
    g->setHeaderHeight(40);
    g->setRowHeight(60);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    g->setSelectedRowStyle(grid::look::selectedRow, grid::look::selectedText);
    // The table is attached only after the columns, images and styles are set.
    g->setTable(d->baglam.sepet);
}

// One strip under the grid holds every button and the account warning, so
// that the grid keeps the rest of the page's height: on a 800-pixel screen a
// second row for "Gönder" and "Excel Kaydet" cost the grid more than a line.
QWidget *TSepetSayfasi::secimSeridi()
{
    auto *panelsec = new QWidget(this);
    panelsec->setObjectName(QStringLiteral("panelsec"));
    panelsec->setFixedHeight(44);
    auto *satir = new QHBoxLayout(panelsec);
    satir->setContentsMargins(8, 4, 8, 4);
    satir->setSpacing(8);

    Button4 = new QPushButton(QStringLiteral("Hepsini Seç"), panelsec);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("Seçimleri Kaldır"), panelsec);
    Button5->setObjectName(QStringLiteral("Button5"));
    for (QPushButton *dugme : {Button4, Button5}) {
        dugme->setMinimumWidth(150);
        satir->addWidget(dugme);
    }
    connect(Button4, &QPushButton::clicked, this, &TSepetSayfasi::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TSepetSayfasi::Button5Click);

    lbluyarbakiye = new QLabel(panelsec);
    lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    lbluyarbakiye->setTextFormat(Qt::PlainText);
    lbluyarbakiye->setFont(tahoma(16, true));
    lbluyarbakiye->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A minimum width of 1 together with the stretch factor lets a long warning shrink instead of
    // pushing the order buttons out of the fixed-height strip.
    lbluyarbakiye->setMinimumWidth(1);
    QPalette kirmizi = lbluyarbakiye->palette();
    kirmizi.setColor(QPalette::WindowText, QColor(220, 0, 0));
    lbluyarbakiye->setPalette(kirmizi);
    satir->addSpacing(12);
    satir->addWidget(lbluyarbakiye, 1);

    Button1 = new QPushButton(GonderResmi(), QStringLiteral("Gönder"), panelsec);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(ExcelResmi(), QStringLiteral("Excel Kaydet"), panelsec);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *dugme : {Button1, Button2}) {
        dugme->setMinimumSize(170, 34);
        dugme->setIconSize(QSize(22, 22));
        satir->addWidget(dugme);
    }
    QFont kalin = Button1->font();
    kalin.setBold(true);
    Button1->setFont(kalin);
    connect(Button1, &QPushButton::clicked, this, &TSepetSayfasi::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSepetSayfasi::Button2Click);
    return panelsec;
}

// The totals are kept current for the order confirmation, which takes its
// amount from them, but the box is not shown.
QGroupBox *TSepetSayfasi::toplamKutusu()
{
    mesajKutusu = new QGroupBox(QStringLiteral("Mesaj"), this);
    mesajKutusu->setObjectName(QStringLiteral("mesajkutusu"));
    auto *izgara = new QGridLayout(mesajKutusu);
    const QString basliklar[] = {QStringLiteral("Toplam:"), QStringLiteral("İndirim Toplam:"),
                                 QStringLiteral("Ara Toplam:"), QStringLiteral("Vergi:"),
                                 QStringLiteral("Genel Toplam:")};
    // Values pair with captions by position, so "Toplam:" gets aratoplaml and "Ara Toplam:" gets
    // nettutarl; SepetToplamHesapla writes by label, so both arrays must keep the same order.
    QLabel **etiketler[] = {&aratoplaml, &indiriml, &nettutarl, &vergil, &geneltoplaml};
    const char *adlar[] = {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"};
    // Five entries in each of the three arrays.
    for (int i = 0; i < 5; ++i) {
        izgara->addWidget(new QLabel(basliklar[i], mesajKutusu), i, 0);
        auto *deger = new QLabel(mesajKutusu);
        deger->setObjectName(QLatin1String(adlar[i]));
        deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        izgara->addWidget(deger, i, 1);
        *etiketler[i] = deger;
    }
    mesajKutusu->setVisible(false);
    return mesajKutusu;
}

void TSepetSayfasi::basligiYaz(const QString &baslik)
{
    // The tab title is set through the page context, which owns the tabs.
    d->baglam.sekmeBasligiYaz(this, baslik);
}

// ---------------------------------------------------------------- page load

void TSepetSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown as the page comes to the front, not when the window is restored.
    if (!event->spontaneous())
        ssepetShow();
}

void TSepetSayfasi::ssepetShow()
{
    // The load in flight brings the server's basket; a second one would
    // only race it.
    if (d->yukleniyor)
        return;
    // Set before anything else, so a show event arriving during the steps below starts no second
    // load.
    d->yukleniyor = true;
    lbluyarbakiye->clear();
    if (d->gifsepet)
        d->gifsepet->setVisible(true);
    // Disabling and detaching keep the grid from reading the table while it is rewritten;
    // resizeEvent also skips width fitting while the grid is disabled.
    d->grid->setEnabled(false);
    d->grid->beginUpdate();
    d->grid->setTable(nullptr);

    // The warning runs on its own worker in parallel and does not hold up the basket.
    CariBakiyeUyariBak();

    // The worker only fetches: the table is written here on the UI thread,
    // where everything else that reads it runs.
    auto baglanti = std::shared_ptr<Connection>(d->baglam.bagc->clone());
    // The worker gets its own connection from clone() and the object that GirisKopyasi returns;
    // shared pointers keep both alive for the worker and the completion lambda.
    auto bilgi = std::shared_ptr<TSonucBilgisi>(GirisKopyasi(*d->baglam.sbilgi));
    auto paket = std::make_shared<std::optional<DataPacket>>();
    // SepetPaketiYaz raises the counter on every write. A load started at 5 whose fetch returns
    // after a line deletion has already reloaded the basket (counter 6) therefore drops its
    // packet.
    const quint64 sayac = SepetYazimSayaci();
    ArkadaCalistir([baglanti, bilgi, paket] {
        *paket = SepetPaketiAl(*baglanti, *bilgi);
    })->Await(this, [this, paket, sayac] {
        // A load that another one overtook (a line added meanwhile, say)
        // would bring back an older basket.
        if (*paket && SepetYazimSayaci() == sayac)
            SepetPaketiYaz(d->sepet(), **paket);
        // Runs whether the fetch gave a packet, failed or was dropped, so the grid is always
        // re-enabled and the flag always cleared.
        SepetYukleBitti();
    });
}

void TSepetSayfasi::SepetYukleBitti()
{
    Table &sepet = d->sepet();
    // With 12 lines the tab reads "12=Sepet"; a closed table leaves the title as it was.
    if (sepet.active())
        basligiYaz(QString::number(sepet.recordCount()) + QLatin1Char('=') + sayfaBasligi);
    SepetToplamHesapla();
    d->grid->setEnabled(true);
    // Reattached only after the totals are computed, because computing them moves the table's
    // cursor to its end.
    d->grid->setTable(&sepet);
    d->grid->endUpdate();
    if (d->gifsepet)
        d->gifsepet->setVisible(false);
    // Cleared before the widths are fitted, so the page counts as loaded once the grid is back.
    d->yukleniyor = false;
    KolonGenislikAyarla();
    Q_EMIT yuklemeBitti();
}

void TSepetSayfasi::CariBakiyeUyariBak()
{
    auto baglanti = std::shared_ptr<Connection>(d->baglam.bagc->clone());
    const qint32 carino = d->baglam.sbilgi->CARINO();
    struct Sonuc
    {
        bool baglandi = false;
        QString metin;
    };
    auto sonuc = std::make_shared<Sonuc>();
    ArkadaCalistir([baglanti, carino, sonuc] {
        // If no connection opens, baglandi stays false and the label keeps the empty text
        // ssepetShow gave it.
        if (!BaglantiAc(*baglanti, 0))
            return;
        sonuc->baglandi = true;
        try {
            TServerMethods1Client istemci(baglanti.get());
            // The server returns the warning text itself; an empty answer leaves the label empty.
            sonuc->metin = istemci.CariVadeGunGecmismiBul(carino);
        } catch (...) {
            // The warning is a courtesy; without it the page works the same.
            sonuc->metin.clear();
        }
        baglanti->close();
    })->Await(this, [this, sonuc] {
        if (sonuc->baglandi)
            lbluyarbakiye->setText(sonuc->metin);
        // Emitted in every case, whether or not a connection was made.
        Q_EMIT uyariBitti();
    });
}

// ------------------------------------------------------------------ totals

void TSepetSayfasi::SepetToplamHesapla()
{
    // Counts only the lines whose SEC is 1.
    const SepetToplamlari t = zelvora::SepetToplamHesapla(d->sepet());
    aratoplaml->setText(FormatFloat(paraBicimi, t.toplam));
    indiriml->setText(FormatFloat(paraBicimi, t.indirim));
    vergil->setText(FormatFloat(paraBicimi, t.vergi));
    // nettutarl carries the amount minus the discount, and geneltoplaml the final figure that
    // Button1Click passes to the confirmation.
    nettutarl->setText(FormatFloat(paraBicimi, t.araToplam));
    geneltoplaml->setText(FormatFloat(paraBicimi, t.genelToplam));
}

// ----------------------------------------------------------------- widths

void TSepetSayfasi::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Skipped during a load, while the grid is disabled; SepetYukleBitti fits the widths itself
    // when the load ends.
    if (d->grid->isEnabled())
        KolonGenislikAyarla();
}

void TSepetSayfasi::KolonGenislikAyarla()
{
    const QScreen *ekran = screen();
    // With no screen the width is 0, which gives best fit.
    KolonGenislikAyarla(ekran ? ekran->geometry().width() : 0);
}

void TSepetSayfasi::KolonGenislikAyarla(int ekranGenisligi)
{
    // A 1366-pixel screen gets weighted widths; a 1152- or 1024-pixel one gets best fit, since the
    // limit itself counts as narrow.
    if (ekranGenisligi > genisEkranSiniri)
        d->grid->applyWeightedWidths();
    else
        d->grid->bestFit();
}

// ------------------------------------------------------------- line actions

qint32 TSepetSayfasi::odaktakiSatir()
{
    Table &sepet = d->sepet();
    const qsizetype satir = d->grid->focusedTableRow();
    // Returns -1 when the table is closed, no row is focused, or the focused row lies past the end
    // of the table.
    if (!sepet.active() || satir < 0 || satir >= sepet.recordCount())
        return -1;
    // The grid maps its rows to table rows, so the line is at hand.
    sepet.setRecNo(satir);
    // The cursor stays on that row, and Deitir1Click and SatrSil1Click read their fields from it.
    return sepet.fieldByName(QStringLiteral("SIRANO")).asInteger();
}

void TSepetSayfasi::cxGridDBTableView1DblClick()
{
    Deitir1Click();
}

void TSepetSayfasi::Deitir1Click()
{
    const qint32 sirano = odaktakiSatir();
    if (sirano < 0)
        return;
    // Only the focused cell's column decides: the Seç column toggles the mark, and any other
    // column hands the line to the main window.
    const int kolon = d->grid->view()->currentIndex().column();
    const QList<grid::ColumnDef> &kolonlar = d->grid->columns();
    const bool secHucresi =
        kolon >= 0 && kolon < kolonlar.size() && kolonlar.at(kolon).shownCaption() == secBasligi;
    if (!secHucresi) {
        Q_EMIT satirDegistirIstendi(sirano);
        return;
    }
    Table &sepet = d->sepet();
    Field sec = sepet.fieldByName(QStringLiteral("SEC"));
    // 0 becomes 1, and any other value becomes 0.
    const qint32 yeni = sec.asInteger() == 0 ? 1 : 0;
    // The local table is written first, so the checkbox and the totals change at once; then the
    // mark is stored on the server.
    sepet.edit();
    sec.setValue(yeni);
    sepet.post();
    SecimGuncelle(sirano, yeni);
    SepetToplamHesapla();
}

void TSepetSayfasi::SatrSil1Click()
{
    const qint32 sirano = odaktakiSatir();
    if (sirano < 0)
        return;
    Table &sepet = d->sepet();
    // Barcode and stock name joined by a dash, read while the cursor is still on the row; it goes
    // to the server together with the line number.
    const QString aciklama = sepet.fieldByName(QStringLiteral("BARKOD")).asString() + QLatin1Char('-') +
                             sepet.fieldByName(QStringLiteral("STOKADI")).asString();
    if (!soru(QStringLiteral("Satırı silmek istiyor musunuz "), this))
        return;
    const std::unique_ptr<Connection> baglanti = AcikKopya(*d->baglam.bagc, 1);
    if (!baglanti)
        return;
    {
        TServerMethods1Client istemci(baglanti.get());
        // The client lives in its own scope, so it is destroyed before the connection closes.
        istemci.SepetSatirSil(GirisKopyasi(*d->baglam.sbilgi), sirano, aciklama);
    }
    baglanti->close();
    // The synchronous reload raises the write counter, so any page load in flight discards its
    // older packet.
    SepetYukle(d->baglam);
    MesajGoster(QStringLiteral("Satır silindi !"), mtBilgi, 1 << mbOK, mbOK, 0, this);
}

void TSepetSayfasi::HepsiniSil1Click()
{
    // An empty basket asks nothing and sends nothing.
    if (!KayitVarmi(d->sepet()))
        return;
    if (!soru(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), this))
        return;
    const std::unique_ptr<Connection> baglanti = AcikKopya(*d->baglam.bagc, 1);
    if (!baglanti)
        return;
    {
        TServerMethods1Client istemci(baglanti.get());
        istemci.SepetHepsiniSil(GirisKopyasi(*d->baglam.sbilgi));
    }
    baglanti->close();
    MesajGoster(QStringLiteral("Sepet Silindi !"), mtBilgi, 1 << mbOK, mbOK, 0, this);
    SepetYukle(d->baglam);
}

// ------------------------------------------------------------------ marks

bool TSepetSayfasi::SecimGuncelle(qint32 sirano, qint32 secim)
{
    try {
        // Any std::exception, from opening or from the call, gives false; the connection is
        // released with baglanti either way.
        const std::unique_ptr<Connection> baglanti = AcikKopya(*d->baglam.bagc, 1);
        if (!baglanti)
            return false;
        {
            TServerMethods1Client istemci(baglanti.get());
            istemci.SepetSecimGuncelle(sirano, secim);
        }
        baglanti->close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TSepetSayfasi::HepsiniIsaretle(qint32 secim)
{
    Table &sepet = d->sepet();
    if (sepet.active()) {
        Field sec = sepet.findField(QStringLiteral("SEC"));
        Field sira = sepet.findField(QStringLiteral("SIRANO"));
        // The loop runs only when the table has a SEC column. Each line is stored on the server on
        // its own connection; a table without SIRANO sends 0 as the line number.
        for (sepet.first(); sec.isValid() && !sepet.eof(); sepet.next()) {
            sepet.edit();
            sec.setValue(secim);
            sepet.post();
            SecimGuncelle(sira.isValid() ? sira.asInteger() : 0, secim);
        }
    }
    // Recomputed even when the table is closed, which gives zeros.
    SepetToplamHesapla();
    // Focus goes back to the search box with its text selected, so the next typing replaces it.
    if (d->araedit && d->araedit->isEnabled()) {
        d->araedit->selectAll();
        d->araedit->setFocus();
    }
}

void TSepetSayfasi::Button4Click()
{
    HepsiniIsaretle(1);
}

void TSepetSayfasi::Button5Click()
{
    HepsiniIsaretle(0);
}

// ----------------------------------------------------------- export, order

void TSepetSayfasi::Button2Click()
{
    d->grid->exportToExcel();
}

void TSepetSayfasi::Button1Click()
{
    // At least one line must be marked.
    if (!SeciliVarmi(d->sepet())) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), mtUyari, 1 << mbOK, mbOK, 0, this);
        return;
    }
    // The confirmation receives the account warning and the grand total's label text as they
    // stand.
    const std::unique_ptr<TONAYSIP> onay = TONAYSIP::Ac(window(), *d->baglam.bagc, lbluyarbakiye->text(),
                                                        *d->baglam.sbilgi, geneltoplaml->text());
    onay->Label3->setText(lbluyarbakiye->text());
    if (onay->exec() != QDialog::Accepted)
        return;
    // The values chosen in the dialog and its note go into the order.
    if (SiparisGonder(onay->KN, onay->kt, onay->td, onay->aciklamagir->toPlainText())) {
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtBilgi, 1 << mbOK, mbOK, 0, this);
        SepetYukle(d->baglam);
    } else {
        MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), mtHata, 1 << mbOK, mbOK, 0, this);
    }
}

bool TSepetSayfasi::SiparisGonder(qint32 kargoFirma, qint32 kargoTuru, qint32 teslim, const QString &aciklama)
{
    const TSonucBilgisi &sbilgi = *d->baglam.sbilgi;
    // One key for this order: when the answer is lost on the way (the line
    // dropped, the server restarted), the order goes again under the same
    // key, and the server saves it at most once.
    const QString anahtar = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Each attempt opens a fresh connection. A ConnectionError on attempt 1 or 2 closes it and
    // tries again under the same key; on attempt 3 it is rethrown. Other exceptions pass straight
    // out, and a connection that cannot open ends with false.
    for (int deneme = 1;; ++deneme) {
        const std::unique_ptr<Connection> baglanti = AcikKopya(*d->baglam.bagc, 1);
        if (!baglanti)
            return false;
        try {
            TServerMethods1Client istemci(baglanti.get());
            const bool kaydedildi =
                istemci.SiparisKaydet3(GirisKopyasi(sbilgi), sbilgi.CARINO(), teslim, kargoTuru, aciklama,
                                       sbilgi.Sirano(), kargoFirma, anahtar);
            baglanti->close();
            // The server's answer is the result; false means it did not save the order.
            return kaydedildi;
        } catch (const ConnectionError &) {
            baglanti->close();
            if (deneme >= 3)
                throw;
        }
    }
}

} // namespace zelvora
