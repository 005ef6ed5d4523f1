/*
 * Builds and runs the password-change request window. The constructor copies the login record,
 * builds the boxes, fixes the workstation ID and then pre-fills the address boxes from the server
 * card for that ID. "Gönder" checks the required boxes and only then sends every box to
 * MailGonserCari, with the window title as subject, and reports the server's answer. Each server
 * call closes con, opens it, and closes it again after success and after an exception.
 */
#include "requests/kullanicikayit.h"

#include "requests/istasyon.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/mesajistegi.h"
#include "service/servermethods.h"
#include "ui/ekranyardimcilari.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// Used both as the window title and as the subject of the sent request.
const QString pencereBasligi = QStringLiteral("Şifre Değiştirme İsteği");
// The server answers 1 when it has stored the request.
constexpr qint32 kabulEdildi = 1;

QLabel *baslik(const QString &metin, QWidget *parent)
{
    auto *etiket = new QLabel(metin, parent);
    QFont yazi = etiket->font();
    yazi.setUnderline(true);
    etiket->setFont(yazi);
    return etiket;
}

void uyar(const QString &metin, QWidget *owner)
{
    // A warning box that offers only OK, which is also its default.
    MesajGoster(metin, mtUyari, 1 << mbOK, mbOK, 0, owner);
}

} // namespace

Tkullanicikayit::Tkullanicikayit(QWidget *AOwner, const Connection &_c, const TSonucBilgisi &_b)
    : QDialog(AOwner), con(_c.clone()), Bilgim(std::make_unique<TSonucBilgisi>())
{
    setObjectName(QStringLiteral("kullanicikayit"));
    setModal(true);
    setFont(tahoma(13, true));
    // Bilgim is the dialog's own TSonucBilgisi, filled from _b through Kopyala.
    Bilgim->Kopyala(_b);
    // The boxes must exist before the lines below write into them.
    kutulariKur();

    // Set before CariBilgileriniDoldur, which looks the card up by _idsi; the same ID is sent with
    // the request.
    _idsi = IstekIstasyonu(*Bilgim);
    lblid->setText(QStringLiteral("Bilgisayar ID: ") + _idsi);
    kullaniciadi->setText(Bilgim->ADI());
    firmaadi->setText(Bilgim->CariAdi());
    CariBilgileriniDoldur();
    setWindowTitle(pencereBasligi);
}

Tkullanicikayit::~Tkullanicikayit() = default;

void Tkullanicikayit::kutulariKur()
{
    auto kutu = [this](const char *ad) {
        auto *k = new QLineEdit(this);
        k->setObjectName(QString::fromLatin1(ad));
        return k;
    };
    lblid = new QLabel(this);
    lblid->setObjectName(QStringLiteral("lblid"));
    lblid->setTextInteractionFlags(Qt::TextSelectableByMouse);
    firmaadi = kutu("firmaadi");
    adres1 = kutu("adres1");
    adres2 = kutu("adres2");
    ilce = kutu("ilce");
    sehir = kutu("sehir");
    telefon = kutu("telefon");
    fax = kutu("fax");
    vd = kutu("vd");
    vn = kutu("vn");
    yetkili = kutu("yetkili");
    kullaniciadi = kutu("kullaniciadi");
    // The wished password is typed to be read back: it stays in clear.
    sifre = kutu("sifre");
    mail = kutu("mail");
    kargoambar = kutu("kargoambar");

    auto *izgara = new QGridLayout;
    izgara->setHorizontalSpacing(8);
    izgara->setVerticalSpacing(6);
    izgara->setColumnStretch(1, 1);
    izgara->setColumnStretch(2, 1);
    int sira = 0;
    // Adds one labelled row at sira and advances it. Two boxes take columns 1 and 2, which have
    // equal stretch and so split the width; a single box spans both columns.
    auto satir = [&](const QString &etiket, QLineEdit *ilk, QLineEdit *ikinci = nullptr) {
        auto *e = new QLabel(etiket, this);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setBuddy(ilk);
        izgara->addWidget(e, sira, 0);
        if (ikinci) {
            izgara->addWidget(ilk, sira, 1);
            izgara->addWidget(ikinci, sira, 2);
        } else {
            izgara->addWidget(ilk, sira, 1, 1, 2);
        }
        ++sira;
    };
    // Section headings span all three columns and take a row of their own.
    izgara->addWidget(baslik(QStringLiteral("Firma Bilgileri"), this), sira++, 0, 1, 3);
    satir(QStringLiteral("Firma Adı:"), firmaadi);
    satir(QStringLiteral("Adres:"), adres1);
    satir(QStringLiteral("Adres2:"), adres2);
    satir(QStringLiteral("İlçe/Şehir:"), ilce, sehir);
    satir(QStringLiteral("Telefon/Fax:"), telefon, fax);
    satir(QStringLiteral("Vergi Dairesi / No:"), vd, vn);
    satir(QStringLiteral("Yetkili:"), yetkili);
    izgara->addWidget(baslik(QStringLiteral("Kullanıcı Bilgileri"), this), sira++, 0, 1, 3);
    satir(QStringLiteral("Kullanıcı Adı:"), kullaniciadi);
    satir(QStringLiteral("Şifre:"), sifre);
    satir(QStringLiteral("Mail:"), mail);
    satir(QStringLiteral("Kargo Ambar:"), kargoambar);

    Button2 = new QPushButton(QStringLiteral("Gönder"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &Tkullanicikayit::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &Tkullanicikayit::Button1Click);

    auto *alt = new QHBoxLayout;
    alt->addWidget(Button2);
    alt->addStretch(1);
    alt->addWidget(Button1);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(12, 10, 12, 10);
    duzen->addWidget(lblid);
    duzen->addLayout(izgara);
    duzen->addStretch(1);
    duzen->addLayout(alt);

    resize(705, 514);
}

void Tkullanicikayit::CariBilgileriniDoldur()
{
    // Any open session is closed first, so BaglantiAc starts from a closed connection. If it
    // fails, the method returns quietly and the boxes keep what they have.
    con->close();
    if (!BaglantiAc(*con, 1))
        return;
    try {
        TServerMethods1Client istemci(con.get());
        // A workstation without a customer gets an empty card or none: the
        // boxes then stay as they are.
        if (const TMobilCariBilgisi *kart = istemci.MobilCariBilgisiGetir(0, _idsi)) {
            // Only the address, phone and tax boxes come from the card; the firm and user names
            // came from the login record, and the other boxes are left for the user.
            adres1->setText(kart->ADRES1());
            adres2->setText(kart->ADRES2());
            ilce->setText(kart->ILCE());
            sehir->setText(kart->SEHIR());
            telefon->setText(kart->TEL1());
            fax->setText(kart->FAX1());
            vd->setText(kart->VERGIDAIRESI());
            vn->setText(kart->VERGINO());
        }
    } catch (...) {
        // The error is shown only after the connection is closed; boxes filled before the throw
        // keep their texts.
        con->close();
        GenelHataGoster(std::current_exception());
        return;
    }
    con->close();
}

bool Tkullanicikayit::AlanlariKontrolEt()
{
    // The table's order is the order of checking, and only the first empty box is reported.
    // Example: with "Firma Adı" filled and "Adres" holding only spaces, trimming leaves it empty,
    // so adres1 is selected and focused, "Adres boş olamaz !" is shown and false is returned.
    // adres2, fax, vd, vn and kargoambar may stay empty.
    const struct
    {
        QLineEdit *kutu;
        const char *mesaj;
    } zorunlular[] = {
        {firmaadi, "Firma Adı boş olamaz !"},
        {adres1, "Adres boş olamaz !"},
        {ilce, "İlçe Adı boş olamaz !"},
        {sehir, "Şehir Adı boş olamaz !"},
        {telefon, "Telefon  boş olamaz !"},
        {yetkili, "Yetkili  boş olamaz !"},
        {kullaniciadi, "Kullanıcı  boş olamaz !"},
        {sifre, "Şifre  boş olamaz !"},
        {mail, "Mail  boş olamaz !"},
    };
    for (const auto &z : zorunlular) {
        if (!z.kutu->text().trimmed().isEmpty())
            continue;
        z.kutu->selectAll();
        z.kutu->setFocus(Qt::OtherFocusReason);
        // The messages contain Turkish letters, so they are decoded as UTF-8.
        uyar(QString::fromUtf8(z.mesaj), this);
        return false;
    }
    return true;
}

void Tkullanicikayit::Button2Click()
{
    // Nothing is sent until every required box has text.
    if (AlanlariKontrolEt())
        SifreIstegiGonder();
}

void Tkullanicikayit::Button1Click()
{
    reject();
}

void Tkullanicikayit::SifreIstegiGonder()
{
    con->close();
    if (!BaglantiAc(*con, 1))
        return;
    qint32 cevap = 0;
    try {
        TServerMethods1Client istemci(con.get());
        // Each box is sent as typed, without trimming, with the workstation ID first and the
        // window title as subject.
        cevap = istemci.MailGonserCari(_idsi, pencereBasligi, firmaadi->text(), adres1->text(),
                                       adres2->text(), ilce->text(), sehir->text(), telefon->text(),
                                       fax->text(), vd->text(), vn->text(), yetkili->text(),
                                       kullaniciadi->text(), sifre->text(), mail->text(), kargoambar->text());
    } catch (...) {
        // On an exception, only the general error is shown and no message about the request.
        con->close();
        GenelHataGoster(std::current_exception());
        return;
    }
    con->close();
    // Only a request the server has stored is reported as sent.
    if (cevap == kabulEdildi)
        MesajGoster(QStringLiteral("İsteğiniz Gönderildi!"), mtBilgi, 1 << mbOK, mbOK, 0, this);
    else
        MesajGoster(QStringLiteral("İsteğiniz Gönderilemedi!\r\nLütfen Tekrar Deneyin !"), mtHata, 1 << mbOK,
                    mbOK, 0, this);
}

void SifreIstegiGoster(SayfaBaglami &baglam, QWidget *owner)
{
    // No window is shown when the context lacks a connection or a login record.
    if (!baglam.bagc || !baglam.sbilgi)
        return;
    // The window lives on this stack frame; exec blocks until it closes, and returning frees it.
    Tkullanicikayit pencere(owner, *baglam.bagc, *baglam.sbilgi);
    pencere.exec();
}

} // namespace zelvora
