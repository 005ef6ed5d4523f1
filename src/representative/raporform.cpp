/*
 * Builds the reports dialog: a top strip with two day boxes and "Göster" above a tab widget with
 * an orders page and a stock page, each a grid over one of the dialog's own tables. Both tables
 * get their fields at construction, so the grids have columns before any data arrives. "Göster"
 * loads only the page in front through RaporGetir. RaporGetir opens the dialog's connection, calls
 * the chosen report method with a login copy and the two days, and swaps the rows in. Resizes of
 * either grid re-spread the column widths through the event filter.
 */
#include "representative/raporform.h"

#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "table/tablereader.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// Shared setup for both day boxes: they show only the day as dd.MM.yyyy with a popup calendar,
// though the box still holds a time part.
QDateTimeEdit *tarihKutusu(const QString &ad, QWidget *parent)
{
    auto *kutu = new QDateTimeEdit(parent);
    kutu->setObjectName(ad);
    kutu->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    kutu->setCalendarPopup(true);
    kutu->setMinimumWidth(150);
    return kutu;
}

// The server takes whole days: the picked day at midnight.
double gunu(const QDateTimeEdit *kutu)
{
    // The time the box holds is dropped: a box set to 14:30 on the 5th still sends the 5th at
    // 00:00.
    return toOleDate(QDateTime(kutu->date(), QTime(0, 0)));
}

// Both report grids get a 30-pixel header, a visible footer for the summaries and the selected-row
// colours from grid::look.
grid::Grid *raporIzgarasi(const QString &ad, QWidget *parent)
{
    auto *g = new grid::Grid(parent);
    g->setObjectName(ad);
    g->setHeaderHeight(30);
    g->setFooterVisible(true);
    g->setSelectedRowStyle(grid::look::selectedRow, grid::look::selectedText);
    return g;
}

// The wait cursor for as long as the user waits for the server.
class BeklemeImleci final
{
public:
    BeklemeImleci() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BeklemeImleci() { birak(); }
    Q_DISABLE_COPY_MOVE(BeklemeImleci)

    void birak()
    {
        // Override cursors stack, so restoring only while m_aktif holds keeps the destructor from
        // popping a second cursor after birak already gave this one back.
        if (m_aktif)
            QGuiApplication::restoreOverrideCursor();
        m_aktif = false;
    }

private:
    // True from construction until the cursor is given back, by birak or by the destructor.
    bool m_aktif = true;
};

} // namespace

Traporform::Traporform(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("raporform"));
    setWindowTitle(QStringLiteral("Raporlar"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1200, 700);

    auto *kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    // The top strip holds the label, both day boxes and the button, pushed to the left by the
    // trailing stretch.
    auto *ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("Panel1"));
    auto *satir = new QHBoxLayout(ust);
    satir->setContentsMargins(8, 6, 8, 6);
    satir->setSpacing(8);
    auto *etiket = new QLabel(QStringLiteral("Tarihler"), ust);
    etiket->setObjectName(QStringLiteral("Label1"));
    tarih1 = tarihKutusu(QStringLiteral("tarih1"), ust);
    tarih2 = tarihKutusu(QStringLiteral("tarih2"), ust);
    Button1 = new QPushButton(QStringLiteral("Göster"), ust);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(100, 30);
    // Not an auto-default button, so Enter in a day box does not press it on its own.
    Button1->setAutoDefault(false);
    satir->addWidget(etiket);
    satir->addWidget(tarih1);
    satir->addWidget(tarih2);
    satir->addWidget(Button1);
    satir->addStretch(1);
    kok->addWidget(ust);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabsiparis = new QWidget(PageControl1);
    tabsiparis->setObjectName(QStringLiteral("tabsiparis"));
    tabstok = new QWidget(PageControl1);
    tabstok->setObjectName(QStringLiteral("tabstok"));
    PageControl1->addTab(tabsiparis, QStringLiteral("Alınan Siparişler"));
    PageControl1->addTab(tabstok, QStringLiteral("Satılan Stoklar"));
    // Stretch 1 gives the tab widget all the height the top strip leaves.
    kok->addWidget(PageControl1, 1);

    // From here on both grid pointers are set, which eventFilter and the destructor rely on.
    siparisSayfasiniKur();
    stokSayfasiniKur();

    connect(Button1, &QPushButton::clicked, this, &Traporform::Button1Click);
    FormCreate();
}

Traporform::~Traporform()
{
    // The grids must let go of the tables before the tables go.
    cxGrid1DBTableView1->setTable(nullptr);
    cxGridDBTableView1->setTable(nullptr);
}

void Traporform::FormCreate()
{
    // Both boxes start on today, a one-day range; gunu later drops the current time from each.
    const QDateTime simdi = QDateTime::currentDateTime();
    tarih1->setDateTime(simdi);
    tarih2->setDateTime(simdi);
}

void Traporform::siparisSayfasiniKur()
{
    // The fields are defined up front so the grid can bind to an empty table before the first
    // load.
    siparis.define({
        {QStringLiteral("SATICIADI"), FieldKind::Text, 50},
        {QStringLiteral("IDNO"), FieldKind::Float, 0},
        {QStringLiteral("CARINO"), FieldKind::Integer, 0},
        {QStringLiteral("TARIH"), FieldKind::DateTime, 0},
        {QStringLiteral("KUR"), FieldKind::Text, 5},
        {QStringLiteral("KURTL"), FieldKind::Float, 0},
        {QStringLiteral("VERENIDNO"), FieldKind::Integer, 0},
        {QStringLiteral("KARGO"), FieldKind::Text, 50},
        {QStringLiteral("TESLIM"), FieldKind::Text, 50},
        {QStringLiteral("VEREN"), FieldKind::Text, 50},
        {QStringLiteral("CARIKOD"), FieldKind::Text, 25},
        {QStringLiteral("CARIADI"), FieldKind::Text, 100},
        {QStringLiteral("DURUM"), FieldKind::Text, 100},
        {QStringLiteral("KARGOADI"), FieldKind::Text, 50},
        {QStringLiteral("VERGI"), FieldKind::Float, 0},
        {QStringLiteral("NETTUTAR"), FieldKind::Float, 0},
        {QStringLiteral("TUTAR"), FieldKind::Float, 0},
    });
    // Formatting is applied here and again to each loaded table in RaporGetir, because the loaded
    // table replaces this one whole.
    SayiFormatla(siparis);

    // No captions of their own: the headers read the field names.
    auto kolon = [](const char *alan, int agirlik = 1) {
        // The third argument is visibility, which gizli passes as false. The fourth is the weight:
        // TARIH gets 2, CARIADI 3 and KARGOADI 2, against 1 elsewhere.
        return grid::Kolon(QLatin1String(alan), QString(), true, agirlik);
    };
    auto gizli = [](const char *alan) { return grid::Kolon(QLatin1String(alan), QString(), false, 1); };
    // The group rows name the representative; as a column it would only
    // repeat them.
    grid::ColumnDef satici = gizli("SATICIADI");
    satici.customizable = false;
    // Every group and the whole list end with the number of orders and what
    // they come to.
    grid::ColumnDef tarih = kolon("TARIH", 2);
    // The count sits under TARIH both in each representative's group and in the list footer.
    tarih.footer = grid::Summary::Count;
    tarih.groupFooter = grid::Summary::Count;
    grid::ColumnDef tutar = kolon("TUTAR");
    tutar.footer = grid::Summary::Sum;
    tutar.groupFooter = grid::Summary::Sum;

    grid::Grid *g = raporIzgarasi(QStringLiteral("cxGrid1DBTableView1"), tabsiparis);
    g->setColumns({
        satici,
        tarih,
        gizli("IDNO"),
        kolon("VERGI"),
        kolon("NETTUTAR"),
        tutar,
        gizli("CARINO"),
        gizli("KUR"),
        gizli("KURTL"),
        gizli("VERENIDNO"),
        kolon("KARGO"),
        kolon("TESLIM"),
        kolon("VEREN"),
        kolon("CARIKOD"),
        kolon("CARIADI", 3),
        kolon("DURUM"),
        kolon("KARGOADI", 2),
    });
    // Bound by address; RaporGetir assigns into this same object, so the pointer stays good across
    // loads.
    g->setTable(&siparis);
    // Grouping by the hidden SATICIADI column makes one group per representative name.
    g->setGroupColumn(QStringLiteral("SATICIADI"));
    cxGrid1DBTableView1 = g;

    auto *yerlesim = new QVBoxLayout(tabsiparis);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(g);
    // The columns share the grid's width whatever size the window takes.
    g->installEventFilter(this);
}

void Traporform::stokSayfasiniKur()
{
    stok.define({
        {QStringLiteral("BARKOD"), FieldKind::Text, 50},
        {QStringLiteral("KOD"), FieldKind::Text, 50},
        {QStringLiteral("ADI"), FieldKind::Text, 100},
        {QStringLiteral("DEPARTMAN"), FieldKind::Text, 50},
        {QStringLiteral("MIKTAR"), FieldKind::Float, 0},
        {QStringLiteral("NETTUTAR"), FieldKind::Float, 0},
        {QStringLiteral("TLVERGI"), FieldKind::Float, 0},
        {QStringLiteral("TUTAR"), FieldKind::Float, 0},
    });
    SayiFormatla(stok);

    auto kolon = [](const char *alan, int agirlik = 1) {
        return grid::Kolon(QLatin1String(alan), QString(), true, agirlik);
    };
    // Each numeric column on this page gets a whole-list sum; the page has no grouping, so there
    // are no group footers.
    auto toplamli = [&](const char *alan) {
        grid::ColumnDef k = kolon(alan);
        k.footer = grid::Summary::Sum;
        return k;
    };

    grid::Grid *g = raporIzgarasi(QStringLiteral("cxGridDBTableView1"), tabstok);
    // The weights add up to 14 here, and ADI's 4 is twice that of BARKOD, KOD and DEPARTMAN.
    g->setColumns({
        kolon("BARKOD", 2),
        kolon("KOD", 2),
        kolon("ADI", 4),
        kolon("DEPARTMAN", 2),
        toplamli("MIKTAR"),
        toplamli("NETTUTAR"),
        toplamli("TLVERGI"),
        toplamli("TUTAR"),
    });
    g->setTable(&stok);
    cxGridDBTableView1 = g;

    auto *yerlesim = new QVBoxLayout(tabstok);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(g);
    g->installEventFilter(this);
}

bool Traporform::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the two grids are acted on; the base call still lets the event continue to
    // the grid.
    if (event->type() == QEvent::Resize && (watched == cxGrid1DBTableView1 || watched == cxGridDBTableView1))
        static_cast<grid::Grid *>(watched)->applyWeightedWidths();
    return QDialog::eventFilter(watched, event);
}

void Traporform::Button1Click()
{
    // The tab in front decides the report; the other page keeps whatever it last loaded.
    if (PageControl1->currentWidget() == tabsiparis)
        AlinanSiparislerGetir();
    else if (PageControl1->currentWidget() == tabstok)
        SatilanStoklarGetir();
}

bool Traporform::RaporGetir(RaporIslemi islem, Table &hedef)
{
    // Without the opener's connection or login record nothing is called, and the page keeps its
    // rows.
    if (!bag || !sbilgi)
        return false;
    // Closed first so each load starts from a freshly opened connection; if opening fails, the
    // page is left unchanged.
    bag->close();
    if (!BaglantiAc(*bag, 0))
        return false;
    // Set only once the connection is open. It is given back early in the catch, so the error
    // shows under the normal cursor; on success the destructor restores it.
    BeklemeImleci imlec;
    try {
        TServerMethods1Client istemci(bag.get());
        // islem points at one of the client's report methods; each call gets its own login copy,
        // owned through unique_ptr, and both days as midnights.
        TableReader *okuyucu = (istemci.*islem)(GirisKopyasi(*sbilgi), gunu(tarih1), gunu(tarih2));
        // Read into a table of our own first: a call that breaks off half
        // way leaves the page as it was.
        Table yeni;
        LoadFromReader(*okuyucu, yeni);
        SayiFormatla(yeni);
        // Move-assigning keeps hedef the same object the grid was given, so the grid's pointer to
        // it stays valid.
        hedef = std::move(yeni);
    } catch (...) {
        // An exception of any type closes the connection and goes to the general error display;
        // the rows stay as they were, because yeni was never moved.
        bag->close();
        imlec.birak();
        GenelHataGoster(std::current_exception());
        return false;
    }
    bag->close();
    return true;
}

void Traporform::AlinanSiparislerGetir()
{
    if (!RaporGetir(&TServerMethods1Client::RaporAlinanSiparisler, siparis))
        return;
    // One row per representative with his totals; the orders open on demand.
    cxGrid1DBTableView1->collapseAll();
    // The sums that came with the rows need their room.
    cxGrid1DBTableView1->applyWeightedWidths();
}

void Traporform::SatilanStoklarGetir()
{
    if (!RaporGetir(&TServerMethods1Client::RaporEnCokSatilanStoklar, stok))
        return;
    // Puts both the table's cursor and the grid's focus on the first row of the new list.
    stok.first();
    cxGridDBTableView1->focusTableRow(0);
    cxGridDBTableView1->applyWeightedWidths();
}

void RaporlariGoster(const SayfaBaglami &baglam, QWidget *owner)
{
    // Without a connection or a login record in the context, the window does not open.
    if (!baglam.bagc || !baglam.sbilgi)
        return;
    // Owned here: exec blocks until the modal window closes, and the window is destroyed when this
    // function returns.
    auto pencere = std::make_unique<Traporform>(owner);
    // The window opens and closes this clone in RaporGetir, not the main connection.
    pencere->bag = baglam.bagc->clone();
    // The pointer is used only while exec runs, and the window is gone once this function returns.
    pencere->sbilgi = baglam.sbilgi;
    pencere->setWindowState(pencere->windowState() | Qt::WindowMaximized);
    pencere->exec();
}

} // namespace zelvora
