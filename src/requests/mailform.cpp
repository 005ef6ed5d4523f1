/*
 * Lets the customer write a mail with a subject and body and send it through the server in the
 * background. Button2Click checks both fields, disables "Gönder", packs the workstation ID,
 * subject and body into a Gonderi and runs MailGonder on it away from the window. The completion
 * callback reports the outcome, re-enables the button and emits gonderimBitti. While the button is
 * disabled, the window refuses every way of closing.
 */
#include "requests/mailform.h"

#include "requests/istasyon.h"
#include "requests/virgullumetin.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/mesajistegi.h"
#include "service/servermethods.h"
#include "ui/ekranyardimcilari.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// The server answers 1 when it has stored the mail.
constexpr qint32 kabulEdildi = 1;

} // namespace

// Copies of what the background job needs, taken on the window's side so the job reads no widgets.
struct Tmailform::Gonderi
{
    QString idsi;
    QString baslik;
    QString konu; // comma-text
};

Tmailform::Tmailform(QWidget *AOwner, const Connection &_c, const TSonucBilgisi &_b)
    : QDialog(AOwner), con(_c.clone()), Bilgim(std::make_unique<TSonucBilgisi>())
{
    setObjectName(QStringLiteral("mailform"));
    setModal(true);
    setWindowTitle(QStringLiteral("Mail Gönder"));
    setFont(tahoma(11));
    // The dialog's own record, filled from _b through Kopyala; the workstation ID is read from it
    // when a mail is sent.
    Bilgim->Kopyala(_b);

    baslik = new QLineEdit(this);
    baslik->setObjectName(QStringLiteral("baslik"));
    konu = new QPlainTextEdit(this);
    konu->setObjectName(QStringLiteral("konu"));
    konu->setFixedSize(560, 324);
    // No wrapping, and both scroll bars are always shown, so the body keeps the lines exactly as
    // the user typed them.
    konu->setLineWrapMode(QPlainTextEdit::NoWrap);
    konu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    konu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *izgara = new QGridLayout;
    izgara->setHorizontalSpacing(8);
    auto *konuEtiketi = new QLabel(QStringLiteral("Konu:"), this);
    konuEtiketi->setBuddy(baslik);
    auto *mailEtiketi = new QLabel(QStringLiteral("Mail:"), this);
    mailEtiketi->setBuddy(konu);
    izgara->addWidget(konuEtiketi, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    izgara->addWidget(baslik, 0, 1);
    izgara->addWidget(mailEtiketi, 1, 0, Qt::AlignRight | Qt::AlignTop);
    izgara->addWidget(konu, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    izgara->setColumnStretch(1, 1);

    Button2 = new QPushButton(QStringLiteral("Gönder"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &Tmailform::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &Tmailform::Button1Click);

    auto *alt = new QHBoxLayout;
    alt->addWidget(Button2);
    alt->addStretch(1);
    alt->addWidget(Button1);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(12, 10, 12, 10);
    duzen->addLayout(izgara);
    duzen->addStretch(1);
    duzen->addLayout(alt);

    resize(671, 451);
    baslik->setFocus(Qt::OtherFocusReason);
}

Tmailform::~Tmailform() = default;

bool Tmailform::gonderiliyor() const
{
    // The disabled "Gönder" button is the only record that a send is running.
    return !Button2->isEnabled();
}

bool Tmailform::MailKontrol()
{
    if (baslik->text().trimmed().isEmpty()) {
        baslik->selectAll();
        baslik->setFocus(Qt::OtherFocusReason);
        MesajGoster(QStringLiteral("Lütfen Başlık Giriniz !"), mtUyari, 1 << mbOK, mbOK, 0, this);
        return false;
    }
    if (konu->toPlainText().trimmed().isEmpty()) {
        konu->selectAll();
        konu->setFocus(Qt::OtherFocusReason);
        MesajGoster(QStringLiteral("Lütfen Konu Giriniz !"), mtUyari, 1 << mbOK, mbOK, 0, this);
        return false;
    }
    return true;
}

void Tmailform::Button2Click()
{
    // A call during a send, or with a blank field, does nothing.
    if (gonderiliyor() || !MailKontrol())
        return;
    Button2->setEnabled(false);

    auto gonderi = std::make_shared<Gonderi>();
    gonderi->idsi = IstekIstasyonu(*Bilgim);
    gonderi->baslik = baslik->text();
    // The body is split into lines and joined into the comma-text that the server call takes.
    gonderi->konu = VirgulluMetin(SatirlaraBol(konu->toPlainText()));
    // The flag starts as true, the failure value, and the job overwrites it with MailGonder's
    // result; the callback reads the same shared flag.
    auto h = std::make_shared<bool>(true);
    // Copying the shared pointer into the lambda keeps the connection alive for the job.
    std::shared_ptr<Connection> baglanti = con;
    ArkadaCalistir([baglanti, gonderi, h] { *h = MailGonder(*baglanti, *gonderi); })->Await(this, [this, h] {
        if (*h)
            MesajGoster(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"), mtHata, 1 << mbOK,
                        mbOK, 0, this);
        else
            MesajGoster(QStringLiteral("Mail Gönderildi !"), mtBilgi, 1 << mbOK, mbOK, 0, this);
        Button2->setEnabled(true);
        Q_EMIT gonderimBitti(*h);
    });
}

bool Tmailform::MailGonder(Connection &con, const Gonderi &gonderi)
{
    // Every path that does not get an answer of 1 returns true, meaning failure: no connection, no
    // card for the workstation, an exception, or any other answer.
    if (!BaglantiAc(con, 1))
        return true;
    bool hata = true;
    try {
        TServerMethods1Client kartIstemcisi(&con);
        const TMobilCariBilgisi *kart = kartIstemcisi.MobilCariBilgisiGetir(0, gonderi.idsi);
        if (kart) {
            TServerMethods1Client mailIstemcisi(&con);
            // The user's password never travels in a mail: its field goes empty.
            const qint32 cevap = mailIstemcisi.MailGonserCariNormal(
                gonderi.idsi, gonderi.baslik, kart->CARIADI(), kart->ADRES1(), kart->ADRES2(), kart->ILCE(),
                kart->SEHIR(), kart->TEL1(), kart->FAX1(), kart->VERGIDAIRESI(), kart->VERGINO(),
                kart->YETKILI(), kart->KULLANICIADI(), QString(), kart->MAIL(), QString(), gonderi.konu);
            hata = cevap != kabulEdildi;
        }
    } catch (...) {
        hata = true;
    }
    // Closed on every path that opened it, exceptions included, since the catch swallows them.
    con.close();
    return hata;
}

void Tmailform::Button1Click()
{
    // Kapat, Escape and the title-bar close are all refused while a send runs, so the window stays
    // alive for the completion callback that uses it.
    if (!gonderiliyor())
        close();
}

void Tmailform::reject()
{
    // Escape and the window's own close button end here too.
    if (!gonderiliyor())
        QDialog::reject();
}

void Tmailform::closeEvent(QCloseEvent *event)
{
    if (gonderiliyor()) {
        // Ignoring the event keeps the window open until the send ends.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MailFormuGoster(SayfaBaglami &baglam, QWidget *owner)
{
    if (!baglam.bagc || !baglam.sbilgi)
        return;
    // The window lives on this frame; exec returns only after it closes, and the send guard delays
    // closing until the callback has run.
    Tmailform pencere(owner, *baglam.bagc, *baglam.sbilgi);
    pencere.exec();
}

} // namespace zelvora
