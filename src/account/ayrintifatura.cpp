#include "account/ayrintifatura.h"

#include "grid/grid.h"
#include "grid/kolonlar.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "table/formatfloat.h"
#include "table/tablereader.h"
#include "ui/resimler.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zelvora {

namespace {

const QString paraBicimi = QStringLiteral("#,###,##0.00");

// One table of the invoice over a copy of the main connection opened in the
// loud form; `cagri` asks for it.
bool faturaTablosuYukle(const SayfaBaglami &baglam, Table &hedef,
                        const std::function<TableReader *(TServerMethods1Client &)> &cagri)
{
    if (!baglam.bagc)
        return false;
    const std::unique_ptr<Connection> baglanti = AcikKopya(*baglam.bagc, 1);
    if (!baglanti)
        return false;
    try {
        TServerMethods1Client istemci(baglanti.get());
        TableReader *okuyucu = cagri(istemci);
        if (!okuyucu)
            return false;
        // A reply that breaks off half way must not leave half an invoice.
        Table yeni;
        LoadFromReader(*okuyucu, yeni);
        hedef.disableControls();
        hedef = std::move(yeni);
        hedef.enableControls();
    } catch (...) {
        GenelHataGoster(std::current_exception());
        return false;
    }
    baglanti->close();
    return true;
}

QLabel *degerEtiketi(const char *ad, QWidget *parent, Qt::Alignment hiza)
{
    auto *etiket = new QLabel(parent);
    etiket->setObjectName(QLatin1String(ad));
    etiket->setTextFormat(Qt::PlainText);
    etiket->setAlignment(hiza | Qt::AlignVCenter);
    return etiket;
}

} // namespace

bool FaturaSatirlariYukle(const SayfaBaglami &baglam, Table &fatura, qint32 idno)
{
    if (!baglam.sbilgi)
        return false;
    const qint32 carino = baglam.sbilgi->CARINO();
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
    // The owner may go while the window is up (the program closing); Qt then
    // takes the window with it.
    QPointer<Tayrinti_fatura> pencere = new Tayrinti_fatura(owner);
    const auto sil = qScopeGuard([&pencere] { delete pencere.data(); });
    // Without its lines the footer alone says nothing, and asking for it
    // would only repeat the connection's messages.
    if (!FaturaSatirlariYukle(baglam, pencere->fatura, idno) || pencere->fatura.recordCount() == 0)
        return false;
    if (!FaturaAltYukle(baglam, pencere->alt, idno) || pencere->alt.recordCount() == 0)
        return false;
    pencere->EnIyile();
    pencere->exec();
    return true;
}

Tayrinti_fatura::Tayrinti_fatura(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));
    resize(1284, 636);
    // The window takes its size from the screen; on a small one the lower
    // part may squeeze rather than push the window off the screen.
    setMinimumSize(640, 400);

    auto *kok = new QVBoxLayout(this);

    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    kolonlariKur();
    m_grid->setTable(&fatura);
    m_grid->installEventFilter(this);
    kok->addWidget(m_grid, 1);

    auto *altSerit = new QHBoxLayout;
    altSerit->addWidget(bilgileriKur(), 2);
    altSerit->addWidget(toplamlariKur(), 1);

    auto *tuslar = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(ExcelResmi(), QStringLiteral("Excel Kaydet"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *dugme : {Button1, Button2}) {
        dugme->setMinimumSize(150, 40);
        dugme->setAutoDefault(false);
        tuslar->addWidget(dugme);
    }
    tuslar->addStretch();
    altSerit->addLayout(tuslar);
    kok->addLayout(altSerit);

    connect(Button1, &QPushButton::clicked, this, &Tayrinti_fatura::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tayrinti_fatura::Button2Click);
}

Tayrinti_fatura::~Tayrinti_fatura()
{
    // The grid outlives `fatura` (children go after the members).
    m_grid->setTable(nullptr);
}

void Tayrinti_fatura::kolonlariKur()
{
    using grid::ColumnDef;
    const auto kolon = grid::Kolon;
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
    oemNo.footer = grid::Summary::Count;
    ColumnDef miktar = gorunur(QStringLiteral("STOKHAR_MIKTAR"), QStringLiteral("Miktar"));
    miktar.footer = grid::Summary::Sum;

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
    for (const char *alan : {"SIPARISTIPI", "IRSALIYETIPINO", "STOKCARIKOD", "SUBE_NO", "STOKHAR_CARINO",
                             "KUR_KURSIMGE", "URETICIKODU", "DPKOD", "ENADI", "PKOD", "BELGENO", "IDNO"})
        kolonlar << kilitli(QLatin1String(alan));

    m_grid->setColumns(kolonlar);
    m_grid->setRowHeight(40);
    m_grid->setFilterButtonsVisible(true);
    m_grid->setFooterVisible(true);
}

QWidget *Tayrinti_fatura::bilgileriKur()
{
    auto *grup = new QGroupBox(QStringLiteral("Evrak Bilgileri"), this);
    grup->setObjectName(QStringLiteral("evrakbilgileri"));
    auto *izgara = new QGridLayout(grup);
    izgara->setContentsMargins(8, 4, 8, 4);
    izgara->setVerticalSpacing(2);
    const QString basliklar[] = {QStringLiteral("Evrak Cinsi:"), QStringLiteral("Temsilci:"),
                                 QStringLiteral("Tarih:"), QStringLiteral("Evrak No:"),
                                 QStringLiteral("Vade (Gün):")};
    QLabel **etiketler[] = {&_evrakcinsi, &_saticiadi, &_tarih, &_evrakno, &_vadegun};
    const char *adlar[] = {"_evrakcinsi", "_saticiadi", "_tarih", "_evrakno", "_vadegun"};
    for (int i = 0; i < 5; ++i) {
        izgara->addWidget(new QLabel(basliklar[i], grup), i, 0);
        QLabel *deger = degerEtiketi(adlar[i], grup, Qt::AlignLeft);
        deger->setMinimumWidth(160);
        izgara->addWidget(deger, i, 1);
        *etiketler[i] = deger;
    }
    izgara->setColumnStretch(1, 1);
    return grup;
}

QWidget *Tayrinti_fatura::toplamlariKur()
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("toplamlar"));
    auto *izgara = new QGridLayout(panel);
    izgara->setContentsMargins(8, 4, 8, 4);
    izgara->setVerticalSpacing(2);
    const QString basliklar[] = {QStringLiteral("Toplam:"), QStringLiteral("İndirim Toplam:"),
                                 QStringLiteral("Ara Toplam:"), QStringLiteral("Vergi:"),
                                 QStringLiteral("Genel Toplam:")};
    QLabel **etiketler[] = {&aratoplaml, &indiriml, &nettutarl, &vergil, &geneltoplaml};
    const char *adlar[] = {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"};
    for (int i = 0; i < 5; ++i) {
        izgara->addWidget(new QLabel(basliklar[i], panel), i, 0);
        QLabel *deger = degerEtiketi(adlar[i], panel, Qt::AlignRight);
        // Room for a total in the hundreds of millions without wrapping.
        deger->setMinimumWidth(deger->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 8);
        izgara->addWidget(deger, i, 1);
        *etiketler[i] = deger;
    }
    return panel;
}

void Tayrinti_fatura::EnIyile()
{
    fatura.disableControls();
    SayiFormatla(fatura);
    fatura.enableControls();

    auto toplam = [this](const char *alan) {
        return FormatFloat(paraBicimi, alt.value(0, alt.indexOf(QLatin1String(alan))).toDouble());
    };
    aratoplaml->setText(toplam("TOPLAM"));
    indiriml->setText(toplam("TOPLAMINDIRIM"));
    nettutarl->setText(toplam("MATRAH"));
    vergil->setText(toplam("KDVTUTAR"));
    geneltoplaml->setText(toplam("KDVDAHIL"));

    auto ilkSatir = [this](const char *alan) {
        return fatura.displayText(0, fatura.indexOf(QLatin1String(alan)));
    };
    _tarih->setText(ilkSatir("STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(ilkSatir("STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(ilkSatir("SATICIADI"));
    _evrakno->setText(ilkSatir("EVRAKNO"));
    _vadegun->setText(ilkSatir("STOKHAR_VADE"));

    yerlestir();
    m_grid->applyWeightedWidths();
}

void Tayrinti_fatura::yerlestir()
{
    QWidget *sahip = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *ekran = sahip ? sahip->screen() : screen();
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect alan = ekran->geometry();
    const QRect kullanilabilir = ekran->availableGeometry();
    resize(alan.width() - 80, alan.height() - 150);
    // Centred on the owner from top to bottom, but never past the screen's
    // edges: the owner may stand half off it.
    const int orta = sahip ? sahip->frameGeometry().center().y() : kullanilabilir.center().y();
    const int enAlt = std::max(kullanilabilir.top(), kullanilabilir.bottom() + 1 - height());
    move(alan.left() + 40, std::clamp(orta - height() / 2, kullanilabilir.top(), enAlt));
}

bool Tayrinti_fatura::eventFilter(QObject *watched, QEvent *event)
{
    // The columns share the grid's width whatever the window's size.
    if (watched == m_grid && event->type() == QEvent::Resize)
        m_grid->applyWeightedWidths();
    return QDialog::eventFilter(watched, event);
}

void Tayrinti_fatura::Button1Click()
{
    reject();
}

void Tayrinti_fatura::Button2Click()
{
    m_grid->exportToExcel();
}

} // namespace zelvora
