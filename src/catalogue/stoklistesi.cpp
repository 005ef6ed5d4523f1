/*
 * Runs the stock search typed in the main window's search bar and shows the results in a grid.
 * Enter locks the page by disabling the search box and detaching the shared table `stok` from the
 * grid. A worker then fills the table from the server, and StokListesiBitti unlocks the box and
 * rebinds the grid, so most actions here check aramaSuruyor first. Columns are built once.
 * StokGridDuzenle swaps the four price columns for one combined cell by window width after each
 * resize and each search. The popup menu and double click act on the grid's focused row.
 */
#include "catalogue/stoklistesi.h"

#include "catalogue/hareketstok.h"
#include "catalogue/kalemresimleri.h"
#include "catalogue/stokayarinti.h"
#include "catalogue/tumsiparisler.h"
#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/formatfloat.h"
#include "table/table.h"
#include "ui/mesajgoster.h"
#include "ui/resimler.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// The tab title. After a successful search it gets the row count in front, as "42=Stok Listesi".
const QString sayfaBasligi = QStringLiteral("Stok Listesi");
const QString fiyatBilgisi = QStringLiteral("FiyatBilgisi");
const QString paraBicimi = QStringLiteral("#,###,##0.00");

double sayi(const grid::CellContext &hucre, const QString &alan)
{
    return hucre.value(alan).toDouble();
}

} // namespace

// Works one character at a time, and lower and upper case map separately. For example 'ş' becomes
// 's' and 'Ş' becomes 'S'. Both 'ı' and 'İ' become 'I'. Any other character, including plain
// ASCII, is returned unchanged, which araeditKeyPress relies on to tell whether a key needs
// replacing.
QChar AramaHarfi(QChar harf)
{
    switch (harf.unicode()) {
    case 0x00E7:
        return QLatin1Char('c'); // ç
    case 0x011F:
        return QLatin1Char('g'); // ğ
    case 0x0131:
        return QLatin1Char('I'); // ı
    case 0x00F6:
        return QLatin1Char('o'); // ö
    case 0x015F:
        return QLatin1Char('s'); // ş
    case 0x00FC:
        return QLatin1Char('u'); // ü
    case 0x00C7:
        return QLatin1Char('C'); // Ç
    case 0x011E:
        return QLatin1Char('G'); // Ğ
    case 0x0130:
        return QLatin1Char('I'); // İ
    case 0x00D6:
        return QLatin1Char('O'); // Ö
    case 0x015E:
        return QLatin1Char('S'); // Ş
    case 0x00DC:
        return QLatin1Char('U'); // Ü
    default:
        return harf;
    }
}

// Example: list 100, campaign 0, net 80, VAT-inclusive 96 gives three lines (list, net, VAT
// price), each ending in '\n'. Any campaign price above 0 adds a fourth line after the list price.
QString FiyatBilgisiYazisi(double listeFiyati, double kampanyaFiyati, double netFiyat, double kdvDahil)
{
    QString yazi =
        QStringLiteral("Liste Fiyatı: ") + FormatFloat(paraBicimi, listeFiyati) + QLatin1Char('\n');
    if (kampanyaFiyati > 0)
        yazi += QStringLiteral("Kampanyalı Fiyat: ") + FormatFloat(paraBicimi, kampanyaFiyati) +
                QLatin1Char('\n');
    yazi += QStringLiteral("NetFiyat: ") + FormatFloat(paraBicimi, netFiyat) + QLatin1Char('\n');
    yazi += QStringLiteral("KDV li Fiyat: ") + FormatFloat(paraBicimi, kdvDahil) + QLatin1Char('\n');
    return yazi;
}

// `baglam` is held by reference, so the page context must outlive the page. The search bar is
// copied, but only as pointers to widgets the main window owns.
struct TStokListesi::Private
{
    Private(SayfaBaglami &b, const AramaCubugu &c) : baglam(b), cubuk(c) {}

    SayfaBaglami &baglam;
    AramaCubugu cubuk;
    grid::Grid *grid = nullptr;
    QMenu *menu = nullptr;
};

// The grid must exist before kolonlariKur, which configures it and binds the table.
TStokListesi::TStokListesi(SayfaBaglami &baglam, const AramaCubugu &cubuk, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(baglam, cubuk))
{
    setObjectName(QStringLiteral("stoklistesi"));
    auto *yerlesim = new QVBoxLayout(this);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    d->grid = new grid::Grid(this);
    d->grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    yerlesim->addWidget(d->grid);
    kolonlariKur();

    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *S2 = d->menu->addAction(QStringLiteral("Sepete Ekle"));
    S2->setObjectName(QStringLiteral("S2"));
    // "Sepete Ekle" takes the same path as a double click on a row.
    connect(S2, &QAction::triggered, this, &TStokListesi::cxGrid1DBTableView1DblClick);
    d->menu->addSeparator();
    // The balances are a page of the main window, so the window opens them.
    QAction *bakiyeler = d->menu->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    bakiyeler->setObjectName(QStringLiteral("SipariBakiyeleriniz1"));
    connect(bakiyeler, &QAction::triggered, this, &TStokListesi::bakiyelerIstendi);
    d->menu->addSeparator();
    QAction *S3 = d->menu->addAction(QStringLiteral("Siparişleri Göster"));
    S3->setObjectName(QStringLiteral("S3"));
    connect(S3, &QAction::triggered, this, &TStokListesi::S3Click);
    d->menu->addSeparator();
    QAction *StokHareketleri1 = d->menu->addAction(QStringLiteral("Stok Hareketleri"));
    StokHareketleri1->setObjectName(QStringLiteral("StokHareketleri1"));
    connect(StokHareketleri1, &QAction::triggered, this, &TStokListesi::StokHareketleri1Click);

    QTableView *view = d->grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { d->menu->popup(view->viewport()->mapToGlobal(pos)); });
    connect(d->grid, &grid::Grid::rowDoubleClicked, this,
            [this](qsizetype) { cxGrid1DBTableView1DblClick(); });

    // The filter routes the box's key presses to eventFilter and then araeditKeyPress.
    if (d->cubuk.araedit)
        d->cubuk.araedit->installEventFilter(this);
    if (d->cubuk.gifstokara)
        d->cubuk.gifstokara->setVisible(false);
}

// The search bar may go before the page when the main window closes; Qt
// drops the key filter with whichever goes first.
TStokListesi::~TStokListesi() = default;

grid::Grid *TStokListesi::cxGrid1DBTableView1() const
{
    return d->grid;
}

QMenu *TStokListesi::popupMenu() const
{
    return d->menu;
}

// Without a search box there is nothing to lock, and this reports false.
bool TStokListesi::aramaSuruyor() const
{
    return d->cubuk.araedit && !d->cubuk.araedit->isEnabled();
}

// Builds every column definition, then binds the table last, after columns, images and heights are
// set. sabitGizli makes a caption-less column the user cannot customize. temsilciKolonu makes such
// a column visible and customizable only for representatives. With campaigns hidden, the K flag is
// hidden and locked, and KAMPFIYAT is left for StokGridDuzenle to keep hidden.
void TStokListesi::kolonlariKur()
{
    using grid::ColumnDef;
    using grid::Presentation;

    const auto metin = grid::Kolon;
    auto sabitGizli = [&](const QString &alan, int agirlik) {
        ColumnDef k = metin(alan, QString(), false, agirlik);
        k.customizable = false;
        return k;
    };
    auto bayrak = [](const QString &alan, const QString &baslik) {
        ColumnDef k = BayrakKolonu(alan, baslik, true);
        k.defaultImage = BayrakYokResmi;
        return k;
    };

    const ColumnDef durum = grid::DurumKolonu();

    ColumnDef oem1 = metin(QStringLiteral("OEM1"), QStringLiteral("Oem1"), false, 2);
    // A count in OEM1's footer shows how many rows the search returned.
    oem1.footer = grid::Summary::Count;

    const ColumnDef resim = ResimKolonu();

    ColumnDef indirim = metin(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İndirim Oran"), true, 2);
    indirim.alignment = Qt::AlignCenter;

    ColumnDef fiyat = metin(fiyatBilgisi, QStringLiteral("Fiyat Bilgisi"), false, 2);
    fiyat.presentation = Presentation::Custom;
    // Draws the combined price cell itself, so it fills its own background: the selected-row
    // colour, otherwise odd and even rows alternate by row index.
    fiyat.customDraw = [](QPainter *painter, const QStyleOptionViewItem &option,
                          const grid::CellContext &hucre) {
        QColor zemin = hucre.selected ? grid::look::selectedRow
                                      : (hucre.row % 2 == 1 ? grid::look::oddRow : grid::look::evenRow);
        painter->fillRect(option.rect, zemin);
        const QString yazi = FiyatBilgisiYazisi(
            sayi(hucre, QStringLiteral("LISTEFIYAT1")), sayi(hucre, QStringLiteral("KAMPFIYAT")),
            sayi(hucre, QStringLiteral("NETFIYAT")), sayi(hucre, QStringLiteral("KDVDAHIL")));
        painter->setPen(hucre.selected ? grid::look::selectedText : grid::look::text);
        painter->setFont(option.font);
        // The trailing line break would push the block up by one line.
        painter->drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                          yazi.chopped(1));
    };

    const bool temsilci = d->baglam.temsilci();
    auto temsilciKolonu = [&](const QString &alan) {
        ColumnDef k = sabitGizli(alan, 1);
        k.visible = temsilci;
        k.customizable = temsilci;
        return k;
    };
    ColumnDef kamp = metin(QStringLiteral("KAMPFIYAT"), QStringLiteral("Kampanyalı Fiyat"), false, 2);
    ColumnDef k = bayrak(QStringLiteral("K"), QStringLiteral("Kampanyalı"));
    if (d->baglam.kampanyaGizli()) {
        kamp.customizable = false;
        k.visible = false;
        k.customizable = false;
    }

    const QList<ColumnDef> kolonlar = {
        durum,
        oem1,
        metin(QStringLiteral("OEM2"), QStringLiteral("Oem2"), false, 2),
        metin(QStringLiteral("OEM3"), QStringLiteral("Oem3"), false, 2),
        metin(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), true, 2),
        metin(QStringLiteral("ADI"), QStringLiteral("Açıklama"), true, 3),
        metin(QStringLiteral("OEM4"), QStringLiteral("Oem4"), false, 2),
        sabitGizli(QStringLiteral("STOK_STOKNO"), 1),
        metin(QStringLiteral("FINISHKOD"), QStringLiteral("Finish Kod"), false, 2),
        metin(QStringLiteral("URETICIKODU"), QStringLiteral("Üretici Kod"), false, 2),
        resim,
        sabitGizli(QStringLiteral("BARKOD_BARKODNO"), 1),
        metin(QStringLiteral("DIGERADI"), QStringLiteral("Diğer Adı"), false, 3),
        sabitGizli(QStringLiteral("DPKOD"), 2),
        metin(QStringLiteral("OEMNO"), QStringLiteral("Oem No"), false, 2),
        metin(QStringLiteral("BIRIM"), QStringLiteral("Birim"), false, 1),
        metin(QStringLiteral("MARKA"), QStringLiteral("Marka"), true, 2),
        metin(QStringLiteral("MODEL"), QStringLiteral("Model"), true, 2),
        metin(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"), false, 2),
        metin(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), true, 2),
        temsilciKolonu(QStringLiteral("KALAN")),
        sabitGizli(QStringLiteral("PKOD"), 1),
        metin(QStringLiteral("KDV"), QString(), false, 1),
        temsilciKolonu(QStringLiteral("ALINANSIPARIS")),
        temsilciKolonu(QStringLiteral("VERILENSIPARIS")),
        metin(QStringLiteral("LISTEFIYAT1"), QStringLiteral("Liste Fiyatı"), false, 2),
        kamp,
        metin(QStringLiteral("FIYAT"), QStringLiteral("Liste Fiyatı"), false, 2),
        bayrak(QStringLiteral("Y"), QStringLiteral("Yeni")),
        k,
        indirim,
        metin(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), false, 2),
        metin(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), false, 3),
        fiyat,
    };

    grid::Grid *g = d->grid;
    g->setColumns(kolonlar);
    g->setImages(KalemResimleri());
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    g->setSelectedRowStyle(grid::look::selectedRow, grid::look::selectedText);
    g->setTable(d->baglam.stok);
}

void TStokListesi::basligiYaz(const QString &baslik)
{
    d->baglam.sekmeBasligiYaz(this, baslik);
}

// Only key presses in the search box are taken over. Everything else goes to the base filter.
bool TStokListesi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->cubuk.araedit && event->type() == QEvent::KeyPress)
        return araeditKeyPress(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

// Return or Enter starts the search. Keys with no text, and Ctrl or Alt combinations, pass
// through. If no character changes under AramaHarfi, the box handles the key itself. Otherwise the
// converted text is inserted and the original key is swallowed, so typing 'ş' puts 's' in the box.
bool TStokListesi::araeditKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Enter();
        return true;
    }
    const QString yazi = event->text();
    if (yazi.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QString cevrilmis = yazi;
    for (QChar &harf : cevrilmis)
        harf = AramaHarfi(harf);
    if (cevrilmis == yazi)
        return false;
    // The box's validator makes the replacement upper case.
    d->cubuk.araedit->insert(cevrilmis);
    return true;
}

void TStokListesi::SpeedButton2Click()
{
    if (aramaSuruyor())
        return;
    Enter();
}

// Needs at least 3 characters after trimming, so " ab " (2 characters) only shows the warning. The
// lock steps (disabled box, busy indicator, beginUpdate, detached table, cleared filter) are
// undone in StokListesiBitti, which pairs the endUpdate.
void TStokListesi::Enter()
{
    if (aramaSuruyor())
        return;
    d->baglam.sekmeyiOneGetir(this);
    if (d->cubuk.araedit->text().trimmed().size() < 3) {
        MesajGoster(QStringLiteral("Lütfen en az 3 harf giriniz !"), mtUyari, 1 << mbOK, mbOK, 0, this);
        return;
    }
    d->cubuk.araedit->setEnabled(false);
    if (d->cubuk.gifstokara)
        d->cubuk.gifstokara->setVisible(true);
    d->grid->beginUpdate();
    // Detaching keeps the grid from reading the table while the worker rewrites it.
    d->grid->setTable(nullptr);
    d->grid->clearFilter();
    StokListesiAl();
}

void TStokListesi::StokListesiAl()
{
    // Everything the worker reads is copied here; the table is detached from
    // the grid until the continuation has run.
    std::shared_ptr<Connection> baglanti = d->baglam.bagc->clone();
    auto bilgi = std::make_shared<TSonucBilgisi>();
    bilgi->Kopyala(*d->baglam.sbilgi);
    const QString kod = d->cubuk.araedit->text();
    Table *stok = d->baglam.stok;
    // The flag starts as failure. A failed connection or any exception leaves it true, and only a
    // complete load clears it.
    auto hata = std::make_shared<bool>(true);

    ArkadaCalistir([baglanti, bilgi, kod, stok, hata] {
        if (!BaglantiAc(*baglanti, 0))
            return;
        // Records whether the table's controls are disabled, so the catch re-enables them only in
        // that case.
        bool kapali = false;
        try {
            TServerMethods1Client istemci(baglanti.get());
            stok->disableControls();
            kapali = true;
            const DataPacket paket = istemci.StokAraGetir(kod, GirisKopyasi(*bilgi));
            stok->assign(paket.table());
            SayiFormatla(*stok);
            stok->enableControls();
            kapali = false;
            baglanti->close();
            *hata = false;
        } catch (...) {
            if (kapali)
                stok->enableControls();
        }
    })->Await(this, [this, hata] { StokListesiBitti(*hata); });
}

// On failure, an active table is emptied, the plain title is restored and a message is shown. On
// success, 42 rows give the title "42=Stok Listesi".
void TStokListesi::StokListesiBitti(bool hata)
{
    Table *stok = d->baglam.stok;
    if (hata && stok->active())
        stok->emptyTable();
    if (!hata)
        basligiYaz(QString::number(stok->recordCount()) + QLatin1Char('=') + sayfaBasligi);

    QLineEdit *araedit = d->cubuk.araedit;
    // The box is re-enabled before StokGridDuzenle runs below, because that method returns early
    // while aramaSuruyor is true.
    araedit->setEnabled(true);
    d->grid->setTable(stok);
    d->grid->endUpdate();
    araedit->selectAll();
    araedit->setFocus();
    if (d->cubuk.gifstokara)
        d->cubuk.gifstokara->setVisible(false);
    StokGridDuzenle();

    // The error message comes only after the grid is rebound and the box usable again.
    if (hata) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK, 0, this);
        basligiYaz(sayfaBasligi);
    }
    // Emitted after a failed search as well as a successful one.
    Q_EMIT aramaBittiChanged();
}

// Ignored while a search runs. Otherwise it empties the results, restores the plain title, clears
// the filter and the box, and focuses the box.
void TStokListesi::SpeedButton1Click()
{
    if (aramaSuruyor())
        return;
    Table *stok = d->baglam.stok;
    if (stok->active()) {
        stok->emptyTable();
        // Emptying does not tell the views; rebinding does.
        d->grid->setTable(stok);
        basligiYaz(sayfaBasligi);
    }
    d->baglam.sekmeyiOneGetir(this);
    d->grid->clearFilter();
    d->cubuk.araedit->clear();
    d->cubuk.araedit->selectAll();
    d->cubuk.araedit->setFocus();
}

void TStokListesi::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    StokGridDuzenle();
}

// Ignored during a search. It measures the main window, not the page. Example: at width 1280
// (above 1152) the four price columns show and rows are 60 high. At 1024, or exactly 1152, only
// "Fiyat Bilgisi" shows and rows are 100 high. KAMPFIYAT stays hidden on wide windows when
// campaigns are hidden.
void TStokListesi::StokGridDuzenle()
{
    if (aramaSuruyor())
        return;
    grid::Grid *g = d->grid;
    g->beginUpdate();
    const bool genis = window()->width() > GenisEkranSiniri;
    g->setColumnVisible(QStringLiteral("LISTEFIYAT1"), genis);
    g->setColumnVisible(QStringLiteral("KAMPFIYAT"), genis && !d->baglam.kampanyaGizli());
    g->setColumnVisible(QStringLiteral("NETFIYAT"), genis);
    g->setColumnVisible(QStringLiteral("KDVDAHIL"), genis);
    g->setColumnVisible(fiyatBilgisi, !genis);
    g->setRowHeight(genis ? 60 : 100);
    g->applyWeightedWidths();
    // The fixed widths come after applyWeightedWidths so they override the weighted ones.
    if (!genis) {
        g->setColumnWidth(QStringLiteral("OEM1"), 80);
        g->setColumnWidth(QStringLiteral("OEM2"), 80);
        g->setColumnWidth(QStringLiteral("OEM3"), 80);
        g->setColumnWidth(fiyatBilgisi, 150);
        g->setRowHeight(100);
    }
    g->endUpdate();
}

// StokSatiriAc works on the row at the table's cursor, so the cursor is first moved to the focused
// grid row. An inactive table or an out-of-range row does nothing.
void TStokListesi::cxGrid1DBTableView1DblClick()
{
    Table *stok = d->baglam.stok;
    const qsizetype satir = d->grid->focusedTableRow();
    if (!stok->active() || satir < 0 || satir >= stok->recordCount())
        return;
    stok->setRecNo(satir);
    StokSatiriAc(d->baglam, *stok, SatirKaynagi::StokListesi, this);
}

// Also gives nothing when the table lacks a STOK_STOKNO field. A non-numeric value reads as 0.
std::optional<qint32> TStokListesi::odaktakiStokNo() const
{
    // While a search runs the worker owns the table.
    if (aramaSuruyor())
        return std::nullopt;
    const Table *stok = d->baglam.stok;
    const qsizetype satir = d->grid->focusedTableRow();
    if (!stok || !stok->active() || satir < 0 || satir >= stok->recordCount())
        return std::nullopt;
    const int alan = stok->indexOf(QStringLiteral("STOK_STOKNO"));
    if (alan < 0)
        return std::nullopt;
    return stok->value(satir, alan).toInt();
}

// Opens the orders view only when a stock number was found for the focused row.
void TStokListesi::S3Click()
{
    if (const std::optional<qint32> stokno = odaktakiStokNo())
        TumSiparislerGoster(d->baglam, *stokno, this);
}

// Opens the stock movements view only when a stock number was found for the focused row.
void TStokListesi::StokHareketleri1Click()
{
    if (const std::optional<qint32> stokno = odaktakiStokNo())
        StokHareketGoster(d->baglam, *stokno, this);
}

} // namespace zelvora
