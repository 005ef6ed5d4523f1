/*
 * Loads one invoice's lines and footer and shows them in a modal window. Each loader asks for one
 * table through KopyadaCagir on a copy of the main connection, and only CagriSonucu::Tamam counts
 * as success. FaturaGoster chains lines, footer and EnIyile inside BelgeyiGoster, where a false
 * from the callback means no window opens. The window's constructor sets the grid's columns, binds
 * the grid to fatura and builds the bottom strip of header labels, totals and buttons. EnIyile
 * reads row 0 of both tables, so it may run only once each holds a row.
 */
#include "account/ayrintifatura.h"

#include "account/degergrubu.h"
#include "account/sunucucagrisi.h"
#include "grid/grid.h"
#include "grid/kolonlar.h"
#include "service/servermethods.h"
#include "table/formatfloat.h"
#include "ui/pencereyeri.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace zelvora {

namespace {

// The pattern for every total label that EnIyile fills: grouped digits with two decimals.
const QString paraBicimi = QStringLiteral("#,###,##0.00");

// One table of the invoice over a copy of the main connection opened in the
// loud form; `cagri` asks for it.
bool faturaTablosuYukle(const SayfaBaglami &baglam, Table &hedef,
                        const std::function<TableReader *(TServerMethods1Client &)> &cagri)
{
    // Without a main connection nothing is asked for; the load counts as failed and hedef is left
    // untouched.
    if (!baglam.bagc)
        return false;
    // TabloyaAl is called with false here; EnIyile applies SayiFormatla to the lines itself.
    return KopyadaCagir(*baglam.bagc, 1, [&](TServerMethods1Client &istemci) {
               return TabloyaAl(cagri(istemci), hedef, false);
           }) == CagriSonucu::Tamam;
}

} // namespace

bool FaturaSatirlariYukle(const SayfaBaglami &baglam, Table &fatura, qint32 idno)
{
    // Without a login record there is no customer number, so nothing is asked for.
    if (!baglam.sbilgi)
        return false;
    const qint32 carino = baglam.sbilgi->CARINO();
    // The lines are asked for by customer and invoice, while the footer below is asked for by idno
    // alone.
    return faturaTablosuYukle(baglam, fatura, [carino, idno](TServerMethods1Client &istemci) {
        return istemci.FaturaGetir(carino, idno);
    });
}

bool FaturaAltYukle(const SayfaBaglami &baglam, Table &alt, qint32 idno)
{
    return faturaTablosuYukle(
        baglam, alt, [idno](TServerMethods1Client &istemci) { return istemci.FaturaAltGetir(idno); });
}

bool FaturaGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner)
{
    return BelgeyiGoster<Tayrinti_fatura>(owner, [&](Tayrinti_fatura &pencere) {
        // Without its lines the footer alone says nothing, and asking for it
        // would only repeat the connection's messages.
        if (!FaturaSatirlariYukle(baglam, pencere.fatura, idno) || pencere.fatura.recordCount() == 0)
            return false;
        // An empty footer also stops the window, because EnIyile reads its totals from footer row
        // 0.
        if (!FaturaAltYukle(baglam, pencere.alt, idno) || pencere.alt.recordCount() == 0)
            return false;
        // Runs only once both tables hold at least one row.
        pencere.EnIyile();
        return true;
    });
}

Tayrinti_fatura::Tayrinti_fatura(QWidget *owner) : TBelgePenceresi(owner)
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));
    // A starting size only; EnIyile places and sizes the window again from its owner's screen.
    resize(1284, 636);
    // The window takes its size from the screen; on a small one the lower
    // part may squeeze rather than push the window off the screen.
    setMinimumSize(640, 400);

    auto *kok = new QVBoxLayout(this);
    kolonlariKur();
    cxGridDBTableView1()->setTable(&fatura);
    kok->addWidget(cxGridDBTableView1(), 1);

    auto *altSerit = new QHBoxLayout;
    // Each entry gives a caption, an object name and the address of a label member; these members
    // must be set by the time EnIyile writes to them. The stretch factors 2 and 1 make this group
    // twice as wide as the totals.
    altSerit->addWidget(DegerGrubu(QStringLiteral("Evrak Bilgileri"), "evrakbilgileri", Qt::AlignLeft,
                                   {{QStringLiteral("Evrak Cinsi:"), "_evrakcinsi", &_evrakcinsi},
                                    {QStringLiteral("Temsilci:"), "_saticiadi", &_saticiadi},
                                    {QStringLiteral("Tarih:"), "_tarih", &_tarih},
                                    {QStringLiteral("Evrak No:"), "_evrakno", &_evrakno},
                                    {QStringLiteral("Vade (Gün):"), "_vadegun", &_vadegun}},
                                   this),
                        2);
    // The five label members that EnIyile fills from the footer's TOPLAM, TOPLAMINDIRIM, MATRAH,
    // KDVTUTAR and KDVDAHIL fields, in that order.
    altSerit->addWidget(ToplamGrubu(QString(), "toplamlar",
                                    {&aratoplaml, &indiriml, &nettutarl, &vergil, &geneltoplaml}, this),
                        1);
    altSerit->addLayout(tusSutunu());
    kok->addLayout(altSerit);
}

Tayrinti_fatura::~Tayrinti_fatura()
{
    // The grid outlives `fatura` (children go after the members).
    cxGridDBTableView1()->setTable(nullptr);
}

void Tayrinti_fatura::kolonlariKur()
{
    using grid::ColumnDef;
    const auto kolon = grid::Kolon;
    // gorunur passes true and a width weight to grid::Kolon. sunulan passes false with weight 1.
    // kilitli passes false as well and also clears customizable.
    auto gorunur = [&](const QString &alan, const QString &baslik, int agirlik = 1) {
        return kolon(alan, baslik, true, agirlik);
    };
    auto sunulan = [&](const QString &alan, const QString &baslik) { return kolon(alan, baslik, false, 1); };
    // Foreign-currency figures, lot details and bookkeeping of the invoice:
    // carried with the lines, never offered.
    auto kilitli = [&](const QString &alan, const QString &baslik = QString()) {
        ColumnDef k = kolon(alan, baslik, false, 1);
        k.customizable = false;
        return k;
    };
    ColumnDef oemNo = gorunur(QStringLiteral("OEMNO"), QStringLiteral("Oem No"), 2);
    // Counting OEM numbers gives the footer a line count, and the quantity footer below sums every
    // line's STOKHAR_MIKTAR.
    oemNo.footer = grid::Summary::Count;
    ColumnDef miktar = gorunur(QStringLiteral("STOKHAR_MIKTAR"), QStringLiteral("Miktar"));
    miktar.footer = grid::Summary::Sum;

    // Listed in the order given to setColumns: the shown columns first, then the offered ones,
    // then the locked ones added below.
    QList<ColumnDef> kolonlar = {
        oemNo,
        gorunur(QStringLiteral("STOKADI"), QStringLiteral("Açıklama"), 3),
        gorunur(QStringLiteral("FINISHKOD"), QStringLiteral("Finish Kod"), 2),
        gorunur(QStringLiteral("MARKA"), QStringLiteral("Marka")),
        gorunur(QStringLiteral("MODEL"), QStringLiteral("Model")),
        gorunur(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup")),
        gorunur(QStringLiteral("BIRIM"), QStringLiteral("Birim")),
        miktar,
        gorunur(QStringLiteral("STOKHAR_TLBIRIMFIYATI"), QStringLiteral("Birim Fiyat")),
        gorunur(QStringLiteral("STOKHAR_TLTUTAR"), QStringLiteral("Tutar")),
        gorunur(QStringLiteral("STOKHAR_INDIRIM1"), QStringLiteral("%İnd1 ")),
        gorunur(QStringLiteral("STOKHAR_INDIRIM2"), QStringLiteral("%İnd2")),
        gorunur(QStringLiteral("KDV"), QStringLiteral("Kdv")),
        gorunur(QStringLiteral("STOKHAR_TOPLAMINDIRIM"), QStringLiteral("İndirim Tutarı")),
        gorunur(QStringLiteral("STOKHAR_TOPLAMMASRAF"), QStringLiteral("Masraf Toplamı")),
        gorunur(QStringLiteral("STOKHAR_NETTLBIRIMFIYATI"), QStringLiteral("Net Birim Fiyat")),
        gorunur(QStringLiteral("STOKHAR_NETTLTUTAR"), QStringLiteral("Net Tutar")),

        sunulan(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod")),
        sunulan(QStringLiteral("BARKOD"), QStringLiteral("Barkod")),
        sunulan(QStringLiteral("STOKHAR_HAREKETTARIHI"), QStringLiteral("Tarih")),
        sunulan(QStringLiteral("STOKHAR_HAREKETTIPI2"), QStringLiteral("Türü")),
        sunulan(QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No")),
        sunulan(QStringLiteral("STOKHAR_TLVERGI"), QStringLiteral("Vergi")),
        sunulan(QStringLiteral("IRSALIYEEVRAKNO"), QStringLiteral("İrsaliye No")),
        sunulan(QStringLiteral("STOKHAR_IRSTARIHI"), QStringLiteral("İrsaliye Tarihi")),
        sunulan(QStringLiteral("SATIRACIKLMASI"), QStringLiteral("Açıklama")),
        sunulan(QStringLiteral("STOKHAR_SAAT"), QStringLiteral("Saat")),
        sunulan(QStringLiteral("STOKHAR_VADE"), QStringLiteral("Vade(Gün)")),
        sunulan(QStringLiteral("SIPARISEVRAKNO"), QStringLiteral("Sipariş EvrakNo")),
        sunulan(QStringLiteral("SIPARISTARIHI"), QStringLiteral("Sipariş Tarihi")),
        sunulan(QStringLiteral("IRSALIYETIP2"), QStringLiteral("İrsaliye Tipi")),
    };
    // Discounts 3 to 8: for i = 3 the field is STOKHAR_INDIRIM3 with the caption %İnd3, and so on
    // up to 8. Discounts 1 and 2 are shown above.
    for (int i = 3; i <= 8; ++i)
        kolonlar << kilitli(QStringLiteral("STOKHAR_INDIRIM%1").arg(i), QStringLiteral("%İnd%1").arg(i));
    kolonlar << kilitli(QStringLiteral("STOKHAR_DOVIZBIRIMFIYATI"), QStringLiteral("Döviz Birim Fiyat"))
             << kilitli(QStringLiteral("STOKHAR_DOVIZVERGI"), QStringLiteral("Döviz Vergi"))
             << kilitli(QStringLiteral("STOKHAR_DOVIZTUTAR"), QStringLiteral("Döviz Tutar"))
             << kilitli(QStringLiteral("STOKHAR_PARTI"), QStringLiteral("Parti"))
             << kilitli(QStringLiteral("STOKHAR_BEDEN"), QStringLiteral("Beden"))
             << kilitli(QStringLiteral("STOKHAR_RENK"), QStringLiteral("Renk"))
             << kilitli(QStringLiteral("STOKHAR_MASRAF1"), QStringLiteral("%Masraf1"))
             << kilitli(QStringLiteral("STOKHAR_MASRAF2"), QStringLiteral("%Masraf2"))
             << kilitli(QStringLiteral("STOKHAR_DOVIZTOPLAMINDIRIM"), QStringLiteral("Döviz İndirim Tutar"))
             << kilitli(QStringLiteral("STOKHAR_DOVIZTOPLAMMASRAF"), QStringLiteral("Döviz Masraf Tutarı"))
             << kilitli(QStringLiteral("STOKHAR_NETDOVIZBIRIMFIYATI"),
                        QStringLiteral("Net Döviz Birim Fiyat"))
             << kilitli(QStringLiteral("STOKHAR_NETDOVIZTUTAR"), QStringLiteral("Net Döviz Tutar"))
             << kilitli(QStringLiteral("STOKHAR_KURTL"), QStringLiteral("KurTL"))
             << kilitli(QStringLiteral("SATICIADI"), QStringLiteral("Satıcısı"));
    // These fields get kilitli's default empty caption.
    for (const char *alan : {"SIPARISTIPI", "IRSALIYETIPINO", "STOKCARIKOD", "SUBE_NO", "STOKHAR_CARINO",
                             "KUR_KURSIMGE", "URETICIKODU", "DPKOD", "ENADI", "PKOD", "BELGENO", "IDNO"})
        kolonlar << kilitli(QLatin1String(alan));

    grid::Grid *g = cxGridDBTableView1();
    g->setColumns(kolonlar);
    g->setRowHeight(40);
    g->setFilterButtonsVisible(true);
    // Without a visible footer, the Count and Sum summaries set above would not be shown.
    g->setFooterVisible(true);
}

void Tayrinti_fatura::EnIyile()
{
    // The format change is bracketed by disableControls and enableControls, and the two calls must
    // stay paired.
    fatura.disableControls();
    SayiFormatla(fatura);
    fatura.enableControls();

    auto toplam = [this](const char *alan) {
        // Each total is footer row 0 looked up by field name, read as a double and formatted with
        // paraBicimi.
        return FormatFloat(paraBicimi, alt.value(0, alt.indexOf(QLatin1String(alan))).toDouble());
    };
    aratoplaml->setText(toplam("TOPLAM"));
    indiriml->setText(toplam("TOPLAMINDIRIM"));
    nettutarl->setText(toplam("MATRAH"));
    vergil->setText(toplam("KDVTUTAR"));
    geneltoplaml->setText(toplam("KDVDAHIL"));

    auto ilkSatir = [this](const char *alan) {
        // Only the first line is read, and its display text is used, so each header label shows
        // the value as the grid shows it.
        return fatura.displayText(0, fatura.indexOf(QLatin1String(alan)));
    };
    _tarih->setText(ilkSatir("STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(ilkSatir("STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(ilkSatir("SATICIADI"));
    _evrakno->setText(ilkSatir("EVRAKNO"));
    _vadegun->setText(ilkSatir("STOKHAR_VADE"));

    SahibininEkraninaYerlestir(this, 40, 80, 150);
    // The columns are fitted after the window has been placed and sized.
    KolonGenislikAyarla();
}

} // namespace zelvora
