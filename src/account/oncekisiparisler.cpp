/*
 * Shows the customer's previous orders on the "Önceki Siparişler" page. Showing the page hands
 * OncekileriYukle to the shared list helper. When the grid is ready, notlariGenislet fixes the two
 * note columns' width, and the end of the load emits yuklemeBitti. Double-clicking an order or
 * choosing "Siparişi İncele" opens its detail window by IDNO. The balance and all-orders menu
 * items only emit signals, for the main window to act on.
 */
#include "account/oncekisiparisler.h"

#include "account/ayrintisiparis.h"
#include "account/sunucucagrisi.h"
#include "grid/grid.h"
#include "grid/griddelegate.h"
#include "grid/kolonlar.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "ui/sayfabaglami.h"

#include <QMenu>
#include <QShowEvent>

namespace zelvora {

namespace {

const QString verenNotu = QStringLiteral("VERENINNOTU");
const QString alanNotu = QStringLiteral("ALANNOTU");
// One width in pixels serves both note columns.
constexpr int notGenisligi = 200;

// Best fit would make the notes as wide as their longest text.
void notlariGenislet(grid::Grid &g)
{
    // Run through the gridHazir hook after each load, so the fixed width replaces whatever width
    // the load set.
    g.setColumnWidth(verenNotu, notGenisligi);
    g.setColumnWidth(alanNotu, notGenisligi);
}

} // namespace

bool OncekileriYukle(const Connection &bagc, qint32 carino, Table &ONCEKILER)
{
    // Anything but Tamam returns true, meaning failure. The last true asks TabloyaAl for the
    // display format at load time, as no later step formats this list.
    return KopyadaCagir(bagc, 0, [&](TServerMethods1Client &istemci) {
               return TabloyaAl(istemci.OncekiSiparisler(carino), ONCEKILER, true);
           }) != CagriSonucu::Tamam;
}

TOncekiSiparislerSayfasi::TOncekiSiparislerSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifoncekiler,
                                                   QWidget *parent)
    : QWidget(parent),
      m_liste(this, baglam, &SayfaBaglami::ONCEKILER, gifoncekiler, QStringLiteral("cxGridDBTableView2"))
{
    // Columns are set up before the menu, and the menu's handlers read the grid set up here.
    setObjectName(QStringLiteral("oncekisiparislersayfasi"));
    kolonlariKur();
    menuyuKur();
}

TOncekiSiparislerSayfasi::~TOncekiSiparislerSayfasi() = default;

grid::Grid *TOncekiSiparislerSayfasi::cxGridDBTableView2() const
{
    return m_liste.grid();
}

QMenu *TOncekiSiparislerSayfasi::popupMenu() const
{
    return m_liste.menu();
}

bool TOncekiSiparislerSayfasi::yukleniyor() const
{
    return m_liste.yukleniyor();
}

// ------------------------------------------------------------------ layout

void TOncekiSiparislerSayfasi::kolonlariKur()
{
    using grid::ColumnDef;
    const auto kolon = grid::Kolon;
    auto gorunur = [&](const QString &alan, const QString &baslik) { return kolon(alan, baslik, true, 1); };
    // Bookkeeping of the order that means nothing to the user: never offered.
    auto kilitli = [&](const QString &alan, const QString &baslik = QString()) {
        // Hidden and not customizable, unlike CARIKOD and CARIADI, which start hidden through a
        // plain kolon call but stay customizable, so the user may show them.
        ColumnDef k = kolon(alan, baslik, false, 1);
        k.customizable = false;
        return k;
    };
    auto not_ = [&](const QString &alan, const QString &baslik) {
        ColumnDef k = gorunur(alan, baslik);
        // The notes hold free text, so they are shown as memos.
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

    grid::Grid *g = m_liste.grid();
    g->setColumns(kolonlar);
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    // This list marks its focused order in the header's colours.
    g->setSelectedRowStyle(grid::look::header, Qt::white);
    g->setTable(m_liste.tablo());
}

void TOncekiSiparislerSayfasi::menuyuKur()
{
    // The menu's double-click hook and "Siparişi İncele" lead to the same handler.
    QMenu *menu = m_liste.menuKur(QStringLiteral("poponceki"), [this] { cxGridDBTableView2DblClick(); });
    QAction *incele = menu->addAction(QStringLiteral("Siparişi İncele"));
    incele->setObjectName(QStringLiteral("SiparisiIncele1"));
    menu->addSeparator();
    // Separators split the menu into three groups: inspecting the focused order, then the
    // balances, then all orders.
    QAction *bakiyeler = menu->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    bakiyeler->setObjectName(QStringLiteral("SiparisBakiyeleriniz1"));
    menu->addSeparator();
    QAction *tumu = menu->addAction(QStringLiteral("Tüm Siparişler"));
    tumu->setObjectName(QStringLiteral("T1"));
    connect(incele, &QAction::triggered, this, &TOncekiSiparislerSayfasi::SiparisiIncele1Click);
    connect(bakiyeler, &QAction::triggered, this, &TOncekiSiparislerSayfasi::SiparisBakiyeleriniz1Click);
    connect(tumu, &QAction::triggered, this, &TOncekiSiparislerSayfasi::T1Click);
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
    ArkadaYuklenenListe::Bitis bitis;
    // Only the grid hook is set; unlike the statement page, the table needs no further step after
    // loading.
    bitis.gridHazir = notlariGenislet;
    bitis.bitti = [this] { Q_EMIT yuklemeBitti(); };
    m_liste.yukle(OncekileriYukle, std::move(bitis));
}

// ------------------------------------------------------------------ actions

void TOncekiSiparislerSayfasi::cxGridDBTableView2DblClick()
{
    SiparisiIncele1Click();
}

void TOncekiSiparislerSayfasi::SiparisiIncele1Click()
{
    const grid::Grid *g = m_liste.grid();
    const Table *oncekiler = g->table();
    const qsizetype satir = g->focusedTableRow();
    // Nothing opens without a table, with a closed table, or with no focused row inside the
    // records.
    if (!oncekiler || !oncekiler->active() || satir < 0 || satir >= oncekiler->recordCount())
        return;
    const int idnoKolonu = oncekiler->indexOf(QStringLiteral("IDNO"));
    // A list without an IDNO column opens nothing.
    if (idnoKolonu < 0)
        return;
    const qint32 idno = oncekiler->value(satir, idnoKolonu).toInt();
    // window() makes the top-level window the detail window's owner.
    SiparisAyrintisiGoster(m_liste.baglam(), idno, window());
}

void TOncekiSiparislerSayfasi::SiparisBakiyeleriniz1Click()
{
    // The page does not open this window itself; whoever listens to the signal does.
    Q_EMIT bakiyelerIstendi();
}

void TOncekiSiparislerSayfasi::T1Click()
{
    // Like the balances item, this only emits a signal for the main window to answer.
    Q_EMIT tumSiparislerIstendi();
}

} // namespace zelvora
