/*
 * Builds and opens a read-only dialog that lists order lines in a grid, loaded by one server call.
 * TumSiparislerGoster creates the dialog and hands it a cloned connection, the login record and
 * the stock number. It then changes which columns the user kind may see and calls Getir, which
 * fills bakiyesepet and attaches it to the grid. Only after a successful load does it size the
 * window with Goster and run it modally. The grid is detached from the table while the table is
 * refilled and again in the destructor, and each resize of the grid shares the column widths out
 * again.
 */
#include "catalogue/tumsiparisler.h"

#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "table/tablereader.h"
#include "ui/ekranyardimcilari.h"
#include "ui/resimler.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvora {

// The grid gets all spare height through its stretch of 1, while the button panel below it keeps a
// fixed 68 pixels.
Ttumsiparisler::Ttumsiparisler(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto *kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    cxGridDBTableView1 = new grid::Grid(this);
    cxGridDBTableView1->setObjectName(QStringLiteral("cxGridDBTableView1"));
    kok->addWidget(cxGridDBTableView1, 1);

    auto *alt = new QWidget(this);
    alt->setObjectName(QStringLiteral("Panel1"));
    alt->setFixedHeight(68);
    auto *satir = new QHBoxLayout(alt);
    satir->setContentsMargins(4, 4, 4, 4);
    satir->addStretch(1);
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), alt);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Kapat"), alt);
    Button1->setObjectName(QStringLiteral("Button1"));
    // With autoDefault off, neither button becomes the dialog's default, so Enter pressed in the
    // grid does not close the dialog or start an export.
    for (QPushButton *dugme : {Button2, Button1}) {
        dugme->setFixedSize(100, 60);
        dugme->setAutoDefault(false);
        satir->addWidget(dugme);
    }
    kok->addWidget(alt);

    connect(Button1, &QPushButton::clicked, this, &Ttumsiparisler::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Ttumsiparisler::Button2Click);
    kolonlariKur();
    // The columns share the grid's width whatever size the window takes.
    cxGridDBTableView1->installEventFilter(this);
}

Ttumsiparisler::~Ttumsiparisler()
{
    // The grid must let go of the table before the table goes.
    cxGridDBTableView1->setTable(nullptr);
}

// The width shares of the order lines' other lists: the item's name and
// codes need room, the figures little.
void Ttumsiparisler::kolonlariKur()
{
    using grid::ColumnDef;
    // kolon makes a visible column with a width weight, and gizli a hidden one with weight 1.
    // kilitli also takes a hidden column out of customisation, and ozetli adds a footer summary to
    // a visible column.
    auto kolon = [](const char *alan, const QString &baslik = QString(), int agirlik = 1) {
        return grid::Kolon(QLatin1String(alan), baslik, true, agirlik);
    };
    auto gizli = [](const char *alan, const QString &baslik = QString()) {
        return grid::Kolon(QLatin1String(alan), baslik, false, 1);
    };
    // Hidden and never offered in the column customisation.
    auto kilitli = [&](const char *alan, const QString &baslik = QString()) {
        ColumnDef k = gizli(alan, baslik);
        k.customizable = false;
        return k;
    };
    auto ozetli = [&](const char *alan, const QString &baslik, grid::Summary ozet) {
        ColumnDef k = kolon(alan, baslik);
        k.footer = ozet;
        return k;
    };

    // The list order is the column order. With widths shared by weight, STOKADI (3) is three times
    // as wide as a weight-1 figure column, and BARKOD (2) twice as wide.
    const QList<ColumnDef> kolonlar = {
        ozetli("VERILISTARIHI", QStringLiteral("Sipariş Tarihi"), grid::Summary::Count),
        kilitli("SIRANO"),
        kilitli("SIPARISNO", QStringLiteral("Sipariş No")),
        gizli("TARIH", QStringLiteral("Tarih")),
        kilitli("AKTAR"),
        kilitli("STOKNO"),
        kolon("BARKOD", QStringLiteral("Barkod"), 2),
        kolon("FINISHKOD", QStringLiteral("FinishKod"), 2),
        kolon("OEMNO", QStringLiteral("OEMNo"), 2),
        kolon("STOKADI", QStringLiteral("Stok Açıklama"), 3),
        ozetli("MIKTAR", QStringLiteral("Miktar"), grid::Summary::Sum),
        kolon("BIRIMFIYAT", QStringLiteral("Birim Fiyat")),
        kilitli("ILKFIYAT", QStringLiteral("İlk Fiyat")),
        kolon("TUTAR", QStringLiteral("Tutar")),
        kolon("INDIRIMORANI1", QStringLiteral("İn.Oranı%")),
        kilitli("INDIRIMORANI2"),
        kilitli("INDIRIMORANI3"),
        kilitli("INDIRIMTUTAR", QStringLiteral("İndirim Tutar")),
        kolon("NETBIRIMFIYAT", QStringLiteral("Net Fiyat")),
        kolon("KDV"),
        kolon("VERGITUTARI", QStringLiteral("Vergi Tutarı")),
        kolon("NETTUTAR", QStringLiteral("Net Tutar")),
        gizli("KUR", QStringLiteral("Kur")),
        kilitli("KURTL"),
        kilitli("VERENIDNO"),
        gizli("SAAT", QStringLiteral("Saat")),
        kilitli("TESLIMID"),
        kilitli("KARGOID"),
        gizli("ACIKLAMA", QStringLiteral("Açıklama")),
        kilitli("IDNO"),
        kilitli("VERENSIRANO"),
        kolon("VEREN", QStringLiteral("Veren")),
        kilitli("CARIKOD", QStringLiteral("Cari Kod")),
        kilitli("CARIADI", QStringLiteral("Cari Adı")),
        gizli("OEM1"),
        gizli("OEM3"),
        gizli("OEM2"),
        gizli("OEM4"),
        kilitli("STOK_STOKNO"),
        kilitli("URETICIKODU"),
        gizli("DIGERADI"),
        gizli("DPKOD"),
        gizli("MARKA", QStringLiteral("Marka")),
        gizli("MODEL", QStringLiteral("Model")),
        gizli("ANAGRUP", QStringLiteral("Ana Grup")),
        gizli("OZELKOD", QStringLiteral("Özel Kod")),
        gizli("PKOD"),
        kilitli("TESLIM"),
        kilitli("KARGO"),
        kolon("TESLIMEDILEN", QStringLiteral("Teslim Edilen")),
        ozetli("KALAN", QStringLiteral("Kalan Bakiye"), grid::Summary::Sum),
        // The order number a second time, as the list has always carried it.
        kilitli("IDNO"),
        kilitli("STOKHAR_NO"),
        // The stock on hand is for representatives; the opener shows it to them.
        kilitli("ELDEKI", QStringLiteral("Eldeki")),
        grid::DurumKolonu(),
        kilitli("ALINANSIPARIS"),
        kilitli("VERILENSIPARIS"),
    };

    grid::Grid *g = cxGridDBTableView1;
    g->setFont(tahoma(13));
    g->setColumns(kolonlar);
    g->setImages(DurumResimleri());
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    g->setSelectedRowStyle(grid::look::selectedRow, grid::look::selectedText);
}

bool Ttumsiparisler::eventFilter(QObject *watched, QEvent *event)
{
    // Only the grid's own resizes are handled. The base result is returned, so the event still
    // reaches the grid.
    if (watched == cxGridDBTableView1 && event->type() == QEvent::Resize)
        cxGridDBTableView1->applyWeightedWidths();
    return QDialog::eventFilter(watched, event);
}

bool Ttumsiparisler::Getir()
{
    // Without a connection or a login record nothing is loaded and the dialog does not open.
    if (!bagim || !bilgi)
        return false;
    // Detached first so the grid never reads the table while LoadFromReader rewrites it. On
    // failure it stays detached and shows nothing.
    cxGridDBTableView1->setTable(nullptr);
    try {
        bagim->open();
        TServerMethods1Client istemci(bagim.get());
        TableReader *okuyucu = istemci.TumSiparislerVer(bilgi->CARINO(), stokno);
        LoadFromReader(*okuyucu, bakiyesepet);
        SayiFormatla(bakiyesepet);
        // The connection is closed on both the success path and the failure path, so a failed call
        // does not leave it open.
        bagim->close();
    } catch (...) {
        bagim->close();
        GenelHataGoster(std::current_exception());
        return false;
    }
    cxGridDBTableView1->setTable(&bakiyesepet);
    return true;
}

void Ttumsiparisler::Goster()
{
    QWidget *sahip = parentWidget() ? parentWidget()->window() : nullptr;
    // The screen holding the owner's top-level window is used, or the primary screen when there is
    // no owner. With no screen at all, the geometry is left as it is.
    QScreen *ekran = sahip ? sahip->screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    // The work area rather than the whole screen, so that a task bar at the
    // top or the left does not cover the window's corner.
    const QRect alan = ekran->availableGeometry();
    // Example: a 1920×1040 work area at (0,0) gives a window at (50,50) that is 1820 wide and 890
    // high.
    setGeometry(alan.x() + 50, alan.y() + 50, alan.width() - 100, alan.height() - 150);
}

void Ttumsiparisler::Button1Click()
{
    // Closes the dialog, and exec in TumSiparislerGoster returns.
    reject();
}

void Ttumsiparisler::Button2Click()
{
    cxGridDBTableView1->exportToExcel();
}

void TumSiparislerGoster(SayfaBaglami &baglam, qint32 stokno, QWidget *owner)
{
    // Without the main connection there is nothing to clone, so no window is created.
    if (!baglam.bagc)
        return;
    auto pencere = std::make_unique<Ttumsiparisler>(owner);
    pencere->bilgi = baglam.sbilgi;
    pencere->stokno = stokno;
    pencere->bagim = baglam.bagc->clone();

    grid::Grid *g = pencere->cxGridDBTableView1;
    // ELDEKI is defined as hidden and locked, and is unlocked here only for representatives.
    if (baglam.temsilci()) {
        g->setColumnVisible(QStringLiteral("ELDEKI"), true);
        g->setColumnCustomizable(QStringLiteral("ELDEKI"), true);
    }
    // The status column is hidden, and kept out of customisation, where the page context asks for
    // it.
    if (baglam.durumGizli()) {
        g->setColumnVisible(QStringLiteral("DURUM"), false);
        g->setColumnCustomizable(QStringLiteral("DURUM"), false);
    }

    // On a failed load the unique_ptr destroys the dialog before it was ever shown. Otherwise exec
    // blocks until the user closes it, and the dialog is destroyed on return.
    if (!pencere->Getir())
        return;
    pencere->Goster();
    pencere->exec();
}

} // namespace zelvora
