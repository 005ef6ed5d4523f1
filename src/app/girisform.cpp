/*
 * The login dialog: it paints its own background, takes a user name and a password, and opens a
 * session with the server in two background steps. Enter in the name box moves to the password,
 * and Enter in the password box starts the attempt. "Giriş" first reads the outside address on a
 * worker, then opens the session on a cloned connection on a second worker. Only after that
 * succeeds does the worker's record reach Bilgim and the checks run: version, known record, name
 * match, active flag and customer selection. Cancelling or closing ends the process through Seams.
 * bagim and Bilgim must be set before the first attempt.
 */
#include "app/girisform.h"

#include "ui/ekranyardimcilari.h"

#include "app/ayar.h"
#include "app/dosyaindir.h"
#include "app/kimlik.h"
#include "representative/seccari.h"
#include "requests/formistekyeni.h"
#include "service/arkada.h"
#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/seams.h"
#include "service/servermethods.h"
#include "service/urlkodla.h"
#include "ui/mesajgoster.h"
#include "ui/mesgulgostergesi.h"
#include "wire/objects.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QUrl>
#include <QValidator>

#include <cmath>
#include <numbers>

namespace zelvora {

namespace {

// With QtWarningMsg, this category's debug and info messages are off unless logging rules turn
// them on.
Q_LOGGING_CATEGORY(lcGiris, "zelvora.giris", QtWarningMsg)

// The version this client is; the server publishes the one it wants.
constexpr int IstemciSurumu = 6;

// The background pixmap and setFixedSize both use these sizes, so they stay in step. Every y in
// the constructor (196 to 460) is measured against this 550-pixel height.
constexpr int FormGenisligi = 368;
constexpr int FormYuksekligi = 550;
// The same red is used for the badge's spokes and initial, the field labels' background and the
// stripe on top of the contact band.
const QColor kirmizi(226, 10, 23);

// The window's background: the wholesaler's name on a red header, a light
// body for the boxes and a grey band for the contact details.
QPixmap arkaPlanResmi()
{
    // The pixmap starts with undefined contents; the full-rect fill below covers it before any
    // layer is drawn. Each later step paints over the earlier ones.
    QPixmap pixmap(FormGenisligi, FormYuksekligi);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient body(0, 0, 0, FormYuksekligi);
    body.setColorAt(0.0, QColor(255, 255, 255));
    body.setColorAt(1.0, QColor(232, 234, 237));
    p.fillRect(pixmap.rect(), body);

    // Header with a soft white sweep across its lower edge.
    constexpr int header = 168;
    QLinearGradient red(0, 0, FormGenisligi, header);
    red.setColorAt(0.0, QColor(236, 28, 36));
    red.setColorAt(1.0, QColor(160, 6, 14));
    QPainterPath top;
    top.moveTo(0, 0);
    top.lineTo(FormGenisligi, 0);
    top.lineTo(FormGenisligi, header - 34);
    // The right edge stops at y 134 but the curve ends at y 168 on the left, so the red header's
    // lower edge slopes down from right to left.
    top.cubicTo(FormGenisligi * 0.70, header + 6, FormGenisligi * 0.35, header - 18, 0, header);
    top.closeSubpath();
    p.fillPath(top, red);
    QPainterPath sweep;
    sweep.moveTo(0, header);
    // Traces the header curve in the opposite direction with the same control points, so the white
    // line lies exactly on the red edge.
    sweep.cubicTo(FormGenisligi * 0.35, header - 18, FormGenisligi * 0.70, header + 6, FormGenisligi,
                  header - 34);
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.drawPath(sweep);
    p.setPen(QPen(QColor(120, 126, 134, 90), 1));
    // The grey copy drawn 5 px lower is a faint shadow under the white sweep. The translate back
    // is needed because the badge and text below use untranslated coordinates.
    p.translate(0, 5);
    p.drawPath(sweep);
    p.translate(0, -5);

    // A light glow behind the badge.
    QRadialGradient glow(QPointF(70, 74), 70);
    glow.setColorAt(0.0, QColor(255, 255, 255, 60));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    // With no pen, the glow circle gets only its fading fill and no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(70, 74), 70, 70);

    // The badge: a wheel rim around the initial.
    const QPointF centre(70, 72);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 38, 38);
    p.setPen(QPen(QColor(200, 204, 210), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 33, 33);
    p.setPen(QPen(kirmizi, 3, Qt::SolidLine, Qt::RoundCap));
    // Ten spokes at 36° steps (pi/5). Each runs from radius 34 to 38, between the grey ring at 33
    // and the edge of the white disc at 38.
    for (int i = 0; i < 10; ++i) {
        const double a = i * std::numbers::pi / 5.0;
        p.drawLine(centre + QPointF(34 * std::cos(a), 34 * std::sin(a)),
                   centre + QPointF(38 * std::cos(a), 38 * std::sin(a)));
    }
    QFont initial = arial(40, true);
    initial.setItalic(true);
    p.setFont(initial);
    p.setPen(kirmizi);
    // The 76×76 rectangle is centred on (70, 72), giving left 32 and top 34, so the letter sits in
    // the middle of the disc.
    p.drawText(QRectF(centre.x() - 38, centre.y() - 38, 76, 76), Qt::AlignCenter, QStringLiteral("Z"));

    p.setPen(Qt::white);
    QFont brand = arial(34, true);
    brand.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(brand);
    p.drawText(QRect(122, 34, 240, 42), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZELVORA"));
    p.setFont(arial(16, true));
    p.drawText(QRect(124, 76, 240, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Oto Yedek Parça"));
    p.setPen(QColor(255, 255, 255, 210));
    p.setFont(arial(12, false));
    p.drawText(QRect(124, 98, 240, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("B2B Sipariş Sistemi"));

    // Contact band.
    constexpr int band = 452;
    QLinearGradient grey(0, band, 0, FormYuksekligi);
    grey.setColorAt(0.0, QColor(214, 217, 222));
    grey.setColorAt(1.0, QColor(190, 194, 200));
    p.fillRect(QRect(0, band, FormGenisligi, FormYuksekligi - band), grey);
    p.fillRect(QRect(0, band, FormGenisligi, 3), kirmizi);
    return pixmap;
}

// The identity as the seam reports it, else as this machine does.
QString kimlik(const QString &fromSeam, QString (*measured)())
{
    // An empty seam value means "not supplied", and only then is the machine measured. The
    // function pointer is not called otherwise.
    return fromSeam.isEmpty() ? measured() : fromSeam;
}

QString istasyonKimligi()
{
    // Each call asks the seam again and may measure again. The constructor, SunucuBilgisiAl and
    // IstekFormuAc each call it.
    return kimlik(Seams::current().workstationId(), &BilgisayarIdAl);
}

} // namespace

// Holds only pointers. Every control is created with the dialog as parent, so Qt deletes them, not
// Private.
struct Tgirisform::Private
{
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *adi = nullptr;
    QLineEdit *sifre = nullptr;
    QCheckBox *benihatirla = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    MesgulGostergesi *RxGIFAnimator1 = nullptr;
    QLabel *RxLabel1 = nullptr;
};

Tgirisform::Tgirisform(QWidget *owner) : QDialog(owner), d(std::make_unique<Private>())
{
    // Before the main window is visible this is the application's only
    // window, so it keeps a frame of its own with a task-bar entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Giriş"));
    setFixedSize(FormGenisligi, FormYuksekligi);
    setFont(tahoma(13, true));

    // Created first, so it is lowest among the siblings; every later control is drawn on top of
    // the background.
    d->Image1 = new QLabel(this);
    d->Image1->setObjectName(QStringLiteral("Image1"));
    d->Image1->setGeometry(0, 0, FormGenisligi, FormYuksekligi);
    d->Image1->setPixmap(arkaPlanResmi());

    constexpr int left = 44;
    // 368 − 2 × 44 = 280 px for each label, box and the checkbox.
    constexpr int width = FormGenisligi - 2 * left;
    auto etiket = [this](const QString &name, const QString &text, int y) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setGeometry(left, y, width, 22);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, kirmizi);
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        label->setFont(tahoma(13, true));
        return label;
    };
    auto kutu = [this](const QString &name, int y) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setGeometry(left, y, width, 30);
        // Each box gets the BuyukHarf validator owned by the box. The dialog's event filter lets
        // Enter reach adiKeyDown and sifreKeyDown before the box sees it.
        box->setValidator(new BuyukHarf(box));
        box->installEventFilter(this);
        return box;
    };
    d->Label1 = etiket(QStringLiteral("Label1"), QStringLiteral(" Kullanıcı Adı:"), 196);
    d->adi = kutu(QStringLiteral("adi"), 218);
    d->Label2 = etiket(QStringLiteral("Label2"), QStringLiteral(" Şifre:"), 262);
    d->sifre = kutu(QStringLiteral("sifre"), 284);
    d->sifre->setEchoMode(QLineEdit::Password);

    d->benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    d->benihatirla->setObjectName(QStringLiteral("benihatirla"));
    d->benihatirla->setGeometry(left, 324, width, 24);
    // This default is overwritten by AyarOku at the end of the constructor.
    d->benihatirla->setChecked(true);

    d->Button1 = new QPushButton(QStringLiteral("Giriş"), this);
    d->Button1->setObjectName(QStringLiteral("Button1"));
    // Each button is (280 − 10) / 2 = 135 px wide. The second starts at 44 + 145 = 189, leaving a
    // 10-pixel gap and ending at 324, the right margin.
    d->Button1->setGeometry(left, 360, (width - 10) / 2, 34);
    d->Button1->setCursor(Qt::PointingHandCursor);
    d->Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    d->Button2->setObjectName(QStringLiteral("Button2"));
    d->Button2->setGeometry(left + (width + 10) / 2, 360, (width - 10) / 2, 34);
    d->Button2->setCursor(Qt::PointingHandCursor);

    d->RxGIFAnimator1 = new MesgulGostergesi(this);
    d->RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    // Centred with its own width and hidden until an attempt starts.
    d->RxGIFAnimator1->move((FormGenisligi - d->RxGIFAnimator1->width()) / 2, 410);
    d->RxGIFAnimator1->hide();

    d->RxLabel1 = new QLabel(this);
    d->RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    d->RxLabel1->setGeometry(0, 460, FormGenisligi, 84);
    d->RxLabel1->setAlignment(Qt::AlignCenter);
    d->RxLabel1->setFont(arial(15, true));
    // Plain text keeps the string from being read as rich text; the \n breaks become line breaks.
    d->RxLabel1->setTextFormat(Qt::PlainText);
    d->RxLabel1->setText(QStringLiteral("Zelvora Oto Yedek Parça A.Ş.\n"
                                        "Ostim OSB 1234. Cad. No: 18 Ankara\n"
                                        "siparis@zelvora.com.tr\n"
                                        "Tel: 0312 555 12 34  Faks: 0312 555 12 35"));
    QPalette contact = d->RxLabel1->palette();
    contact.setColor(QPalette::WindowText, QColor(52, 56, 62));
    d->RxLabel1->setPalette(contact);
    auto *shadow = new QGraphicsDropShadowEffect(d->RxLabel1);
    shadow->setColor(Qt::white);
    shadow->setOffset(1, 1);
    // A zero blur radius gives a sharp white copy one pixel down and right, which reads as an
    // embossed edge on the grey band.
    shadow->setBlurRadius(0);
    d->RxLabel1->setGraphicsEffect(shadow);

    // Set on the controls themselves: a sheet on the window would carry on
    // into every dialog opened over it (the customer selection, the update).
    const QString kutuStili = QStringLiteral(
        "QLineEdit { background: white; border: 1px solid #A9AEB6; border-radius: 2px; padding: 0 6px;"
        " font-size: 15px; selection-background-color: #E20A17; }"
        "QLineEdit:focus { border: 1px solid #E20A17; }");
    d->adi->setStyleSheet(kutuStili);
    d->sifre->setStyleSheet(kutuStili);
    d->Button1->setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 3px; font-weight: bold; font-size: 14px; color: white;"
        " border: 1px solid #9E0610;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #EE2A33, stop:1 #C40812); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4434B,"
        " stop:1 #D20B16); }"
        "QPushButton:pressed { background: #A90711; }"
        "QPushButton:disabled { background: #D9A3A6; color: #FBEFEF; border: 1px solid #C98C90; }"));
    d->Button2->setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 3px; font-weight: bold; font-size: 14px; color: #33373D;"
        " border: 1px solid #A9AEB6;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #E3E5E8); }"
        "QPushButton:hover { background: #F2F3F5; }"
        "QPushButton:pressed { background: #D5D8DC; }"));

    // The dialog is the context object, so these connections go away with it.
    connect(d->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(d->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    setTabOrder(d->adi, d->sifre);
    setTabOrder(d->sifre, d->benihatirla);
    setTabOrder(d->benihatirla, d->Button1);
    setTabOrder(d->Button1, d->Button2);

    // FormCreate.
    idsi = istasyonKimligi();
    // Must run after the controls exist, because it writes into the boxes and the checkbox.
    AyarOku();
    d->adi->setFocus(Qt::OtherFocusReason);
}

Tgirisform::~Tgirisform() = default;

void Tgirisform::AyarOku()
{
    // The namespace qualifier calls the free function; the unqualified name would find this
    // member.
    const AyarKaydi ayar = zelvora::AyarOku();
    d->benihatirla->setChecked(ayar.hatirla);
    // When remembering is off, the boxes stay empty and only the checkbox is cleared.
    if (ayar.hatirla) {
        d->adi->setText(ayar.isim);
        d->sifre->setText(ayar.sifre);
    }
}

void Tgirisform::AyarKaydet()
{
    AyarKaydi ayar;
    ayar.isim = d->adi->text();
    ayar.sifre = d->sifre->text();
    ayar.hatirla = d->benihatirla->isChecked();
    // Not being able to remember the user is no reason to refuse the login.
    if (!zelvora::AyarKaydet(ayar))
        qCWarning(lcGiris) << "ayar.ini could not be written";
}

bool Tgirisform::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two boxes are handled. A true result swallows the key so the line
    // edit never sees it.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == d->adi)
            return adiKeyDown(key);
        if (watched == d->sifre)
            return sifreKeyDown(key);
    }
    return QDialog::eventFilter(watched, event);
}

void Tgirisform::BosKutuUyarisi(const QString &text, QWidget *box)
{
    Seams::current().playSound(SystemSound::Error);
    MesajGoster(text, mtUyari, 1 << mbOK, mbOK, 0, this);
    // For a control that is not a line edit, the cast gives null and only the focus moves.
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    box->setFocus(Qt::OtherFocusReason);
}

bool Tgirisform::adiKeyDown(QKeyEvent *key)
{
    // Any other key returns false and reaches the box as usual. A name of only blanks counts as
    // empty because of trimmed().
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (d->adi->text().trimmed().isEmpty()) {
        BosKutuUyarisi(QStringLiteral("Lütfen kullanıcı adını giriniz !"), d->adi);
        return true;
    }
    // Selecting the password first means typing replaces a remembered one instead of appending to
    // it.
    d->sifre->selectAll();
    d->sifre->setFocus(Qt::OtherFocusReason);
    return true;
}

bool Tgirisform::sifreKeyDown(QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (d->sifre->text().trimmed().isEmpty()) {
        BosKutuUyarisi(QStringLiteral("Lütfen kullanıcı şifresini giriniz !"), d->sifre);
        return true;
    }
    // While an attempt runs the button is disabled; Enter must not start a second one beside it.
    if (d->Button1->isEnabled())
        Button1Click();
    return true;
}

void Tgirisform::Button1Click()
{
    // Without both pointers the attempt cannot run, so the button stays enabled and nothing
    // changes.
    if (!bagim || !Bilgim) {
        qCWarning(lcGiris) << "login started without a connection or a login record";
        return;
    }
    // The button stays disabled until Dinlenmede. On the success path accept() closes the dialog
    // instead.
    d->Button1->setText(QStringLiteral("Bağlanıyor..."));
    d->Button1->setEnabled(false);
    d->RxGIFAnimator1->show();

    // Shared so the worker's lambda and the continuation both hold the same string; each lambda's
    // copy of the pointer keeps it alive.
    auto disip = std::make_shared<QString>();
    ArkadaCalistir([disip] { *disip = DisIpAl(); })->Await(this, [this, disip] {
        // The label changes back here, but the button stays disabled through the server step in
        // Devamet.
        d->Button1->setText(QStringLiteral("Giriş!"));
        Devamet(*disip);
    });
}

void Tgirisform::Button2Click()
{
    Seams::current().terminate(0);
}

void Tgirisform::reject()
{
    // Esc and the close button both reach reject(). Overriding it makes them end the process like
    // Vazgeç, instead of only hiding the dialog.
    Seams::current().terminate(0);
}

void Tgirisform::Devamet(const QString &disip)
{
    Bilgim->setDisip(disip);
    const Dagitim dagitim = Seams::current().dagitim();
    // Set on bagim before cloning so the worker's copy carries the server address, certificate and
    // port.
    bagim->setParam(QStringLiteral("HostName"), dagitim.sunucuAdresi);
    bagim->setParam(QStringLiteral("SunucuSertifikasi"), dagitim.sunucuSertifikasi);
    bagim->setParam(QStringLiteral("Port"), QString::number(dagitim.sunucuPortu));

    // The worker gets copies: its own connection, the identifier, and a
    // record of its own that reaches Bilgim only once the step has succeeded.
    std::shared_ptr<Connection> baglanti = bagim->clone();
    auto kayit = std::make_shared<TSonucBilgisi>();
    auto basarili = std::make_shared<bool>(false);
    auto oturum = std::make_shared<QString>();
    // The indicator keeps turning through the server step: with retries it
    // can take several seconds, and the user should see that something runs.
    d->RxGIFAnimator1->show();
    // Name and password are read here, on the dialog's side, and captured by value, so the worker
    // never touches the controls.
    ArkadaCalistir([baglanti, kayit, basarili, oturum, id = idsi, adi = d->adi->text(),
                    sifre = d->sifre->text()] {
        *basarili = SunucuBilgisiAl(*baglanti, id, adi, sifre, *kayit, *oturum);
    })->Await(this, [this, kayit, basarili, oturum] {
        d->RxGIFAnimator1->hide();
        // On failure Bilgim keeps its previous contents, and Dinlenmede lets the user try again.
        if (!*basarili) {
            MesajGoster(QStringLiteral("Bağlantı Kurulamadı !"), mtHata, 1 << mbOK, mbOK, 0, this);
            Dinlenmede();
            return;
        }
        // The record reaches Bilgim only now, after the server step has reported success.
        Bilgim->Kopyala(*kayit);

        // An outdated client is updated before anything else is looked at.
        if (Bilgim->Version() != IstemciSurumu)
            GuncellemeAc(Bilgim->Version());
        // A record the server does not know opens the request form; the process is then ended.
        if (!Bilgim->Varmi()) {
            IstekFormuAc();
            Seams::current().terminate(0);
            return;
        }
        // The server has compared the password: a record whose name is the
        // one typed is its yes, and its key then opens every later call.
        if (d->adi->text() == Bilgim->ADI()) {
            // The session key from OturumAc is stored as the password for later calls, in place of
            // the typed password. Settings are saved only once the name matches.
            bagim->setParam(QStringLiteral("DSAuthUser"), Bilgim->ADI());
            bagim->setParam(QStringLiteral("DSAuthPassword"), *oturum);
            AyarKaydet();
            // A matching name with AKTIF other than 1 falls through to the same wrong-user message
            // as a mismatched name.
            if (Bilgim->AKTIF() == 1) {
                // Customer types 1 and 2 must pick a customer first. If they cancel, CariSecimiAc
                // has ended the process and returns false, so accept() is not reached.
                if ((Bilgim->MusteriTipi() == 1 || Bilgim->MusteriTipi() == 2) && !CariSecimiAc())
                    return;
                accept();
                return;
            }
        }
        // Reached when the name differs from the record's or the record is not active.
        MesajGoster(QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"), mtUyari,
                    1 << mbOK, mbOK, 0, this);
        Dinlenmede();
    });
}

void Tgirisform::Dinlenmede()
{
    // The button keeps the "Giriş!" text set after the first step. Selecting the name lets a new
    // one be typed straight over it.
    d->Button1->setEnabled(true);
    d->adi->selectAll();
    d->adi->setFocus(Qt::OtherFocusReason);
}

bool Tgirisform::SunucuBilgisiAl(Connection &baglanti, const QString &idsi, const QString &adi,
                                 const QString &sifre, TSonucBilgisi &kayit, QString &oturum)
{
    if (!BaglantiAc(baglanti, 0))
        return false;
    try {
        TServerMethods1Client client(&baglanti);
        // OturumAc also fills the session key through the reference. A null result is treated as
        // failure. The connection is closed on every path: null, exception or success.
        const TSonucBilgisi *sonuc = client.OturumAc(idsi, adi, sifre, oturum);
        if (!sonuc) {
            baglanti.close();
            return false;
        }
        kayit.Kopyala(*sonuc);
    } catch (const std::exception &e) {
        qCWarning(lcGiris) << "OturumAc failed:" << e.what();
        baglanti.close();
        return false;
    }
    baglanti.close();

    const Seams &seams = Seams::current();
    // The machine details are filled after the server call; each comes from the seam when it is
    // non-empty, else from this machine.
    kayit.setBilgiSayarAdi(kimlik(seams.computerName(), &BilgisayarAdiAl));
    kayit.setBilgisayarKullanici(kimlik(seams.userName(), &KullaniciAdiAl));
    kayit.setIcip(kimlik(seams.localIp(), &IcIpAl));
    kayit.setBILGISAYARID(istasyonKimligi());
    // Measured again here on the worker, separately from the value Button1Click fetched.
    kayit.setDisip(DisIpAl());
    return true;
}

bool Tgirisform::CariSecimiAc()
{
    // The selection window gets the shared connection and record, and is prepared with its counts
    // and buttons before it is shown modally.
    Tseccari secim(this);
    secim.bag = bagim;
    secim.bilgim = Bilgim;
    secim.SepetSayisiYaz();
    secim.TusSonuclari();
    if (secim.exec() != QDialog::Accepted) {
        // Cancelling the selection ends the process, like Vazgeç.
        Seams::current().terminate(0);
        return false;
    }
    return true;
}

void Tgirisform::GuncellemeAc(int surum)
{
    Tdosyaindir pencere(this, surum);
    pencere.exec();
}

void Tgirisform::IstekFormuAc()
{
    Tformistekyeni form(this);
    form.setWindowTitle(QStringLiteral("Zelvora B2B İstek Formu"));
    // The form's "kullanici" is a single blank, sent encoded: the web host
    // refuses a raw blank in an address.
    const QString adres = Seams::current().dagitim().webAdresi +
                          QStringLiteral("formmailgonder.aspx?carino=0&kullanici=%20&id=") +
                          UrlKodla(istasyonKimligi());
    form.Git(QUrl(adres));
    form.exec();
}

} // namespace zelvora
