/*
 * The order confirmation dialog. The constructor only builds the widgets; Ac then fills the
 * message and the summary and loads the delivery and cargo kinds from the server. Clicking a cargo
 * kind reloads that kind's firms into the table kargo and the combo, and choosing a firm shows the
 * firm's warning. Evet checks the three choices in turn and, only when all are made, stores the
 * firm's SIRANO in KN and the chosen kind values in td and kt before accepting, so the caller
 * should read them only after Accepted.
 */
#include "basket/onaysip.h"

#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/tablereader.h"
#include "ui/ekranyardimcilari.h"
#include "ui/mesajgoster.h"
#include "ui/radyogrubu.h"
#include "wire/objects.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvora {

namespace {

// Courier New where it is installed; the metric twin (Liberation Mono) or
// any fixed-pitch face otherwise, so the summary's colons still line up.
QFont sabitAralikli(int pixels)
{
    QFont yazi(QStringLiteral("Courier New"));
    yazi.setStyleHint(QFont::TypeWriter);
    yazi.setFixedPitch(true);
    yazi.setPixelSize(pixels);
    yazi.setBold(true);
    return yazi;
}

// Kind lists come as rows of (id, name).
void TurleriDoldur(TableReader *okuyucu, RadyoGrubu *grup)
{
    // The group is emptied first, so a missing reader leaves no kinds rather than the ones shown
    // before. Each row's column 1 becomes the caption and column 0 the value.
    grup->temizle();
    if (!okuyucu)
        return;
    while (okuyucu->next())
        grup->ekle(okuyucu->asString(1), okuyucu->asInteger(0));
}

void uyariGoster(const QString &metin, QWidget *owner)
{
    // Only the OK button is offered: the buttons are passed as a bit set, here just the mbOK bit,
    // and OK is also the default.
    MesajGoster(metin, mtUyari, 1 << mbOK, mbOK, 0, owner);
}

} // namespace

// Only the addresses of the connection and the login record are kept, so both must outlive the
// dialog.
TONAYSIP::TONAYSIP(QWidget *owner, const Connection &c, const TSonucBilgisi &_sbilgi)
    : QDialog(owner), bagc(&c), sbilgi(&_sbilgi)
{
    arayuzuKur();
}

TONAYSIP::~TONAYSIP() = default;

std::unique_ptr<TONAYSIP> TONAYSIP::Ac(QWidget *AOwner, const Connection &_c, const QString &mesaj,
                                       const TSonucBilgisi &_sbilgi, const QString &_toplam)
{
    // The widgets are built in the constructor, so Label2 and Label3 already exist when they are
    // filled here. The kinds are loaded last, once the labels are set.
    std::unique_ptr<TONAYSIP> d(new TONAYSIP(AOwner, _c, _sbilgi));
    d->Label3->setText(mesaj);
    d->toplam = _toplam;
    d->Label2->setText(OzetYazisi(_sbilgi.ADI(), _sbilgi.CariAdi(), _toplam));
    d->TurleriYukle();
    return d;
}

QString TONAYSIP::OzetYazisi(const QString &kullanici, const QString &cari, const QString &tutar)
{
    // With kullanici "A", cari "B" and tutar "10,00" this gives three CRLF-separated lines,
    // "Kullanıcı: A", "Cari     : B" and "Tutar    : 10,00". The padding lines up the colons only
    // in the fixed-pitch font that Label2 uses.
    return QStringLiteral("Kullanıcı: ") + kullanici + QStringLiteral("\r\n") +
           QStringLiteral("Cari     : ") + cari + QStringLiteral("\r\n") + QStringLiteral("Tutar    : ") +
           tutar;
}

void TONAYSIP::arayuzuKur()
{
    setObjectName(QStringLiteral("ONAYSIP"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    setFixedSize(894, 526);
    setFont(tahoma(13));

    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(10, 10, 10, 10);
    dikey->setSpacing(8);

    auto *ust = new QHBoxLayout;
    ust->setSpacing(8);
    teslimbox = new RadyoGrubu(QStringLiteral("Teslim Durumu"), this);
    teslimbox->setObjectName(QStringLiteral("teslimbox"));
    boxkargo = new RadyoGrubu(QStringLiteral("Kargo Türleri"), this);
    boxkargo->setObjectName(QStringLiteral("boxkargo"));
    connect(boxkargo, &RadyoGrubu::tiklandi, this, &TONAYSIP::boxkargoClick);

    auto *kargoKutusu = new QGroupBox(QStringLiteral("Kargo"), this);
    auto *kargoDikey = new QVBoxLayout(kargoKutusu);
    kargocombo = new QComboBox(kargoKutusu);
    kargocombo->setObjectName(QStringLiteral("kargocombo"));
    kargocombo->setEditable(false);
    connect(kargocombo, &QComboBox::currentIndexChanged, this, [this](int) { kargocomboChange(); });
    uyarikargo = new QLabel(kargoKutusu);
    uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    uyarikargo->setTextFormat(Qt::PlainText);
    uyarikargo->setWordWrap(true);
    uyarikargo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette kirmizi = uyarikargo->palette();
    kirmizi.setColor(QPalette::WindowText, QColor(180, 0, 0));
    uyarikargo->setPalette(kirmizi);
    kargoDikey->addWidget(kargocombo);
    kargoDikey->addWidget(uyarikargo, 1);

    auto *mesajKutusu = new QGroupBox(QStringLiteral("Mesaj"), this);
    auto *mesajDikey = new QVBoxLayout(mesajKutusu);
    aciklamagir = new QPlainTextEdit(mesajKutusu);
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    aciklamagir->setFont(tahoma(13, true));
    QPalette acik = aciklamagir->palette();
    acik.setColor(QPalette::Base, QColor(255, 255, 225));
    aciklamagir->setPalette(acik);
    mesajDikey->addWidget(aciklamagir);

    ust->addWidget(teslimbox, 3);
    ust->addWidget(boxkargo, 3);
    ust->addWidget(kargoKutusu, 4);
    ust->addWidget(mesajKutusu, 4);
    dikey->addLayout(ust, 5);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(sabitAralikli(16));
    dikey->addWidget(Label2, 2);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    Label3->setFont(sabitAralikli(16));
    QPalette uyari = Label3->palette();
    uyari.setColor(QPalette::WindowText, QColor(220, 0, 0));
    Label3->setPalette(uyari);
    dikey->addWidget(Label3, 1);

    Label1 = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(tahoma(20, true));
    Label1->setAlignment(Qt::AlignCenter);
    dikey->addWidget(Label1, 1);

    auto *alt = new QHBoxLayout;
    evetbuton = new QPushButton(QStringLiteral("Evet"), this);
    evetbuton->setObjectName(QStringLiteral("evetbuton"));
    hayirbuton = new QPushButton(QStringLiteral("Hayır"), this);
    hayirbuton->setObjectName(QStringLiteral("hayirbuton"));
    // With auto-default off, neither button becomes QDialog's default when it gets focus, so Enter
    // does not press Evet or Hayır.
    for (QPushButton *dugme : {evetbuton, hayirbuton}) {
        dugme->setFont(tahoma(16, true));
        dugme->setMinimumSize(160, 44);
        dugme->setAutoDefault(false);
    }
    connect(evetbuton, &QPushButton::clicked, this, &TONAYSIP::evetbutonClick);
    // Hayır rejects without setting KN, td or kt.
    connect(hayirbuton, &QPushButton::clicked, this, &QDialog::reject);
    alt->addStretch(1);
    alt->addWidget(evetbuton);
    alt->addSpacing(120);
    alt->addWidget(hayirbuton);
    alt->addStretch(1);
    dikey->addLayout(alt);
}

void TONAYSIP::TurleriYukle()
{
    // If no connection is returned, both groups stay empty and Evet will refuse with the delivery
    // warning.
    const std::unique_ptr<Connection> kopya = AcikKopya(*bagc, 1);
    if (!kopya)
        return;
    {
        // Each client lives in its own block, so it is destroyed before the connection is closed
        // at the end.
        TServerMethods1Client istemci(kopya.get());
        // With three kinds, min(1, 2) selects index 1; with a single kind, min(1, 0) selects index
        // 0.
        TurleriDoldur(istemci.TeslimVer(), teslimbox);
        // The usual kind comes second; where there is only one, it is the one.
        teslimbox->setSecili(std::min(1, teslimbox->adet() - 1));
    }
    {
        TServerMethods1Client istemci(kopya.get());
        TurleriDoldur(istemci.KargoVer(), boxkargo);
    }
    kopya->close();
}

void TONAYSIP::boxkargoClick()
{
    uyarikargo->clear();
    // The firms of the kind clicked before must not stay on offer when this
    // kind's cannot be loaded: the order would go out with a firm of another
    // kind.
    if (kargo.active())
        kargo.emptyTable();
    if (boxkargo->secili() >= 0)
        KargolariYukle(boxkargo->seciliDeger());

    // The blocker stops the clear and each addItem from calling kargocomboChange; the one call
    // that is needed is made explicitly below.
    const QSignalBlocker sessiz(kargocombo);
    kargocombo->clear();
    // The blank first item makes index 0 mean "no firm", which is how evetbutonClick treats it.
    kargocombo->addItem(QStringLiteral(" "));
    // Without an active table or an ADI column, only the blank item is offered.
    const int adi = kargo.active() ? kargo.indexOf(QStringLiteral("ADI")) : -1;
    for (qsizetype satir = 0; adi >= 0 && satir < kargo.recordCount(); ++satir)
        kargocombo->addItem(kargo.value(satir, adi).toString());
    kargocombo->setCurrentIndex(-1);
    // A count of 2 means exactly one firm besides the blank item, so it is chosen at once. Its
    // warning is shown by the direct call, because signals are still blocked.
    if (kargocombo->count() == 2) {
        kargocombo->setCurrentIndex(1);
        kargocomboChange();
    }
}

void TONAYSIP::KargolariYukle(int gn)
{
    const std::unique_ptr<Connection> baglanti = AcikKopya(*bagc, 1);
    if (!baglanti)
        return;
    {
        TServerMethods1Client istemci(baglanti.get());
        // A missing reader leaves kargo as boxkargoClick emptied it.
        if (TableReader *okuyucu = istemci.KargolarVer(gn))
            LoadFromReader(*okuyucu, kargo);
    }
    baglanti->close();
}

void TONAYSIP::kargocomboChange()
{
    uyarikargo->clear();
    if (!kargo.active() || kargocombo->currentIndex() < 0)
        return;
    // On a match, the UYARI field is read from the row that locate found. Without that column, the
    // warning stays empty.
    if (kargo.locate(QStringLiteral("ADI"), kargocombo->currentText())) {
        const Field uyari = kargo.findField(QStringLiteral("UYARI"));
        if (uyari.isValid())
            uyarikargo->setText(uyari.asString());
    }
}

void TONAYSIP::evetbutonClick()
{
    // The checks run in on-screen order, first delivery, then kind, then firm, and the first
    // missing choice warns and stops.
    if (teslimbox->secili() < 0) {
        uyariGoster(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"), this);
        return;
    }
    if (boxkargo->secili() < 0) {
        uyariGoster(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"), this);
        return;
    }
    // The firm is located again, both to reject a name that is not in the table and to make that
    // firm's row the one SIRANO is read from.
    if (kargocombo->currentIndex() <= 0 || !kargo.active() ||
        !kargo.locate(QStringLiteral("ADI"), kargocombo->currentText())) {
        uyariGoster(QStringLiteral("Lütfen Kargo  Seçiniz !"), this);
        kargocombo->setFocus();
        return;
    }
    // KN, td and kt are set only on this path, just before accept.
    KN = kargo.fieldByName(QStringLiteral("SIRANO")).asInteger();
    td = teslimbox->seciliDeger(0);
    kt = boxkargo->seciliDeger(0);
    accept();
}

} // namespace zelvora
