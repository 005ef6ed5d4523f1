/*
 * Main window: it runs the login before anything of its own shows, then builds a header, a search
 * bar, a banner strip, nine tabs and a bottom marquee panel. FormCreate keeps a strict order.
 * Connection parameters and machine details come first because the login gets them, and the frame
 * comes next because the shared context m_baglam names its tab widget. The user kind is set after
 * that, and only then the pages, which read the kind from the context. Every page receives
 * m_baglam; the balances tab alone is built on entering and deleted on leaving. A background chain
 * started last fills the header, banners and counts, and ends by showing the opening adverts.
 */
#include "app/form1.h"

#include "ui/durumaciklamasi.h"
#include "ui/ekranyardimcilari.h"

#include "account/bakiyesiparisler.h"
#include "account/ekstre.h"
#include "account/oncekisiparisler.h"
#include "app/girisform.h"
#include "app/kayanyazi.h"
#include "app/zirconstyle.h"
#include "basket/sepetsayfasi.h"
#include "catalogue/stokayarinti.h"
#include "catalogue/stoklistesi.h"
#include "catalogue/tumsiparisler.h"
#include "promotions/acilisreklam.h"
#include "promotions/duyurular.h"
#include "promotions/kampanyali.h"
#include "promotions/sanalpos.h"
#include "promotions/yenistoklar.h"
#include "representative/raporform.h"
#include "requests/kullanicikayit.h"
#include "requests/mailform.h"
#include "service/oturumkapat.h"
#include "service/seams.h"
#include "ui/mesajgoster.h"
#include "ui/mesgulgostergesi.h"
#include "ui/resimler.h"
#include "wire/objects.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>

namespace zelvora {

namespace {

// The window's caption; the shorter name below is the application name set on QApplication.
const QString pencereBasligi = QStringLiteral("Zelvora B2B Programı");
const QString uygulamaBasligi = QStringLiteral("Zelvora B2B");

// A one-pixel horizontal rule in the theme's frame colour, placed between the header and the
// search bar.
QFrame *yatayCizgi(QWidget *parent)
{
    auto *cizgi = new QFrame(parent);
    cizgi->setFixedHeight(1);
    cizgi->setAutoFillBackground(true);
    QPalette renkler = cizgi->palette();
    renkler.setColor(QPalette::Window, zircon::cerceve);
    cizgi->setPalette(renkler);
    return cizgi;
}

// Without auto-fill the palette's Window colour is not painted, so both the flag and the colour
// are needed.
void zeminRengi(QWidget *widget, const QColor &renk)
{
    widget->setAutoFillBackground(true);
    QPalette renkler = widget->palette();
    renkler.setColor(QPalette::Window, renk);
    widget->setPalette(renkler);
}

} // namespace

// An empty GirisPenceresi makes GirisYap fall back to the login dialog; the second constructor
// lets a caller supply its own login step instead.
TForm1::TForm1(QWidget *parent) : TForm1(GirisPenceresi(), parent) {}

TForm1::TForm1(GirisPenceresi giris, QWidget *parent) : QMainWindow(parent), m_giris(std::move(giris))
{
    FormCreate();
}

TForm1::~TForm1()
{
    // The pages show the window's own tables and login record; they go
    // while those still exist, not after the members, as Qt would have it.
    delete sayfalar;
}

void TForm1::SayiFormatla(Table &table) const
{
    zelvora::SayiFormatla(table);
}

// ------------------------------------------------------------------ start-up

void TForm1::FormCreate()
{
    // The opening-advert count starts at zero, so AcilisReklamGoster shows nothing until
    // AcilisReklamAdetiYaz sets a count.
    _acilisadet = 0;
    _acilisgoruldu = false;

    QApplication::setApplicationName(uygulamaBasligi);
    setWindowTitle(pencereBasligi);
    // The screen-wide message font: message dialogs and boxes are set in 15 points.
    QFont mesajYazisi = ZirconYazisi(13);
    mesajYazisi.setPointSize(15);
    QApplication::setFont(mesajYazisi, "zelvora::TMesajForm");
    QApplication::setFont(mesajYazisi, "QMessageBox");

    Seams &seams = Seams::current();
    // Filled with the machine's details before GirisYap, which hands this record to the login.
    sbilgi = std::make_unique<TSonucBilgisi>();
    sbilgi->setBilgiSayarAdi(seams.computerName());
    sbilgi->setBilgisayarKullanici(seams.userName());
    sbilgi->setIcip(seams.localIp());
    sbilgi->setBILGISAYARID(seams.workstationId());

    const Dagitim dagitim = seams.dagitim();
    // The connection gets host, certificate and port before GirisYap hands it to the login.
    bagc.setParam(QStringLiteral("HostName"), dagitim.sunucuAdresi);
    bagc.setParam(QStringLiteral("SunucuSertifikasi"), dagitim.sunucuSertifikasi);
    bagc.setParam(QStringLiteral("Port"), QString::number(dagitim.sunucuPortu));

    // The login first: nothing of this window shows before it, and building
    // this window's frame first kept the login from painting for as long.
    const bool girdi = GirisYap();
    arayuzuKur();

    // The menu's website item shows the deployment's web address, which SiteMenuItemClick opens.
    m_webAdresi = dagitim.webAdresi;
    SiteMenuItem->setText(m_webAdresi);

    // Filled after arayuzuKur because it names the tab widget built there. It is filled even
    // without a login, so the context is complete whatever follows.
    m_baglam.bagc = &bagc;
    m_baglam.sbilgi = sbilgi.get();
    m_baglam.stok = &stok;
    m_baglam.sepet = &sepet;
    m_baglam.ONCEKILER = &ONCEKILER;
    m_baglam.EKSTRE = &EKSTRE;
    m_baglam.YENILER = &YENILER;
    m_baglam.kampstok = &kampstok;
    m_baglam.sayfalar = sayfalar;

    // Without a login, terminate has already been asked for; should it return, the window keeps
    // its frame but gets no pages.
    if (!girdi)
        return;
    // The user kind goes into the context before any page is built, because the pages read it for
    // their columns.
    KullaniciTipiUygula(sbilgi->MusteriTipi());
    stokListesiniKur();
    sepetSayfasiniKur();
    oncekiSayfasiniKur();
    ekstreSayfasiniKur();
    tanitimSayfalariniKur();
    CariDegistirmeyiBagla();
    // Every tab change is checked: any current tab other than the balances deletes their page.
    connect(sayfalar, &QTabWidget::currentChanged, this, [this] {
        if (sayfalar->currentWidget() == sTabbakiyeler)
            sTabbakiyelerShow();
        else
            sTabbakiyelerHide();
    });

    // The window shows at once; the header, banners and counts follow.
    ZincirPenceresi *pencere = this;
    // The chain starts once the window can show. Its final callback shows the opening adverts and
    // only then marks start-up as finished through baslangicBittiChanged.
    ArkaPlanZinciri::Baslat(std::make_shared<ArkaPlanZinciri>(bagc, *sbilgi, this, pencere), [this] {
        AcilisReklamGoster();
        m_baslangicBitti = true;
        Q_EMIT baslangicBittiChanged();
    });
}

bool TForm1::GirisYap()
{
    bool girdi = false;
    // A supplied login step replaces the dialog entirely; it gets the connection and the record to
    // fill.
    if (m_giris) {
        girdi = m_giris(bagc, *sbilgi);
    } else {
        // No Qt parent: the login is a window of its own with its own
        // task-bar entry, since this one is not visible yet.
        Tgirisform giris;
        giris.bagim = &bagc;
        giris.Bilgim = sbilgi.get();
        girdi = giris.exec() == QDialog::Accepted;
    }
    // A refused or cancelled login ends the process, and false tells FormCreate to stop before the
    // pages.
    if (!girdi) {
        Seams::current().terminate(0);
        return false;
    }
    return true;
}

void TForm1::KullaniciTipiUygula(int tip)
{
    // Set once; the pages read the kind from their context when they build
    // their columns, and it does not change again for the run.
    m_baglam.MusteriTipi = tip;
    // Kinds 1 and 2 get the customer-change button and the reports item. Kinds 3 and 4 keep
    // reports hidden, and 4 also loses the campaign tab. Any other kind leaves the hidden defaults
    // from the build.
    if (tip == 1 || tip == 2) {
        musteritus->setVisible(true);
        R1->setVisible(true);
    }
    if (tip == 3)
        R1->setVisible(false);
    if (tip == 4) {
        sayfalar->setTabVisible(sayfalar->indexOf(skampanyali), false);
        R1->setVisible(false);
    }
}

void TForm1::AcilisReklamGoster()
{
    // Shown only when a count has arrived and the adverts are not marked as seen; the count is
    // passed on to AcilisReklamlariGoster.
    if (_acilisgoruldu || _acilisadet == 0)
        return;
    // A link in an advert goes through BaglantiyaGit, the same route an announcement's link takes.
    AcilisReklamlariGoster(m_baglam, _acilisadet, this,
                           [this](const QString &arama) { BaglantiyaGit(arama); });
}

// ------------------------------------------------------------------ closing

void TForm1::closeEvent(QCloseEvent *event)
{
    FormCloseQuery(event);
}

void TForm1::FormCloseQuery(QCloseEvent *event)
{
    // Ignored up front, so answering No, or a terminate that returns, leaves the window open.
    event->ignore();
    // The Yes and No buttons are passed as a bit set, with Yes as the default.
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtSoru, (1 << mbYes) | (1 << mbNo),
                    mbYes, 0, this) == mrYes) {
        // The process ends at once; only the session is ended first, so the
        // key left in memory of a shared machine opens nothing.
        OturumuKapat(bagc);
        Seams::current().terminate(0);
        return;
    }
}

void TForm1::G1Click()
{
    // Exit from the menu goes through close(), so it asks the same question as the window's close
    // button.
    close();
}

void TForm1::SiteMenuItemClick()
{
    // Focus goes back to the search box after the address is handed off to be opened.
    Seams::current().openUrl(QUrl(m_webAdresi));
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show moves focus to the search box; later shows keep whatever had focus.
    if (m_ilkGosterim) {
        m_ilkGosterim = false;
        araedit->setFocus();
    }
}

// ------------------------------------------------------------ the chain's work

void TForm1::AnaBilgiAl()
{
    // The representative's line joins name, phone and mail into one label.
    kullanicilbl->setText(sbilgi->ADI());
    cariadilbl->setText(sbilgi->CariAdi());
    saticilbl->setText(sbilgi->SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi->SaticiTelefon() +
                       QStringLiteral(" email: ") + sbilgi->SaticiMail());
}

void TForm1::KayanYaziYaz(const QString &metin)
{
    // The marquee is stopped while its items are replaced; blank text leaves it running with no
    // item.
    kayanyazi->setAktif(false);
    kayanyazi->temizle();
    if (!metin.trimmed().isEmpty()) {
        const int oge = kayanyazi->ogeEkle();
        kayanyazi->setOgeMetni(oge, metin);
        // The text is shown as HTML markup rather than plain text.
        kayanyazi->setOgeTuru(oge, KayanYazi::OgeTuru::Html);
    }
    kayanyazi->setAktif(true);
}

void TForm1::BannerGoster(BannerYeri yer, const std::optional<QByteArray> &resim)
{
    switch (yer) {
    case BannerYeri::Baslik:
        // No header picture keeps whatever the header showed before.
        if (resim)
            gifYukle(RxGIFAnimator1, *resim, true);
        break;
    case BannerYeri::Serit:
        if (resim) {
            gifYukle(RxGIFAnimator2, *resim, false);
        } else {
            // Without a strip picture the strip collapses to zero height, as it was at the build.
            RxGIFAnimator2->clear();
            RxGIFAnimator2->setFixedHeight(0);
        }
        break;
    case BannerYeri::Alt:
        if (!resim) {
            // Without a bottom picture the panel returns to 40 pixels, the height of the text
            // marquee alone.
            Panel5->setFixedHeight(40);
        } else if (resim->size() >= 11) {
            QPixmap bmp;
            if (!bmp.loadFromData(*resim, "BMP"))
                break;
            // The decoded bitmap is kept in Image3 and becomes the single item of the picture
            // marquee, which takes its height.
            Image3 = bmp;
            RealTimeMarquee1->temizle();
            RealTimeMarquee1->setOgeResmi(RealTimeMarquee1->ogeEkle(), Image3);
            RealTimeMarquee1->setFixedHeight(Image3.height());
            RealTimeMarquee1->setVisible(true);
            RealTimeMarquee1->setAktif(true);
            // The panel keeps 40 pixels for the text marquee below the picture: a 60-pixel picture
            // makes it 100 high.
            Panel5->setFixedHeight(Image3.height() + 40);
        }
        break;
    }
}

void TForm1::gifYukle(QLabel *alan, const QByteArray &resim, bool genisligiAl)
{
    // Buffer and movie are both children of the label, which is how an old buffer is recognised as
    // this code's own when it is replaced.
    auto *tampon = new QBuffer(alan);
    tampon->setData(resim);
    tampon->open(QIODevice::ReadOnly);
    auto *film = new QMovie(tampon, "gif", alan);
    // A GIF that does not decode or has no first frame is dropped, and the label keeps its current
    // movie.
    if (!film->isValid() || !film->jumpToFrame(0)) {
        delete film;
        delete tampon;
        return;
    }
    // The size comes from frame 0, read before the movie starts.
    const QSize boyut = film->currentImage().size();
    if (QMovie *eski = alan->movie()) {
        // The label lets go of the old movie before it is deleted, and the old buffer is deleted
        // only when the label is its parent.
        alan->setMovie(nullptr);
        QIODevice *eskiTampon = eski->device();
        delete eski;
        if (eskiTampon && eskiTampon->parent() == alan)
            delete eskiTampon;
    }
    // The header banner takes the picture's width and is stretched to the
    // header's height; the strip takes the picture's height.
    if (genisligiAl) {
        // For example, a 300x60 header GIF makes the label 300 wide and plays scaled to 300 by the
        // label's height, 100 from the build.
        alan->setFixedWidth(boyut.width());
        film->setScaledSize(QSize(boyut.width(), alan->height()));
    } else {
        alan->setFixedHeight(boyut.height());
    }
    alan->setMovie(film);
    film->start();
}

void TForm1::sayfaBasligiYaz(QWidget *sayfa, const QString &baslik)
{
    // A page that is not in the tab widget gives -1, and its caption is left alone.
    const int sira = sayfalar->indexOf(sayfa);
    if (sira >= 0)
        sayfalar->setTabText(sira, baslik);
}

void TForm1::AcilisReklamAdetiYaz(int adet)
{
    _acilisadet = adet;
    // Captions take the form count=name: a count of 3 gives "3=Duyurular".
    sayfaBasligiYaz(sTabSheetduyuru, QString::number(adet) + QStringLiteral("=Duyurular"));
}

void TForm1::AcilisReklamAdetiSifirla()
{
    // With the count at zero, AcilisReklamGoster does nothing.
    _acilisadet = 0;
}

void TForm1::BalonlariYaz(const QString &sepet, const QString &yeniler, const QString &kampanyali,
                          const QString &bakiyeler)
{
    // Each count is written as given, as text rather than a number, before its tab name.
    sayfaBasligiYaz(ssepet, sepet + QStringLiteral("=Sepet"));
    sayfaBasligiYaz(syeniler, yeniler + QStringLiteral("=Yeni Stoklar"));
    sayfaBasligiYaz(skampanyali, kampanyali + QStringLiteral("=Kampanyalı"));
    sayfaBasligiYaz(sTabbakiyeler, bakiyeler + QStringLiteral("=Bakiyeler"));
}

// ------------------------------------------------------------------ layout

void TForm1::arayuzuKur()
{
    // The window's base font, which children inherit unless they set their own.
    setFont(ZirconYazisi(13, true));
    setMinimumSize(1024, 640);

    auto *merkez = new QWidget(this);
    auto *dikey = new QVBoxLayout(merkez);
    dikey->setContentsMargins(0, 0, 0, 0);
    // Top to bottom: header, rule, search bar, banner strip (zero high until a picture arrives),
    // the tabs with all spare height, the status line and the bottom panel.
    dikey->setSpacing(0);
    dikey->addWidget(baslikPaneli());
    dikey->addWidget(yatayCizgi(merkez));
    dikey->addWidget(aramaCubugu());

    RxGIFAnimator2 = new QLabel(merkez);
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    RxGIFAnimator2->setAlignment(Qt::AlignCenter);
    RxGIFAnimator2->setFixedHeight(0);
    dikey->addWidget(RxGIFAnimator2);

    sayfalariKur();
    dikey->addWidget(sayfalar, 1);
    dikey->addWidget(DurumAciklamasi(this));
    dikey->addWidget(altPanel());
    setCentralWidget(merkez);
}

QWidget *TForm1::baslikPaneli()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(100);
    zeminRengi(panel, Qt::white);
    auto *satir = new QHBoxLayout(panel);
    satir->setContentsMargins(0, 0, 8, 0);
    satir->setSpacing(8);

    logoresmi = new QLabel(panel);
    logoresmi->setObjectName(QStringLiteral("logoresmi"));
    // The logo is 218x100 and the header banner 409x100 until a GIF sets its width; the info grid
    // between them takes the rest.
    logoresmi->setFixedSize(218, 100);
    logoresmi->setPixmap(FirmaLogosu());
    satir->addWidget(logoresmi);

    auto *bilgiler = new QWidget(panel);
    auto *izgara = new QGridLayout(bilgiler);
    izgara->setContentsMargins(0, 4, 0, 4);
    izgara->setHorizontalSpacing(6);
    izgara->setVerticalSpacing(0);
    // Captions take 18 parts of the width and values take 82.
    izgara->setColumnStretch(0, 18);
    izgara->setColumnStretch(1, 82);
    const QString basliklar[] = {QStringLiteral("Kullanıcı: "), QStringLiteral("Firma: "),
                                 QStringLiteral("Temsilci: ")};
    QLabel **degerler[] = {&kullanicilbl, &cariadilbl, &saticilbl};
    const char *adlar[] = {"kullanicilbl", "cariadilbl", "saticilbl"};
    for (int i = 0; i < 3; ++i) {
        auto *baslik = new QLabel(basliklar[i], bilgiler);
        baslik->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette soluk = baslik->palette();
        soluk.setColor(QPalette::WindowText, zircon::aciklama);
        baslik->setPalette(soluk);
        auto *deger = new QLabel(bilgiler);
        deger->setObjectName(QLatin1String(adlar[i]));
        deger->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Plain text, so a name or address that holds markup characters is shown as typed.
        deger->setTextFormat(Qt::PlainText);
        deger->setMinimumWidth(1);
        // A long name or the representative's mail address goes onto a
        // second line on a narrow screen rather than under the banner.
        deger->setWordWrap(true);
        izgara->addWidget(baslik, i, 0);
        izgara->addWidget(deger, i, 1);
        izgara->setRowStretch(i, 1);
        *degerler[i] = deger;
    }
    satir->addWidget(bilgiler, 1);

    RxGIFAnimator1 = new QLabel(panel);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setFixedSize(409, 100);
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    satir->addWidget(RxGIFAnimator1);

    // The menu holds mail, password request, the website (its text set later from the deployment's
    // web address), exit and reports.
    Genelmenu = new QMenu(this);
    Genelmenu->setObjectName(QStringLiteral("Genelmenu"));
    Genelmenu->setFont(ZirconYazisi(13, true));
    M1 = Genelmenu->addAction(QStringLiteral("Mail Gönder"));
    Genelmenu->addSeparator();
    N4 = Genelmenu->addAction(QStringLiteral("Şifre Değiştirme İsteği"));
    Genelmenu->addSeparator();
    SiteMenuItem = Genelmenu->addAction(QString());
    Genelmenu->addSeparator();
    G1 = Genelmenu->addAction(QStringLiteral("Çıkış"));
    Genelmenu->addSeparator();
    R1 = Genelmenu->addAction(QStringLiteral("Raporlar"));
    // Reports stay hidden until KullaniciTipiUygula shows them for kinds 1 and 2.
    R1->setVisible(false);
    M1->setObjectName(QStringLiteral("M1"));
    N4->setObjectName(QStringLiteral("N4"));
    SiteMenuItem->setObjectName(QStringLiteral("SiteMenuItem"));
    G1->setObjectName(QStringLiteral("G1"));
    R1->setObjectName(QStringLiteral("R1"));
    connect(G1, &QAction::triggered, this, &TForm1::G1Click);
    connect(SiteMenuItem, &QAction::triggered, this, &TForm1::SiteMenuItemClick);
    connect(R1, &QAction::triggered, this, [this] { RaporlariGoster(m_baglam, this); });
    connect(N4, &QAction::triggered, this, [this] { SifreIstegiGoster(m_baglam, this); });
    connect(M1, &QAction::triggered, this, [this] { MailFormuGoster(m_baglam, this); });

    menubuton = new QToolButton(panel);
    menubuton->setObjectName(QStringLiteral("menubuton"));
    menubuton->setFixedSize(84, 64);
    menubuton->setIconSize(QSize(48, 48));
    menubuton->setIcon(QIcon(MenuResmi()));
    menubuton->setAutoRaise(true);
    // Only the arrow does something: it opens the menu.
    menubuton->setPopupMode(QToolButton::MenuButtonPopup);
    menubuton->setMenu(Genelmenu);
    satir->addWidget(menubuton, 0, Qt::AlignVCenter);
    return panel;
}

QWidget *TForm1::aramaCubugu()
{
    auto *cubuk = new QWidget(this);
    cubuk->setObjectName(QStringLiteral("Panel2"));
    cubuk->setFixedHeight(35);
    auto *satir = new QHBoxLayout(cubuk);
    satir->setContentsMargins(8, 3, 8, 3);
    satir->setSpacing(6);

    auto *aramaResmi = new QLabel(cubuk);
    aramaResmi->setPixmap(AramaResmi());
    satir->addWidget(aramaResmi);

    araedit = new QLineEdit(cubuk);
    araedit->setObjectName(QStringLiteral("araedit"));
    araedit->setFixedWidth(340);
    araedit->setFont(ZirconYazisi(20));
    araedit->setValidator(new BuyukHarf(araedit));
    satir->addWidget(araedit);

    arabuton = new QToolButton(cubuk);
    arabuton->setObjectName(QStringLiteral("arabuton"));
    arabuton->setIcon(AraResmi());
    arabuton->setIconSize(QSize(24, 24));
    arabuton->setToolTip(QStringLiteral("Ara"));
    arabuton->setAutoRaise(true);
    satir->addWidget(arabuton);

    temizlebuton = new QToolButton(cubuk);
    temizlebuton->setObjectName(QStringLiteral("temizlebuton"));
    temizlebuton->setIcon(TemizleResmi());
    temizlebuton->setIconSize(QSize(24, 24));
    temizlebuton->setToolTip(QStringLiteral("Temizle"));
    temizlebuton->setAutoRaise(true);
    satir->addWidget(temizlebuton);

    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), cubuk);
    musteritus->setObjectName(QStringLiteral("musteritus"));
    // Hidden until KullaniciTipiUygula shows it for kinds 1 and 2.
    musteritus->setVisible(false);
    satir->addWidget(musteritus);

    // Seven busy indicators sit in the bar; each is later handed to one page builder.
    MesgulGostergesi **gostergeler[] = {&gifstokara,   &gifyeniler, &gifkampanyali, &gifduyuru,
                                        &gifoncekiler, &gifsepet,   &gifekstre};
    const char *adlar[] = {"gifstokara",   "gifyeniler", "gifkampanyali", "gifduyuru",
                           "gifoncekiler", "gifsepet",   "gifekstre"};
    for (int i = 0; i < 7; ++i) {
        auto *gosterge = new MesgulGostergesi(cubuk);
        gosterge->setObjectName(QLatin1String(adlar[i]));
        satir->addWidget(gosterge);
        *gostergeler[i] = gosterge;
    }
    // The stretch keeps all controls packed to the left.
    satir->addStretch(1);
    return cubuk;
}

void TForm1::sayfalariKur()
{
    sayfalar = new QTabWidget(this);
    sayfalar->setObjectName(QStringLiteral("sayfalar"));
    // The tab size is passed through a property that ZirconStyle reads.
    sayfalar->tabBar()->setProperty(ZirconStyle::sekmeBoyutuOzelligi, QSize(120, 45));
    sayfalar->setIconSize(QSize(32, 32));
    sayfalar->setDocumentMode(true);

    struct Sayfa
    {
        // Binds each tab to its member pointer, object name, caption and the icon index given to
        // SekmeResmi; the array order is the tab order.
        QWidget **alan;
        const char *ad;
        QString baslik;
        int resim;
    };
    const Sayfa tanimlar[] = {
        {&sstoklistesi, "sstoklistesi", QStringLiteral("Stok Listesi"), 0},
        {&ssepet, "ssepet", QStringLiteral("Sepet"), 8},
        {&sonceki, "sonceki", QStringLiteral("Önceki Siparişler"), 3},
        {&sccariekstre, "sccariekstre", QStringLiteral("Cari Ekstre"), 1},
        {&syeniler, "syeniler", QStringLiteral("Yeni Stoklar"), 10},
        {&skampanyali, "skampanyali", QStringLiteral("Kampanyalı Stoklar"), 6},
        {&sTabSheetduyuru, "sTabSheetduyuru", QStringLiteral("Duyurular"), 5},
        {&sTabbakiyeler, "sTabbakiyeler", QStringLiteral("Bakiyeler"), 7},
        {&ss, "ss", QStringLiteral("Sanal Pos"), 12},
    };
    for (const Sayfa &tanim : tanimlar) {
        auto *sayfa = new QWidget(sayfalar);
        sayfa->setObjectName(QLatin1String(tanim.ad));
        sayfalar->addTab(sayfa, SekmeResmi(tanim.resim), tanim.baslik);
        *tanim.alan = sayfa;
    }
    // The stock list is the tab shown first.
    sayfalar->setCurrentWidget(sstoklistesi);
}

// Built after the login: its columns depend on the user kind.
void TForm1::stokListesiniKur()
{
    AramaCubugu cubuk;
    cubuk.araedit = araedit;
    cubuk.arabuton = arabuton;
    cubuk.temizlebuton = temizlebuton;
    cubuk.gifstokara = gifstokara;
    // The list gets the search bar's widgets and its busy indicator. The bar's buttons are wired
    // to its search and clear handlers, and its balances request opens the balances window.
    stoklistesi = new TStokListesi(m_baglam, cubuk, sstoklistesi);
    auto *yerlesim = new QVBoxLayout(sstoklistesi);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(stoklistesi);
    connect(stoklistesi, &TStokListesi::bakiyelerIstendi, this, &TForm1::SipariBakiyeleriniz1Click);
    connect(arabuton, &QToolButton::clicked, stoklistesi, &TStokListesi::SpeedButton2Click);
    connect(temizlebuton, &QToolButton::clicked, stoklistesi, &TStokListesi::SpeedButton1Click);
}

// Built after the login: the status column depends on the user kind.
void TForm1::sepetSayfasiniKur()
{
    sepetsayfasi = new TSepetSayfasi(m_baglam, araedit, gifsepet, ssepet);
    auto *yerlesim = new QVBoxLayout(ssepet);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(sepetsayfasi);
    // A request to change a basket line is passed with its line number to SepetSatirDegistir.
    connect(sepetsayfasi, &TSepetSayfasi::satirDegistirIstendi, this,
            [this](qint32 sirano) { SepetSatirDegistir(m_baglam, sirano, this); });
}

void TForm1::oncekiSayfasiniKur()
{
    oncekisayfasi = new TOncekiSiparislerSayfasi(m_baglam, gifoncekiler, sonceki);
    auto *yerlesim = new QVBoxLayout(sonceki);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(oncekisayfasi);
    connect(oncekisayfasi, &TOncekiSiparislerSayfasi::bakiyelerIstendi, this,
            &TForm1::SipariBakiyeleriniz1Click);
    // Like the stock list, this page can ask for the balances window; it can also open the list of
    // all orders.
    connect(oncekisayfasi, &TOncekiSiparislerSayfasi::tumSiparislerIstendi, this, &TForm1::T1Click);
}

// The balances live in their tab only while it is shown: every visit loads
// them anew, and nothing of them stays in memory behind other pages.
void TForm1::sTabbakiyelerShow()
{
    // Built only when no page exists, so repeated show calls do not stack pages.
    if (!benimbakiyesiparisler)
        benimbakiyesiparisler = BakiyelerGom(m_baglam, sTabbakiyeler);
}

void TForm1::sTabbakiyelerHide()
{
    // Deleting nothing is allowed, so leaving a tab while no balances page exists does nothing
    // here.
    delete benimbakiyesiparisler.data();
}

void TForm1::ekstreSayfasiniKur()
{
    ekstresayfasi = new TCariEkstreSayfasi(m_baglam, gifekstre, sccariekstre);
    auto *yerlesim = new QVBoxLayout(sccariekstre);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(ekstresayfasi);
}

namespace {

void sayfayaYerlestir(QWidget *sekme, QWidget *icerik)
{
    auto *yerlesim = new QVBoxLayout(sekme);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(icerik);
}

} // namespace

// Built after the login: their columns and the campaign page depend on the user kind.
void TForm1::tanitimSayfalariniKur()
{
    sayfayaYerlestir(syeniler, YeniStoklarSayfasi(m_baglam, gifyeniler, syeniler));
    // When the context says campaigns are hidden, the campaign tab stays empty.
    if (!m_baglam.kampanyaGizli())
        sayfayaYerlestir(skampanyali, KampanyaliSayfasi(m_baglam, gifkampanyali, skampanyali));

    auto *duyurular = new TDuyurularSayfasi(m_baglam, gifduyuru, sTabSheetduyuru);
    sayfayaYerlestir(sTabSheetduyuru, duyurular);
    // Announcement links switch tabs or start a stock search through stokListesindeAra.
    connect(duyurular, &TDuyurularSayfasi::kampanyaIstendi, this,
            [this] { sayfalar->setCurrentWidget(skampanyali); });
    connect(duyurular, &TDuyurularSayfasi::yenilerIstendi, this,
            [this] { sayfalar->setCurrentWidget(syeniler); });
    connect(duyurular, &TDuyurularSayfasi::aramaIstendi, this, &TForm1::stokListesindeAra);

    // The virtual POS page can send the user back to the stock list.
    auto *sanalPos = new TSanalPosSayfasi(m_baglam, ss);
    sayfayaYerlestir(ss, sanalPos);
    connect(sanalPos, &TSanalPosSayfasi::stokListesiIstendi, this,
            [this] { sayfalar->setCurrentWidget(sstoklistesi); });
}

void TForm1::stokListesindeAra(const QString &metin)
{
    // The stock list is brought forward whether or not a search can start.
    sayfalar->setCurrentWidget(sstoklistesi);
    // A search already running keeps its text; the link would only change the box.
    if (stoklistesi->aramaSuruyor())
        return;
    // The link's text replaces the box's content, and then the list's search-button handler runs,
    // as a click on it would.
    araedit->setText(metin);
    stoklistesi->SpeedButton2Click();
}

// An advertisement's link means what an announcement's does.
void TForm1::BaglantiyaGit(const QString &arama)
{
    switch (DuyuruBaglantisiBul(arama, m_baglam.kampanyaGizli())) {
    case DuyuruBaglantisi::Kampanya:
        sayfalar->setCurrentWidget(skampanyali);
        break;
    case DuyuruBaglantisi::Yeniler:
        sayfalar->setCurrentWidget(syeniler);
        break;
    case DuyuruBaglantisi::Arama:
        stokListesindeAra(arama);
        break;
    // A link that matches nothing leaves the window as it is.
    case DuyuruBaglantisi::Hicbiri:
        break;
    }
}

void TForm1::T1Click()
{
    TumSiparislerGoster(m_baglam, 0, this);
}

void TForm1::SipariBakiyeleriniz1Click()
{
    BakiyeleriGoster(m_baglam, this);
}

QWidget *TForm1::altPanel()
{
    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    // Starts at 40 pixels, the text marquee alone; BannerGoster grows it when a bottom picture
    // arrives.
    Panel5->setFixedHeight(40);
    zeminRengi(Panel5, QColor(248, 249, 251));
    auto *dikey = new QVBoxLayout(Panel5);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);

    RealTimeMarquee1 = new KayanYazi(Panel5);
    RealTimeMarquee1->setObjectName(QStringLiteral("RealTimeMarquee1"));
    RealTimeMarquee1->setFont(ZirconYazisi(24));
    RealTimeMarquee1->setAralik(5);
    // The picture marquee stays hidden and zero high until a bottom banner is loaded.
    RealTimeMarquee1->setFixedHeight(0);
    RealTimeMarquee1->setVisible(false);
    dikey->addWidget(RealTimeMarquee1);

    kayanyazi = new KayanYazi(Panel5);
    kayanyazi->setObjectName(QStringLiteral("kayanyazi"));
    kayanyazi->setFont(ZirconYazisi(24));
    kayanyazi->setAralik(5);
    kayanyazi->setFixedHeight(40);
    // The text marquee keeps to the bottom of the panel, under any picture.
    dikey->addWidget(kayanyazi, 0, Qt::AlignBottom);
    return Panel5;
}

} // namespace zelvora
