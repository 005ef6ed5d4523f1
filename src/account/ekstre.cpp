/*
 * Loads a customer's statement and shows it on the "Cari Ekstre" page. Showing the page hands
 * EkstreYukle to the shared list helper. Once the rows are in, bakiyeleriYaz writes the running
 * balance and the display formats, and the page emits yuklemeBitti. Double-clicking a row or
 * choosing "Hareket İncele" maps the row's TURADI to an invoice or collection window opened with
 * its IDNO.
 */
#include "account/ekstre.h"

#include "account/ayrintifatura.h"
#include "account/ayrintitahsilat.h"
#include "account/sunucucagrisi.h"
#include "grid/grid.h"
#include "grid/kolonlar.h"
#include "service/servermethods.h"
#include "service/yuvarla.h"
#include "table/table.h"
#include "ui/ekranyardimcilari.h"
#include "ui/sayfabaglami.h"

#include <QMenu>
#include <QShowEvent>

#include <cmath>

namespace zelvora {

namespace {

// An amount in whole kuruş. The amounts are money to two decimals; rounding
// each one first keeps the sum exact however long the statement is.
qint64 kurusa(double tutar)
{
    // llround rather than a cast: 10.10 * 100 can land a hair below 1010 in binary, and truncating
    // would give 1009.
    return std::llround(Yuvarla(tutar) * 100);
}

// The running balance and the display formats, once the rows are in; a
// statement that was never loaded has nothing to add up.
void bakiyeleriYaz(Table &EKSTRE)
{
    // EkstreBakiyeHesapla checks this too, but the early return here also skips the formatting
    // step.
    if (!EKSTRE.active())
        return;
    EkstreBakiyeHesapla(EKSTRE);
    SayiFormatla(EKSTRE);
}

} // namespace

bool EkstreYukle(const Connection &bagc, qint32 carino, Table &EKSTRE)
{
    // The call's result is inverted: anything but Tamam returns true, meaning failure. The last
    // false asks TabloyaAl for no display format, since bakiyeleriYaz formats only after the
    // balances are written.
    return KopyadaCagir(bagc, 0, [&](TServerMethods1Client &istemci) {
               return TabloyaAl(istemci.CariEkstreVer(carino), EKSTRE, false);
           }) != CagriSonucu::Tamam;
}

void EkstreBakiyeHesapla(Table &EKSTRE)
{
    if (!EKSTRE.active())
        return;
    Field borc = EKSTRE.findField(QStringLiteral("BORC"));
    Field alacak = EKSTRE.findField(QStringLiteral("ALACAK"));
    Field bakiye = EKSTRE.findField(QStringLiteral("BAKIYE"));
    Field d = EKSTRE.findField(QStringLiteral("D"));
    // All four columns must exist; otherwise the table is not touched at all.
    if (!borc.isValid() || !alacak.isValid() || !bakiye.isValid() || !d.isValid())
        return;

    // The walk moves the cursor and edits every row, so it runs between disableControls and
    // enableControls.
    EKSTRE.disableControls();
    qint64 kurus = 0;
    for (EKSTRE.first(); !EKSTRE.eof(); EKSTRE.next()) {
        // Example: a row with BORC 100,00 and ALACAK 0 gives 10000 kuruş, so BAKIYE 100 and D "B".
        // A next row with ALACAK 100,00 brings it back to 0, so D " ".
        kurus += kurusa(borc.asFloat()) - kurusa(alacak.asFloat());
        EKSTRE.edit();
        bakiye.setValue(double(kurus) / 100);
        d.setValue(kurus > 0 ? QStringLiteral("B") : kurus < 0 ? QStringLiteral("A") : QStringLiteral(" "));
        EKSTRE.post();
    }
    // The cursor is put back on the first row before the controls are enabled again.
    EKSTRE.first();
    EKSTRE.enableControls();
}

int HareketTuru(const QString &turadi)
{
    // The exact matches are tested first, so only the literal "Tediye" or "Tahsilat" counts as a
    // collection; "Tahsilat Faturası" still falls to the invoice test.
    if (turadi == QLatin1String("Tediye") || turadi == QLatin1String("Tahsilat"))
        return HareketTahsilat;
    if (turadi.contains(QLatin1String("Fatura")))
        return HareketFatura;
    return HareketDiger;
}

void HareketBelgesiniAc(const SayfaBaglami &baglam, const Table &EKSTRE, qsizetype satir, QWidget *owner)
{
    // A negative row or one past the end opens nothing.
    if (!EKSTRE.active() || satir < 0 || satir >= EKSTRE.recordCount())
        return;
    const int turKolonu = EKSTRE.indexOf(QStringLiteral("TURADI"));
    const int idnoKolonu = EKSTRE.indexOf(QStringLiteral("IDNO"));
    // Columns are found by name; if either is missing, nothing opens.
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
    // HareketDiger rows have no document window.
    default:
        break;
    }
}

TCariEkstreSayfasi::TCariEkstreSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifekstre, QWidget *parent)
    : QWidget(parent),
      m_liste(this, baglam, &SayfaBaglami::EKSTRE, gifekstre, QStringLiteral("cxGridDBTableView4"))
{
    setObjectName(QStringLiteral("cariekstresayfasi"));
    // Columns are set up before the menu, and the menu's handlers read the grid set up here.
    kolonlariKur();
    menuyuKur();
}

TCariEkstreSayfasi::~TCariEkstreSayfasi() = default;

grid::Grid *TCariEkstreSayfasi::cxGridDBTableView4() const
{
    return m_liste.grid();
}

QMenu *TCariEkstreSayfasi::popupMenu() const
{
    return m_liste.menu();
}

bool TCariEkstreSayfasi::yukleniyor() const
{
    return m_liste.yukleniyor();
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
        // Only debit and credit get a footer sum; a sum of running balances would mean nothing.
        k.footer = grid::Summary::Sum;
        return k;
    };
    // The account and the document's id are bookkeeping: never offered.
    auto kilitli = [&](const QString &alan) {
        // Hidden and not customizable, so the user can never bring these columns into view.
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

    grid::Grid *g = m_liste.grid();
    g->setFont(tahoma(15));
    g->setColumns(kolonlar);
    g->setHeaderHeight(40);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    g->setFooterVisible(true);
    // The running balance follows the server's order; a sorted view would
    // show balances that do not add up from one row to the next.
    g->setSortingAllowed(false);
    // The table is attached only once the columns and the looks are in place.
    g->setTable(m_liste.tablo());
}

void TCariEkstreSayfasi::menuyuKur()
{
    // The menu's double-click hook and "Hareket İncele" lead to the same HareketIncele1Click.
    QMenu *menu = m_liste.menuKur(QStringLiteral("popekstre"), [this] { cxGridDBTableView4DblClick(); });
    QAction *incele = menu->addAction(QStringLiteral("Hareket İncele"));
    incele->setObjectName(QStringLiteral("HareketIncele1"));
    connect(incele, &QAction::triggered, this, &TCariEkstreSayfasi::HareketIncele1Click);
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
    ArkadaYuklenenListe::Bitis bitis;
    // bakiyeleriYaz runs on the loaded table before bitti emits the signal.
    bitis.tabloHazir = bakiyeleriYaz;
    bitis.bitti = [this] { Q_EMIT yuklemeBitti(); };
    m_liste.yukle(EkstreYukle, std::move(bitis));
}

// ------------------------------------------------------------------ actions

void TCariEkstreSayfasi::cxGridDBTableView4DblClick()
{
    HareketIncele1Click();
}

void TCariEkstreSayfasi::HareketIncele1Click()
{
    const grid::Grid *g = m_liste.grid();
    const Table *ekstre = g->table();
    // The grid may have no table yet, for instance before the first load.
    if (!ekstre)
        return;
    // window() makes the top-level window the document window's owner.
    HareketBelgesiniAc(m_liste.baglam(), *ekstre, g->focusedTableRow(), window());
}

} // namespace zelvora
