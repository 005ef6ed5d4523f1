#include "promotions/acilisreklam.h"

#include "promotions/hexcoz.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "ui/mesgulgostergesi.h"
#include "ui/resimcoz.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvora {

namespace {

constexpr int pencereGenisligi = 606;
constexpr int pencereYuksekligi = 480;
constexpr int resimGenisligi = 600;
constexpr int resimYuksekligi = 400;

} // namespace

// What one fetch brought back to the UI thread.
struct Tacilisreklam::Sonuc
{
    bool adetGeldi = false;
    int adet = 0;
    // False when the server gave no record for the number (it may have
    // fewer advertisements than when the window counted them) or the fetch
    // failed: the window then keeps what it shows.
    bool kayitGeldi = false;
    QString baslik;
    QImage resim; // null when the picture text is no JPEG picture
    QString arama;
};

Tacilisreklam::Tacilisreklam(QWidget *AOwner, const Connection &_c, const TSonucBilgisi &_b, int adet)
    : QDialog(AOwner), con(_c.clone()), Bilgim(GirisKopyasi(_b)), m_adet(adet)
{
    setObjectName(QStringLiteral("acilisreklam"));
    setWindowTitle(QString());
    setModal(true);
    // Every key reaches the window first, as the arrows and "any other key
    // to close" need; no control takes the focus from it.
    setFocusPolicy(Qt::StrongFocus);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);

    cxImage1 = new QLabel(this);
    cxImage1->setObjectName(QStringLiteral("cxImage1"));
    cxImage1->setFixedSize(resimGenisligi, resimYuksekligi);
    cxImage1->setAlignment(Qt::AlignCenter);
    cxImage1->setWordWrap(true);
    cxImage1->setMargin(24);
    {
        // For an advertisement without a picture its title stands in it.
        QFont yazi = cxImage1->font();
        yazi.setPixelSize(30);
        yazi.setBold(true);
        cxImage1->setFont(yazi);
    }
    cxImage1->setCursor(Qt::PointingHandCursor);
    cxImage1->installEventFilter(this);

    Button1 = new QToolButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setArrowType(Qt::LeftArrow);
    Button2 = new QToolButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setArrowType(Qt::RightArrow);

    gifstokara = new MesgulGostergesi(this);
    gifstokara->setObjectName(QStringLiteral("gifstokara"));
    gifstokara->setVisible(false);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    Button1xxx = new QPushButton(QStringLiteral("Kapat"), this);
    Button1xxx->setObjectName(QStringLiteral("Button1xxx"));
    Button1xxx->setAutoDefault(false);

    for (QWidget *w : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Button1xxx)})
        w->setFocusPolicy(Qt::NoFocus);

    connect(Button1, &QToolButton::clicked, this, &Tacilisreklam::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &Tacilisreklam::Button2Click);
    connect(Button1xxx, &QPushButton::clicked, this, &Tacilisreklam::Button1xxxClick);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(3, 0, 3, 3);
    alt->addWidget(Button1);
    alt->addWidget(Button2);
    alt->addWidget(gifstokara);
    alt->addWidget(Label2, 1);
    alt->addWidget(Button1xxx);

    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(3, 10, 3, 0);
    dikey->setSpacing(0);
    dikey->addWidget(Label1);
    dikey->addSpacing(10);
    dikey->addWidget(cxImage1, 0, Qt::AlignHCenter);
    dikey->addStretch(1);
    dikey->addLayout(alt);

    setFixedSize(pencereGenisligi, pencereYuksekligi);
    if (AOwner) {
        QRect yer(QPoint(), size());
        yer.moveCenter(AOwner->window()->geometry().center());
        move(yer.topLeft());
    }

    m_sirasi = 1;
    REsimGoster(1);
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::REsimGoster(int i)
{
    m_yukleniyor = true;
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    gifstokara->setVisible(true);

    // ReklamAl. The worker shares the connection copy: when the window
    // closes under a fetch, the fetch still ends on a connection that exists
    // and its continuation is dropped.
    auto baglanti = con;
    auto sonuc = std::make_shared<Sonuc>();
    ArkadaCalistir([baglanti, sonuc, i] {
        if (!BaglantiAc(*baglanti, 1))
            return;
        try {
            TServerMethods1Client istemci(baglanti.get());
            sonuc->adet = istemci.AcilisReklamAdet();
            sonuc->adetGeldi = true;
            if (const TAcilisEkran *kayit = istemci.AcilisREklamVer(i - 1)) {
                sonuc->kayitGeldi = true;
                sonuc->baslik = kayit->Baslik();
                sonuc->arama = kayit->Arama();
                if (const std::optional<QByteArray> baytlar = HexCoz(kayit->Resim()))
                    sonuc->resim = ResimCoz(*baytlar, ResimTuru::Jpeg);
            }
        } catch (...) {
            // A fetch that fails leaves the window as it was.
        }
        baglanti->close();
    })->Await(this, [this, sonuc, i] { ReklamGeldi(i, *sonuc); });
}

void Tacilisreklam::ReklamGeldi(int i, const Sonuc &sonuc)
{
    if (sonuc.adetGeldi)
        m_adet = sonuc.adet;
    if (sonuc.kayitGeldi) {
        m_gosterilen = i;
        Label1->setText(sonuc.baslik);
        // The picture of another advertisement must not stay under this
        // one's title.
        if (sonuc.resim.isNull())
            cxImage1->setText(sonuc.baslik);
        else
            cxImage1->setPixmap(QPixmap::fromImage(
                sonuc.resim.scaled(cxImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_arama = sonuc.arama;
    } else if (m_gosterilen > 0) {
        // The position goes back to the advertisement still on screen, so
        // "next" cannot walk on past the server's last one.
        m_sirasi = m_gosterilen;
    }
    if (m_gosterilen > 0)
        konumuYaz();
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    gifstokara->setVisible(false);
    m_yukleniyor = false;
    Q_EMIT reklamYuklendi();
}

void Tacilisreklam::konumuYaz()
{
    Label2->setText(QString::number(m_sirasi) + QStringLiteral(" / ") + QString::number(m_adet));
}

void Tacilisreklam::Button1Click()
{
    // The arrow keys come here too; one fetch at a time on `con`.
    if (m_yukleniyor || m_sirasi <= 1)
        return;
    --m_sirasi;
    REsimGoster(m_sirasi);
    konumuYaz();
}

void Tacilisreklam::Button2Click()
{
    if (m_yukleniyor || m_sirasi >= m_adet)
        return;
    ++m_sirasi;
    REsimGoster(m_sirasi);
    konumuYaz();
}

void Tacilisreklam::Button1xxxClick()
{
    reject();
}

void Tacilisreklam::cxImage1Click()
{
    if (m_arama.trimmed().isEmpty())
        reject();
    else
        accept();
}

void Tacilisreklam::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        Button1Click();
        break;
    case Qt::Key_Right:
        Button2Click();
        break;
    default:
        reject();
        break;
    }
    event->accept();
}

bool Tacilisreklam::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxImage1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        cxImage1->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        cxImage1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AcilisReklamlariGoster(SayfaBaglami &baglam, int adet, QWidget *owner,
                            const std::function<void(const QString &arama)> &baglantiyaGit)
{
    if (adet <= 0 || !baglam.bagc || !baglam.sbilgi)
        return;
    QString arama;
    {
        Tacilisreklam pencere(owner, *baglam.bagc, *baglam.sbilgi, adet);
        if (pencere.exec() != QDialog::Accepted)
            return;
        arama = pencere.arama();
    }
    // The window is gone before the link is followed: a search may bring up
    // windows of its own.
    if (baglantiyaGit)
        baglantiyaGit(arama);
}

} // namespace zelvora
