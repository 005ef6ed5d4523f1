/*
 * Drives the main window TForm1 end to end against a local TestServer, with the outside world
 * replaced by a Seams implementation that records each dialog, message, error box, opened URL and
 * termination as a text event. initTestCase starts one shared server and sets the style. init
 * builds fresh PencereSeams aimed at that server, and cleanup removes them. Each window test
 * builds TForm1 with a login callback, either a real login on the server or a canned record, sets
 * _acilisgoruldu so the opening advertisement does not halt start-up, and waits for
 * baslangicBitti. It then checks widgets, tab captions and the recorded events. The last test uses
 * ScriptedSeams with real dialogs and a private server that it stops and restarts.
 */
#include "kutucevaplayici.h"
#include "modalda.h"
#include "scriptedseams.h"
#include "testserver.h"

#include "app/arkaplanzinciri.h"
#include "app/form1.h"
#include "app/kayanyazi.h"
#include "app/zirconstyle.h"
#include "basket/sepetsayfasi.h"
#include "catalogue/stoklistesi.h"
#include "grid/grid.h"
#include "promotions/acilisreklam.h"
#include "service/connection.h"
#include "service/seams.h"
#include "service/servermethods.h"
#include "ui/mesajgoster.h"
#include "ui/mesgulgostergesi.h"
#include "ui/resimler.h"
#include "wire/objects.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <memory>

using namespace zelvora;

namespace {

// Text of the box shown once the retries are used up; sunucuYokkenZincir counts it as a dialog
// event, and sunucuGidipGelince expects it in the last box.
const QString Final = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
// The exit question; cikisSorusu expects it both as the request text and as the "dialog:" event
// that follows the trigger.
const QString CikisSorusu = QStringLiteral("Programdan Çıkmak İstiyor musunuz ?");

// The outside world as these tests script it: dialogs answer at once,
// waits take no time, termination is recorded, and the deployment points at
// the test's server.
class PencereSeams final : public Seams
{
public:
    // Installing in the constructor and clearing in the destructor ties the code under test to
    // this object's lifetime, which init and cleanup bound to one test; a newer instance replaces
    // the older one.
    PencereSeams() { Seams::install(this); }
    ~PencereSeams() override { Seams::install(nullptr); }

    // Any value other than mrNone is returned for every dialog; mrNone instead returns the result
    // of the request's focused button, as if Enter were pressed.
    int dialogAnswer = mrNone; // mrNone: the focused button
    Dagitim deployment;

    // Records the whole request plus a "dialog:" event, then answers without showing anything; it
    // yields mrNone when the focused index names no button.
    int execMessageDialog(const MesajIstegi &request) override
    {
        QMutexLocker lock(&m_mutex);
        m_dialogs.append(request);
        m_events.append(QStringLiteral("dialog:") + request.text);
        if (dialogAnswer != mrNone)
            return dialogAnswer;
        const MesajDugmesiBilgisi *focused = request.button(request.focusButton);
        return focused ? focused->result : mrNone;
    }
    void showMessage(const QString &text) override { note(QStringLiteral("message:") + text); }
    void showErrorBox(const QString &text) override { note(QStringLiteral("error:") + text); }
    void playSound(SystemSound) override {}
    // Waits return at once, so retry loops that sleep between attempts finish quickly;
    // sunucuYokkenZincir's 66 retries rely on this to end inside the 30-second start-up wait.
    void sleepMs(int) override {}
    // Only records the exit code and returns, so code after a termination request keeps running;
    // cikisSorusu depends on this when it finds the window still visible.
    void terminate(int exitCode) override { note(QStringLiteral("terminate:") + QString::number(exitCode)); }
    bool openUrl(const QUrl &url) override
    {
        note(QStringLiteral("open:") + url.toString());
        return true;
    }
    Dagitim dagitim() const override { return deployment; }
    // Fixed identity values; girisOlmazsaProgramBiter checks that they reach the login record
    // before the login callback runs.
    QString computerName() const override { return QStringLiteral("TESTPC"); }
    QString userName() const override { return QStringLiteral("tester"); }
    QString localIp() const override { return QStringLiteral("10.1.2.3"); }
    QString workstationId() const override { return QStringLiteral("TEST-ISTASYON"); }

    // Returns a copy taken under the lock, so callers can iterate without holding m_mutex while
    // the window adds more events.
    QList<MesajIstegi> dialogs() const
    {
        QMutexLocker lock(&m_mutex);
        return m_dialogs;
    }
    QStringList events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    // count needs the whole event text to match; countStartingWith matches by prefix, e.g. every
    // "message:" event whatever its text.
    int count(const QString &event) const { return int(events().count(event)); }
    int countStartingWith(const QString &prefix) const
    {
        int n = 0;
        for (const QString &e : events())
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    void note(const QString &event)
    {
        QMutexLocker lock(&m_mutex);
        m_events.append(event);
    }

    // Mutable so the const readers can lock it; every read and write of both lists goes through
    // it.
    mutable QMutex m_mutex;
    QList<MesajIstegi> m_dialogs;
    QStringList m_events;
};

// The login as the server answers it for this workstation (the demo server
// binds an unknown one to DEMO), with the user kind replaced when asked. The
// window's connection carries the DEMO session from then on, as after the
// login window; a replaced kind changes only what the window shows, never
// what the server lets the session see.
TForm1::GirisPenceresi sunucudanGiris(const TestServer &sunucu, int tip = -1)
{
    // Captures sunucu by reference, so the TestServer must outlive the window that holds this
    // callback. Login fails if the DEMO session cannot be opened on bagc or the server returns no
    // record. Otherwise the record for this workstation is fetched on a cloned, separately opened
    // connection, and bagc keeps the session it opened.
    return [&sunucu, tip](Connection &bagc, TSonucBilgisi &sbilgi) {
        if (!sunucu.oturumAc(bagc, QStringLiteral("DEMO")))
            return false;
        std::unique_ptr<Connection> baglanti = bagc.clone();
        baglanti->open();
        TServerMethods1Client istemci(baglanti.get());
        TSonucBilgisi *kayit = istemci.BuyukGetir(sbilgi.BILGISAYARID());
        if (!kayit)
            return false;
        // The computer name is saved across Kopyala and put back, so the window's own value stands
        // whatever the server record holds; baslikEtiketleri checks it is still "TESTPC".
        const QString bilgisayar = sbilgi.BilgiSayarAdi();
        sbilgi.Kopyala(*kayit);
        sbilgi.setBilgiSayarAdi(bilgisayar);
        // The default of -1 keeps the kind the server sent; any value from 0 up replaces it.
        if (tip >= 0)
            sbilgi.setMusteriTipi(tip);
        return true;
    };
}

// A login that needs no server: a record for the given kind.
TForm1::GirisPenceresi kayitliGiris(int tip)
{
    // Ignores the connection entirely, so start-up gets past the login even when the deployment
    // points at no server, as in sunucuYokkenZincir.
    return [tip](Connection &, TSonucBilgisi &sbilgi) {
        sbilgi.setADI(QStringLiteral("DENEME"));
        sbilgi.setCariAdi(QStringLiteral("DENEME OTO LTD."));
        sbilgi.setSaticiAdi(QStringLiteral("Ali Veli"));
        sbilgi.setSaticiTelefon(QStringLiteral("0212 000 00 00"));
        sbilgi.setSaticiMail(QStringLiteral("ali@example.com"));
        sbilgi.setMusteriTipi(tip);
        sbilgi.setAKTIF(1);
        sbilgi.setVarmi(true);
        return true;
    };
}

// Counts strongly red pixels (red above 180, green and blue below 90) inside the rectangle, bounds
// included, because QRect's bottom() and right() are inclusive; the tests use it to find the count
// badge.
int kirmiziNoktalar(const QImage &resim, const QRect &alan)
{
    int n = 0;
    for (int y = alan.top(); y <= alan.bottom(); ++y) {
        for (int x = alan.left(); x <= alan.right(); ++x) {
            const QColor c = resim.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++n;
        }
    }
    return n;
}

} // namespace

// QTest runs the private slots in declaration order, calls init and cleanup around each test, and
// feeds each test one row at a time from its _data function.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sekmeBasligi_data();
    void sekmeBasligi();
    void sekmeCizimi();
    void durumResimleri();

    void sayfalarVeYerlesim();
    void kullaniciTipleri_data();
    void kullaniciTipleri();
    void girisOlmazsaProgramBiter();
    void cikisSorusu_data();
    void cikisSorusu();
    void siteMenusu();
    void baslikEtiketleri();
    void zincirSayilariVeKayanYazi();
    void sunucuYokkenZincir();
    void acilisReklamiBaslangicta();
    void sepetSayfasi_data();
    void sepetSayfasi();
    void sunucuGidipGelince();

private:
    // Polls baslangicBitti while processing events for up to 30 seconds; the start-up chain runs
    // from the event loop, so nothing progresses unless events are processed.
    void bitmesiniBekle(TForm1 &form);

    // One server is shared by all tests and started once; the seams are rebuilt for every test so
    // the recorded events start empty.
    TestServer m_server;
    std::unique_ptr<PencereSeams> m_seams;
};

void TestMainWindow::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // QApplication takes ownership of the style. It is set before any widget exists because the
    // drawing checks read pixel colours that depend on this style and its palette.
    auto *style = new ZirconStyle;
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}

void TestMainWindow::init()
{
    // cleanup has already destroyed the previous instance, so no older destructor clears the
    // install this constructor makes.
    m_seams = std::make_unique<PencereSeams>();
    m_seams->deployment.sunucuAdresi = QStringLiteral("127.0.0.1");
    m_seams->deployment.sunucuPortu = m_server.port();
    // Includes the HTTP port; the menu check in sayfalarVeYerlesim and siteMenusu expect exactly
    // this text.
    m_seams->deployment.webAdresi = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.httpPort());
}

void TestMainWindow::cleanup()
{
    m_seams.reset();
}

void TestMainWindow::bitmesiniBekle(TForm1 &form)
{
    QTRY_VERIFY_WITH_TIMEOUT(form.baslangicBitti(), 30000);
}

// ------------------------------------------------------------------ tabs

void TestMainWindow::sekmeBasligi_data()
{
    // Each row gives a caption of the form "count=title", the title expected after the first '=',
    // and the count, which is 0 unless the part before '=' is a whole number.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");

    QTest::newRow("count 0") << "0=Sepet"
                             << "Sepet" << 0;
    QTest::newRow("count 12") << "12=Sepet"
                              << "Sepet" << 12;
    QTest::newRow("no equals sign") << "Stok Listesi"
                                    << "Stok Listesi" << 0;
    QTest::newRow("count not a number") << "x=Sepet"
                                        << "Sepet" << 0;
    // "2.5" is not a whole number, so the count falls back to 0 while the title is still taken
    // after the '='.
    QTest::newRow("count with a fraction") << "2.5=Bakiyeler"
                                           << "Bakiyeler" << 0;
    QTest::newRow("negative count") << "-3=Sepet"
                                    << "Sepet" << -3;
    QTest::newRow("empty title") << "4="
                                 << "" << 4;
    QTest::newRow("second equals sign stays in the title") << "3=a=b"
                                                           << "a=b" << 3;
    // A 120-character title after "5=" comes back as its first 100 characters, with the count
    // still 5.
    QTest::newRow("title cut at 100")
        << QStringLiteral("5=") + QString(120, QLatin1Char('A')) << QString(100, QLatin1Char('A')) << 5;
}

void TestMainWindow::sekmeBasligi()
{
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(int, count);
    const SekmeBasligiBilgisi bilgi = SekmeBasligi(caption);
    QCOMPARE(bilgi.baslik, title);
    QCOMPARE(bilgi.sayi, count);
}

void TestMainWindow::sekmeCizimi()
{
    QTabBar bar;
    // This property gives every tab a size of 120×45, which the size check below relies on before
    // any pixel region is derived.
    bar.setProperty(ZirconStyle::sekmeBoyutuOzelligi, QSize(120, 45));
    bar.addTab(QStringLiteral("12=Sepet"));
    bar.addTab(QStringLiteral("Sepet"));
    bar.addTab(QStringLiteral("0=Sepet"));
    bar.addTab(QStringLiteral("Stok Listesi"));
    bar.setCurrentIndex(3); // the three compared tabs are all at rest
    bar.resize(bar.sizeHint());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage resim = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRect sayili = bar.tabRect(0);
    const QRect sade = bar.tabRect(1);
    const QRect sifir = bar.tabRect(2);
    QCOMPARE(sayili.size(), QSize(120, 45));

    // The red count sits in the top-right corner, nowhere else.
    const QRect sagUst(sayili.center().x(), sayili.top(), sayili.width() / 2, sayili.height() / 2);
    QVERIFY2(kirmiziNoktalar(resim, sagUst) > 10, "no red count in the top-right corner");
    // The corner region lies inside the tab, so equal counts for the corner and the whole tab mean
    // no red pixel lies anywhere else.
    QCOMPARE(kirmiziNoktalar(resim, sayili) - kirmiziNoktalar(resim, sagUst), 0);
    QCOMPARE(kirmiziNoktalar(resim, sifir), 0);
    QCOMPARE(kirmiziNoktalar(resim, bar.tabRect(3)), 0);

    // Only the title is drawn: a count of 0 looks exactly like the plain
    // title, and the counted tab differs from it only in the corner.
    QCOMPARE(resim.copy(sifir), resim.copy(sade));
    // The left two-thirds, 80 of 120 pixels, of the counted tab must match the plain tab pixel for
    // pixel, because the badge is drawn only to the right of it.
    const QRect sol(0, 0, sayili.width() * 2 / 3, sayili.height());
    QCOMPARE(resim.copy(sol.translated(sayili.topLeft())), resim.copy(sol.translated(sade.topLeft())));
    // ... and the title is there: white on the dark tab.
    int beyaz = 0;
    // Pixels with lightness above 230 count as white text; more than 20 of them show that the
    // title was drawn at all.
    for (int y = sade.top(); y <= sade.bottom(); ++y)
        for (int x = sade.left(); x <= sade.right(); ++x)
            beyaz += resim.pixelColor(x, y).lightness() > 230 ? 1 : 0;
    QVERIFY(beyaz > 20);
}

void TestMainWindow::durumResimleri()
{
    // Ten images exist; the status codes map to indexes 1→0, 2→8, 3→2, 5→5, 4→1 and 0→4, and each
    // mapped image must be 24×24 with an opaque centre pixel.
    const QList<QPixmap> resimler = DurumResimleri();
    QCOMPARE(resimler.size(), 10);
    const QList<int> durumlar{1, 2, 3, 5, 4, 0};
    const QList<int> beklenen{0, 8, 2, 5, 1, 4};
    for (qsizetype i = 0; i < durumlar.size(); ++i) {
        QCOMPARE(DurumResimNumarasi(durumlar[i]), beklenen[i]);
        const QImage resim = resimler.at(beklenen[i]).toImage();
        QCOMPARE(resim.size(), QSize(24, 24));
        QVERIFY(resim.pixelColor(12, 12).alpha() > 0);
    }
    // Codes outside the table, above or below it, give -1 rather than an index.
    QCOMPARE(DurumResimNumarasi(6), -1);
    QCOMPARE(DurumResimNumarasi(-1), -1);
}

// ------------------------------------------------------------ the window

void TestMainWindow::sayfalarVeYerlesim()
{
    // The canned kind-0 login lets the layout be checked without depending on server data.
    TForm1 form(kayitliGiris(0));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    bitmesiniBekle(form);

    QCOMPARE(form.windowTitle(), QStringLiteral("Zelvora B2B Programı"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Zelvora B2B"));
    const QStringList beklenen{
        QStringLiteral("Stok Listesi"), QStringLiteral("Sepet"),        QStringLiteral("Önceki Siparişler"),
        QStringLiteral("Cari Ekstre"),  QStringLiteral("Yeni Stoklar"), QStringLiteral("Kampanyalı Stoklar"),
        QStringLiteral("Duyurular"),    QStringLiteral("Bakiyeler"),    QStringLiteral("Sanal Pos")};
    // The page widgets must sit in this order, one per expected title.
    const QList<QWidget *> sayfalar{form.sstoklistesi,    form.ssepet,        form.sonceki,
                                    form.sccariekstre,    form.syeniler,      form.skampanyali,
                                    form.sTabSheetduyuru, form.sTabbakiyeler, form.ss};
    QCOMPARE(form.sayfalar->count(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(form.sayfalar->widget(i), sayfalar[i]);
        // The chain may have put a count in front; the title is what must stand.
        if (i != 5) // "Kampanyalı Stoklar" becomes "Kampanyalı" with its count
            QCOMPARE(SekmeBasligi(form.sayfalar->tabText(i)).baslik, beklenen[i]);
        // Each of the nine tabs carries an icon.
        QVERIFY(!form.sayfalar->tabIcon(i).isNull());
    }
    QCOMPARE(form.sayfalar->currentWidget(), form.sstoklistesi);
    // The real page control uses the same 120×45 tab size that sekmeCizimi checks.
    QCOMPARE(form.sayfalar->tabBar()->tabRect(0).size(), QSize(120, 45));

    // The menu, in order, with its separators.
    QStringList menu;
    // Separators are written as "-" so the menu order and its separators can be compared as one
    // list.
    for (QAction *a : form.Genelmenu->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(menu, (QStringList{QStringLiteral("Mail Gönder"), QStringLiteral("-"),
                                QStringLiteral("Şifre Değiştirme İsteği"), QStringLiteral("-"),
                                m_seams->deployment.webAdresi, QStringLiteral("-"), QStringLiteral("Çıkış"),
                                QStringLiteral("-"), QStringLiteral("Raporlar")}));

    // The search box takes plain upper-case Latin letters: Turkish ones are
    // replaced as they are typed.
    QTest::keyClicks(form.araedit, QStringLiteral("fren bal"));
    // A key event with no key code and only the text is how a Turkish letter arrives; it must come
    // out as "S", so "fren bal" plus this gives "FREN BALS".
    QKeyEvent turkce(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ş"));
    QApplication::sendEvent(form.araedit, &turkce);
    QCOMPARE(form.araedit->text(), QStringLiteral("FREN BALS"));
    QCOMPARE(form.araedit->width(), 340);

    // isVisibleTo reports whether each busy indicator would show inside the window, so it works
    // before the window is shown; none may be left visible once start-up ends.
    const QList<QWidget *> gostergeler{form.gifstokara,   form.gifyeniler, form.gifkampanyali, form.gifduyuru,
                                       form.gifoncekiler, form.gifsepet,   form.gifekstre};
    for (QWidget *g : gostergeler)
        QVERIFY(!g->isVisibleTo(&form));
    QCOMPARE(form.arabuton->toolTip(), QStringLiteral("Ara"));
    QCOMPARE(form.temizlebuton->toolTip(), QStringLiteral("Temizle"));
    QCOMPARE(form.musteritus->text(), QStringLiteral("Başka Cari Seç"));
}

void TestMainWindow::kullaniciTipleri_data()
{
    // Kinds 1 and 2 act as representatives, 2 may also change prices, 3 hides the status columns,
    // 4 hides the campaign tab, and any other kind behaves like 0.
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("temsilci");
    QTest::addColumn<bool>("kampanyaSayfasi");

    QTest::newRow("0 dealer") << 0 << false << true;
    QTest::newRow("1 representative") << 1 << true << true;
    QTest::newRow("2 representative with prices") << 2 << true << true;
    QTest::newRow("3 no status columns") << 3 << false << true;
    QTest::newRow("4 no campaigns") << 4 << false << false;
    QTest::newRow("7 any other") << 7 << false << true;
}

void TestMainWindow::kullaniciTipleri()
{
    QFETCH(int, tip);
    QFETCH(bool, temsilci);
    QFETCH(bool, kampanyaSayfasi);

    // These checks run right after construction, before the start-up chain ends, so the
    // constructor itself must already apply the kind.
    TForm1 form(sunucudanGiris(m_server, tip));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    QCOMPARE(form.musteritus->isVisibleTo(&form), temsilci);
    QCOMPARE(form.R1->isVisible(), temsilci);

    const int kampanya = form.sayfalar->indexOf(form.skampanyali);
    QVERIFY(kampanya >= 0);
    QCOMPARE(form.sayfalar->isTabVisible(kampanya), kampanyaSayfasi);

    const SayfaBaglami &baglam = form.sayfaBaglami();
    QCOMPARE(baglam.MusteriTipi, tip);
    QCOMPARE(baglam.temsilci(), temsilci);
    QCOMPARE(baglam.fiyatDegistirebilir(), tip == 2);
    QCOMPARE(baglam.durumGizli(), tip == 3);
    QCOMPARE(baglam.kampanyaGizli(), tip == 4);
    // The page context must refer to the window's own record, connection and basket by address, so
    // pages see the state the window changes.
    QCOMPARE(baglam.sbilgi, form.sbilgi.get());
    QCOMPARE(baglam.bagc, &form.bagc);
    QCOMPARE(baglam.sepet, &form.sepet);

    // The page counts arrive later and must not bring the campaign tab back.
    bitmesiniBekle(form);
    QCOMPARE(form.sayfalar->isTabVisible(kampanya), kampanyaSayfasi);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.musteritus->isVisible(), temsilci);
    bool kampanyaSekmesiGorunur = false;
    const QTabBar *bar = form.sayfalar->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        // startsWith is used because the chain may turn this caption into "n=Kampanyalı".
        if (bar->isTabVisible(i) &&
            SekmeBasligi(bar->tabText(i)).baslik.startsWith(QStringLiteral("Kampanyalı")))
            kampanyaSekmesiGorunur = true;
    }
    QCOMPARE(kampanyaSekmesiGorunur, kampanyaSayfasi);
}

void TestMainWindow::girisOlmazsaProgramBiter()
{
    bool girisSoruldu = false;
    // The login runs inside the constructor, so girisSoruldu is already set when construction
    // returns.
    TForm1 form([&](Connection &bagc, TSonucBilgisi &sbilgi) {
        // By the time the login runs, the connection and the workstation
        // fields have been set.
        girisSoruldu = true;
        // QCOMPARE returns on failure, which a bool-returning callback could not do, so the checks
        // run inside a void lambda called at once.
        [&] {
            QCOMPARE(bagc.param(QStringLiteral("HostName")), QStringLiteral("127.0.0.1"));
            QCOMPARE(bagc.param(QStringLiteral("Port")), QString::number(m_server.port()));
            QCOMPARE(sbilgi.BilgiSayarAdi(), QStringLiteral("TESTPC"));
            QCOMPARE(sbilgi.BilgisayarKullanici(), QStringLiteral("tester"));
            QCOMPARE(sbilgi.Icip(), QStringLiteral("10.1.2.3"));
            QCOMPARE(sbilgi.BILGISAYARID(), QStringLiteral("TEST-ISTASYON"));
        }();
        // A failed login makes the window request termination with code 0 and start nothing else.
        return false;
    });
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    QVERIFY(girisSoruldu);
    QCOMPARE(m_seams->events(), QStringList{QStringLiteral("terminate:0")});
    // No chain was started: nothing more happens.
    QTest::qWait(300);
    QVERIFY(!form.baslangicBitti());
    QCOMPARE(m_seams->events(), QStringList{QStringLiteral("terminate:0")});
    QVERIFY(form.kullanicilbl->text().isEmpty());
}

void TestMainWindow::cikisSorusu_data()
{
    QTest::addColumn<int>("cevap");
    QTest::addColumn<bool>("biter");

    // With mrNone the seams press the focused button, which the request sets to Evet, so the
    // process is asked to end.
    QTest::newRow("Hayır keeps the window") << int(mrNo) << false;
    QTest::newRow("Evet ends the process") << int(mrYes) << true;
    QTest::newRow("the default button is Evet") << int(mrNone) << true;
}

void TestMainWindow::cikisSorusu()
{
    QFETCH(int, cevap);
    QFETCH(bool, biter);

    TForm1 form(kayitliGiris(0));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    bitmesiniBekle(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Events from start-up are noted first so only those caused by the menu action are compared.
    const QStringList once = m_seams->events();

    m_seams->dialogAnswer = cevap;
    // The seams answer at once, so the question and its outcome are recorded before trigger
    // returns.
    form.G1->trigger();

    const QList<MesajIstegi> dialogs = m_seams->dialogs();
    QVERIFY(!dialogs.isEmpty());
    const MesajIstegi &soru = dialogs.last();
    QCOMPARE(soru.text, CikisSorusu);
    QCOMPARE(soru.kind, int(mtSoru));
    QCOMPARE(soru.caption, QStringLiteral("Soru"));
    QCOMPARE(soru.buttonCaptions(), (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    QCOMPARE(soru.focusButton, int(mbYes));
    // The dialog must belong to the window, so a real box would appear in front of it.
    QCOMPARE(soru.owner.data(), &form);

    // Only the events after the snapshot: the question, followed by "terminate:0" when the answer
    // ends the program.
    const QStringList yeni = m_seams->events().mid(once.size());
    QStringList beklenen{QStringLiteral("dialog:") + CikisSorusu};
    if (biter)
        beklenen << QStringLiteral("terminate:0");
    QCOMPARE(yeni, beklenen);
    // The test's double returns from terminate, so the window is still
    // there either way; what matters is that a "no" never asked to end.
    QVERIFY(form.isVisible());
}

void TestMainWindow::siteMenusu()
{
    TForm1 form(kayitliGiris(0));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    bitmesiniBekle(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The search text is set before the menu action so the selection afterwards can be checked.
    form.araedit->setText(QStringLiteral("ABC"));
    form.SiteMenuItem->trigger();
    QVERIFY(m_seams->events().contains(QStringLiteral("open:") + m_seams->deployment.webAdresi));
    // After the site is opened the whole search text must be selected.
    QCOMPARE(form.araedit->selectedText(), QStringLiteral("ABC"));
}

// ------------------------------------------------------------ the chain

void TestMainWindow::baslikEtiketleri()
{
    TForm1 form(sunucudanGiris(m_server));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    bitmesiniBekle(form);
    const TSonucBilgisi &kayit = *form.sbilgi;
    QVERIFY(!kayit.ADI().isEmpty());
    QCOMPARE(form.kullanicilbl->text(), kayit.ADI());
    QCOMPARE(form.cariadilbl->text(), kayit.CariAdi());
    // The seller label is the seller name, " Telefonu: ", the phone, " email: " and the mail,
    // joined without other separators.
    QCOMPARE(form.saticilbl->text(), kayit.SaticiAdi() + QStringLiteral(" Telefonu: ") +
                                         kayit.SaticiTelefon() + QStringLiteral(" email: ") +
                                         kayit.SaticiMail());
    // The login record keeps the workstation fields the window set.
    QCOMPARE(kayit.BilgiSayarAdi(), QStringLiteral("TESTPC"));
}

void TestMainWindow::zincirSayilariVeKayanYazi()
{
    TForm1 form(sunucudanGiris(m_server));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    // The window is shown before the wait, as the user would see it while the chain runs.
    form.show();
    bitmesiniBekle(form);
    // No message or error events means no connection step needed a retry.
    QCOMPARE(m_seams->countStartingWith(QStringLiteral("message:")), 0);
    QCOMPARE(m_seams->countStartingWith(QStringLiteral("error:")), 0);

    // What the server says, asked directly.
    std::unique_ptr<Connection> baglanti = m_server.openConnection();
    TServerMethods1Client istemci(baglanti.get());
    auto bil = std::make_unique<TSonucBilgisi>();
    bil->Kopyala(*form.sbilgi);
    TableReader *satirlar = istemci.BalonGetir(std::move(bil));
    QVERIFY(satirlar && satirlar->next());
    // Columns 0 and 4 are numbers formatted by SayiMetni, columns 1 and 2 are whole counts, and
    // column 3 is not used for any caption.
    const QString sepet = ArkaPlanZinciri::SayiMetni(satirlar->asFloat(0)) + QStringLiteral("=Sepet");
    const QString yeniler = QString::number(satirlar->asInteger(1)) + QStringLiteral("=Yeni Stoklar");
    const QString kampanyali = QString::number(satirlar->asInteger(2)) + QStringLiteral("=Kampanyalı");
    const QString bakiyeler = ArkaPlanZinciri::SayiMetni(satirlar->asFloat(4)) + QStringLiteral("=Bakiyeler");
    const int reklamlar = istemci.AcilisReklamAdet();
    const QString kayan = istemci.KayanYaziGetir();

    QTabWidget *s = form.sayfalar;
    QCOMPARE(s->tabText(s->indexOf(form.ssepet)), sepet);
    QCOMPARE(s->tabText(s->indexOf(form.syeniler)), yeniler);
    QCOMPARE(s->tabText(s->indexOf(form.skampanyali)), kampanyali);
    QCOMPARE(s->tabText(s->indexOf(form.sTabbakiyeler)), bakiyeler);
    QCOMPARE(s->tabText(s->indexOf(form.sTabSheetduyuru)),
             QString::number(reklamlar) + QStringLiteral("=Duyurular"));
    // The window keeps the advertisement count the server reports.
    QCOMPARE(form._acilisadet, reklamlar);
    // The stock list tab gets no count from the chain.
    QCOMPARE(s->tabText(s->indexOf(form.sstoklistesi)), QStringLiteral("Stok Listesi"));
    // The demo has new items, so at least one badge is due.
    QVERIFY(SekmeBasligi(s->tabText(s->indexOf(form.syeniler))).sayi > 0);

    // The scrolling text must be non-empty and shown as exactly one Html item holding the server's
    // text unchanged.
    QVERIFY(!kayan.trimmed().isEmpty());
    QVERIFY(form.kayanyazi->aktif());
    QCOMPARE(form.kayanyazi->ogeSayisi(), 1);
    QCOMPARE(form.kayanyazi->ogeMetni(0), kayan);
    QCOMPARE(form.kayanyazi->ogeTuru(0), KayanYazi::OgeTuru::Html);

    // The demo sets all three banners.
    QVERIFY(form.RxGIFAnimator1->movie() && form.RxGIFAnimator1->movie()->isValid());
    QVERIFY(form.RxGIFAnimator2->movie() && form.RxGIFAnimator2->height() > 0);
    QVERIFY(!form.Image3.isNull());
    QVERIFY(form.RealTimeMarquee1->isVisible());
    // The panel grows by the image's height over its base of 40; with no image, as in
    // sunucuYokkenZincir, it stays at 40.
    QCOMPARE(form.Panel5->height(), form.Image3.height() + 40);

    // The badges are painted on the real page control too.
    const QImage resim = s->tabBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect yeni = s->tabBar()->tabRect(s->indexOf(form.syeniler));
    QVERIFY(kirmiziNoktalar(resim,
                            QRect(yeni.center().x(), yeni.top(), yeni.width() / 2, yeni.height() / 2)) > 10);
}

// Once the start-up chain has ended, the first advertisement is offered; a
// click on it follows its link, here the demo's campaign page.
void TestMainWindow::acilisReklamiBaslangicta()
{
    // The first advertisement row by SIRA is read straight from the server's database as
    // "BASLIK|ARAMA"; its search value must be "#KAMPANYA#" for the click to lead to the campaign
    // tab.
    const QStringList ilk =
        m_server.sql(QStringLiteral("SELECT BASLIK, ARAMA FROM DUYURU ORDER BY SIRA LIMIT 1"))
            .split(QLatin1Char('|'));
    QCOMPARE(ilk.value(1), QStringLiteral("#KAMPANYA#"));
    const QString adet = m_server.sql(QStringLiteral("SELECT COUNT(*) FROM DUYURU"));

    // _acilisgoruldu is left unset here so the opening advertisement is shown after start-up.
    TForm1 form(sunucudanGiris(m_server));
    int acildi = 0;
    QString baslik, konum;
    // ModaldaYap runs this callback when a Tacilisreklam window is shown. It polls every 20 ms
    // until loading ends and Label1 has text, records both labels, then clicks the image. The
    // timer is parented to the window, so it goes away with it.
    ModaldaYap<Tacilisreklam>([&](Tacilisreklam *w) {
        ++acildi;
        auto *yoklama = new QTimer(w);
        yoklama->setInterval(20);
        QObject::connect(yoklama, &QTimer::timeout, w, [&, w, yoklama] {
            auto *etiket = w->findChild<QLabel *>(QStringLiteral("Label1"));
            if (w->yukleniyor() || etiket->text().isEmpty())
                return;
            yoklama->stop();
            baslik = etiket->text();
            konum = w->findChild<QLabel *>(QStringLiteral("Label2"))->text();
            w->cxImage1Click();
        });
        yoklama->start();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bitmesiniBekle(form);
    // The advertisement window opened exactly once.
    QCOMPARE(acildi, 1);
    QCOMPARE(baslik, ilk.value(0));
    // The position label reads "1 / " followed by the total number of DUYURU rows.
    QCOMPARE(konum, QStringLiteral("1 / ") + adet);
    // The click followed the campaign link, so the campaign page is now in front.
    QCOMPARE(form.sayfalar->currentWidget(), form.skampanyali);
    QCOMPARE(m_seams->countStartingWith(QStringLiteral("error:")), 0);
}

void TestMainWindow::sunucuYokkenZincir()
{
    // The login succeeds, then the server is gone for the whole chain.
    m_seams->deployment.sunucuPortu = KapaliPort();
    TForm1 form(kayitliGiris(0));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    form.show();
    bitmesiniBekle(form);

    // Six steps connect; each tries eleven times and then says so loudly.
    QCOMPARE(m_seams->countStartingWith(QStringLiteral("message:")), 6 * 11);
    QCOMPARE(m_seams->count(QStringLiteral("dialog:") + Final), 6);
    QCOMPARE(m_seams->countStartingWith(QStringLiteral("error:")), 0);

    // The header came from the login record; everything else stayed as it was.
    QCOMPARE(form.kullanicilbl->text(), QStringLiteral("DENEME"));
    QCOMPARE(form.saticilbl->text(),
             QStringLiteral("Ali Veli Telefonu: 0212 000 00 00 email: ali@example.com"));
    // The scrolling text, banners, panel height, advertisement count and tab captions all keep
    // their defaults, with no count in front of the titles.
    QCOMPARE(form.kayanyazi->ogeSayisi(), 0);
    QVERIFY(!form.RxGIFAnimator1->movie());
    QCOMPARE(form.RxGIFAnimator2->height(), 0);
    QCOMPARE(form.Panel5->height(), 40);
    QCOMPARE(form._acilisadet, 0);
    QCOMPARE(form.sayfalar->tabText(form.sayfalar->indexOf(form.ssepet)), QStringLiteral("Sepet"));
    QCOMPARE(form.sayfalar->tabText(form.sayfalar->indexOf(form.sTabSheetduyuru)),
             QStringLiteral("Duyurular"));
    // The window stays usable after every step has failed.
    QVERIFY(form.isEnabled());
}

void TestMainWindow::sepetSayfasi_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("durumKolonu");
    // Kind 0 shows the basket's DURUM column; kind 3 hides it.
    QTest::newRow("dealer") << 0 << true;
    QTest::newRow("kind 3: no status column") << 3 << false;
}

void TestMainWindow::sepetSayfasi()
{
    QFETCH(int, tip);
    QFETCH(bool, durumKolonu);
    TForm1 form(sunucudanGiris(m_server, tip));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    // The basket page exists right after construction, inside the basket tab, and its column
    // visibility already follows the kind.
    QVERIFY(form.sepetsayfasi);
    QVERIFY(form.ssepet->isAncestorOf(form.sepetsayfasi));
    grid::Grid *grid = form.sepetsayfasi->cxGridDBTableView1();
    QCOMPARE(grid->isColumnVisible(QStringLiteral("DURUM")), durumKolonu);
    bitmesiniBekle(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Bringing the tab to the front loads the basket and counts its lines.
    QSignalSpy bitti(form.sepetsayfasi, &TSepetSayfasi::yuklemeBitti);
    form.sayfalar->setCurrentWidget(form.ssepet);
    QVERIFY(bitti.wait(20000));
    QVERIFY(form.sepet.active());
    QVERIFY(form.sepet.recordCount() > 0);
    // After loading, the caption carries the basket's line count, the busy indicator is hidden and
    // the grid shows the window's basket table.
    QCOMPARE(form.sayfalar->tabText(form.sayfalar->indexOf(form.ssepet)),
             QString::number(form.sepet.recordCount()) + QStringLiteral("=Sepet"));
    QVERIFY(form.gifsepet->isHidden());
    QCOMPARE(grid->table(), &form.sepet);

    // Away and back: a new load.
    form.sayfalar->setCurrentWidget(form.sstoklistesi);
    form.sayfalar->setCurrentWidget(form.ssepet);
    QVERIFY(bitti.wait(20000));
    QCOMPARE(bitti.count(), 2);
}

void TestMainWindow::sunucuGidipGelince()
{
    // The real boxes, answered by a user at the keyboard.
    m_seams.reset();
    TestServer sunucu;
    QString error;
    QVERIFY2(sunucu.start(&error), qPrintable(error));
    const quint16 port = sunucu.port();
    ScriptedSeams seams;
    // Real message boxes are shown, so KutuCevaplayici has to answer them the way a user at the
    // keyboard would.
    seams.realDialogs = true;
    seams.workstation = QStringLiteral("TEST-ISTASYON");
    seams.deployment.sunucuPortu = port;
    seams.deployment.webAdresi = QStringLiteral("http://127.0.0.1:%1/").arg(sunucu.httpPort());

    TForm1 form(sunucudanGiris(sunucu, 0));
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    bitmesiniBekle(form);
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy bitti(form.stoklistesi, &TStokListesi::aramaBittiChanged);
    // Sends Return to whichever window has focus, which may be a box rather than the main window.
    // The search may finish inside keyClick when boxes run their own event loops, so the spy is
    // checked before waiting. A failed QVERIFY returns from this lambda only.
    auto enter = [&] {
        // Where a key goes: the window that has the focus.
        QWindow *klavye = QGuiApplication::focusWindow();
        QVERIFY(klavye);
        const qsizetype once = bitti.size();
        QTest::keyClick(klavye, Qt::Key_Return);
        QVERIFY(bitti.size() > once || bitti.wait(30000));
    };
    form.araedit->setText(QStringLiteral("BALATA"));
    enter();
    QVERIFY(form.stok.recordCount() > 0);

    // The server is stopped before the responder is created, so the responder records only the
    // boxes this search produces.
    sunucu.stop();
    KutuCevaplayici kullanici;
    form.araedit->setText(QStringLiteral("FREN"));
    enter();

    // Eleven retry boxes, each in front, modal, centred, answered from the
    // keyboard; then the page's own message.
    const QList<KutuCevaplayici::Kutu> kutular = kullanici.kutular();
    // Eleven retry boxes plus the final message make twelve, and the responder missed none.
    QCOMPARE(kutular.size(), 12);
    QCOMPARE(kullanici.kacirilan(), 0);
    // The retry text names the address and the private server's port.
    const QString reddetti =
        QStringLiteral("Sunucuya bağlanılamadı: 127.0.0.1:%1 bağlantıyı reddetti.").arg(port);
    for (int i = 0; i < 11; ++i) {
        const KutuCevaplayici::Kutu &kutu = kutular.at(i);
        QCOMPARE(kutu.sinif, QStringLiteral("zelvora::TDuzMesajKutusu"));
        QCOMPARE(kutu.metin, reddetti);
        QCOMPARE(kutu.modalite, Qt::ApplicationModal);
        QCOMPARE(kutu.onunde, static_cast<QWidget *>(&form));
        // Each box must be centred on its screen within 4 pixels, measured as a Manhattan
        // distance.
        QVERIFY((kutu.merkez - kutu.ekranMerkezi).manhattanLength() <= 4);
        QVERIFY(kutu.odakta);
    }
    // The last box is a different class carrying the Final text. Afterwards the stock list is
    // empty, its tab has no count, and searching is possible again.
    QCOMPARE(kutular.last().sinif, QStringLiteral("zelvora::TMesajForm"));
    QCOMPARE(kutular.last().metin, Final);
    QCOMPARE(form.stok.recordCount(), 0);
    QCOMPARE(form.sayfalar->tabText(0), QStringLiteral("Stok Listesi"));
    QVERIFY(form.araedit->isEnabled());
    QVERIFY(form.gifstokara->isHidden());

    // After the restart, focus must return to the window and its search box without any input from
    // the test.
    QVERIFY2(sunucu.restart(&error), qPrintable(error));
    // The window the user worked in has the keyboard again, in the search box.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&form));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.araedit));

    // The very next Enter searches ...
    enter();
    QVERIFY(form.stok.recordCount() > 0);
    QCOMPARE(form.sayfalar->tabText(0),
             QString::number(form.stok.recordCount()) + QStringLiteral("=Stok Listesi"));

    // ... and the very next click on "Sepet" loads the basket.
    QSignalSpy sepetBitti(form.sepetsayfasi, &TSepetSayfasi::yuklemeBitti);
    QTabBar *sekmeler = form.sayfalar->tabBar();
    // The click is sent through the window handle at the tab's centre mapped into window
    // coordinates, as a real mouse click arrives.
    QTest::mouseClick(
        form.windowHandle(), Qt::LeftButton, {},
        sekmeler->mapTo(&form, sekmeler->tabRect(form.sayfalar->indexOf(form.ssepet)).center()));
    QCOMPARE(form.sayfalar->currentWidget(), form.ssepet);
    // The load may already be finished when the click returns, so the spy is checked before
    // waiting.
    QVERIFY(!sepetBitti.isEmpty() || sepetBitti.wait(20000));
    QVERIFY(form.sepet.recordCount() > 0);
    QCOMPARE(form.sayfalar->tabText(form.sayfalar->indexOf(form.ssepet)),
             QString::number(form.sepet.recordCount()) + QStringLiteral("=Sepet"));
    // No further boxes appeared after the server came back.
    QCOMPARE(kullanici.kutular().size(), 12);
}

// QTEST_MAIN creates the application object and runs every slot above; the moc include is needed
// because the QObject test class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
