/*
 * Tests the stock list page TStokListesi inside a small window built by Pencere, which logs in
 * against a TestServer, makes the search bar and a two-tab page control, and puts the page on the
 * first tab. Most tests type into the search box, press Enter through Pencere::ara, and then check
 * the table, the tab title, the grid and what ScriptedSeams recorded. m_server is started once for
 * the whole class. m_seams is rebuilt before each test and dropped after it, so recorded dialogs,
 * messages and sleeps belong to one test. The two server tests start their own server so they can
 * stop and restart it without touching the shared one.
 */
#include "catalogue/stoklistesi.h"
#include "grid/grid.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include "scriptedseams.h"
#include "testserver.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace zelvora;

namespace {

// Text of the error dialog expected once every connection attempt in sunucuGidipGelir has failed.
const QString Final = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// The demo login of each user kind.
QString tipinKullanicisi(int tip)
{
    // The index is the user kind, so kind 4 gives "MARMARA". QStringList::value returns an empty
    // string for a kind outside 0 to 4.
    static const QStringList adlar = {QStringLiteral("DEMO"), QStringLiteral("AHMET"), QStringLiteral("AYSE"),
                                      QStringLiteral("ANADOLU"), QStringLiteral("MARMARA")};
    return adlar.value(tip);
}

// The main window's part that the page needs: the search bar, the page
// control with the page as its first tab, the table and the login record,
// over a connection logged in as the demo user of kind `tip`. A
// representative has picked no customer yet.
struct Pencere
{
    // The connection parameters must be set before oturumAc. The login record is copied before
    // baglam is pointed at the members, and the widgets are built only after that.
    explicit Pencere(const TestServer &sunucu, int tip = 0)
    {
        bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bagc.setParam(QStringLiteral("Port"), QString::number(sunucu.port()));
        const QString kullanici = tipinKullanicisi(tip);
        // If the login fails, the window is still built with a default record. The test then fails
        // on a later check instead of here.
        if (sunucu.oturumAc(bagc, kullanici)) {
            // The record the login leaves the main window with.
            const std::unique_ptr<Connection> c = bagc.clone();
            c->open();
            TServerMethods1Client istemci(c.get());
            // The result of BuyukGetir is dereferenced without a check, so a missing record would
            // crash here. Kopyala copies it into sbilgi.
            sbilgi.Kopyala(*istemci.BuyukGetir(sunucu.istasyon(kullanici)));
        } else {
            qWarning("%s could not log in", qPrintable(kullanici));
        }
        // The kind is set after Kopyala, so the copied record cannot overwrite the kind passed to
        // the constructor.
        sbilgi.setMusteriTipi(tip);
        baglam.bagc = &bagc;
        baglam.sbilgi = &sbilgi;
        baglam.stok = &stok;
        baglam.MusteriTipi = tip;

        auto *yerlesim = new QVBoxLayout(&ana);
        araedit = new QLineEdit(&ana);
        // Every keystroke goes through this validator, so the box only ever holds what validate
        // turns it into.
        araedit->setValidator(new BuyukHarfTest(araedit));
        arabuton = new QToolButton(&ana);
        temizlebuton = new QToolButton(&ana);
        gosterge = new QWidget(&ana);
        sayfalar = new QTabWidget(&ana);
        auto *sayfa = new QWidget(sayfalar);
        // The page must be tab 0, because baslik reads tabText(0) and tests expect Enter or clear
        // to bring index 0 forward. The basket tab gives them a second page to switch away to.
        sayfalar->addTab(sayfa, QStringLiteral("Stok Listesi"));
        sayfalar->addTab(new QWidget(sayfalar), QStringLiteral("Sepet"));
        baglam.sayfalar = sayfalar;
        yerlesim->addWidget(araedit);
        yerlesim->addWidget(sayfalar);

        AramaCubugu cubuk{araedit, arabuton, temizlebuton, gosterge};
        liste = new TStokListesi(baglam, cubuk, sayfa);
        auto *ic = new QVBoxLayout(sayfa);
        ic->setContentsMargins(0, 0, 0, 0);
        ic->addWidget(liste);
        // Only these connections make the two buttons act on the page. The temizle test relies on
        // the clear button reaching SpeedButton1Click.
        QObject::connect(arabuton, &QToolButton::clicked, liste, &TStokListesi::SpeedButton2Click);
        QObject::connect(temizlebuton, &QToolButton::clicked, liste, &TStokListesi::SpeedButton1Click);
    }

    // The main window's upper-case box, as the program's validator does it.
    class BuyukHarfTest final : public QValidator
    {
    public:
        using QValidator::QValidator;
        // Upper-cases the input in place and accepts any text, so nothing typed is ever rejected.
        State validate(QString &input, int &) const override
        {
            input = input.toUpper();
            return Acceptable;
        }
    };

    // The page rewrites this title after a search, for example "42=Stok Listesi" for 42 rows.
    QString baslik() const { return sayfalar->tabText(0); }

    // Enter in the box; true when a search ran and completed.
    bool ara(const QString &metin)
    {
        araedit->setText(metin);
        // The spy is made before the key press, so a signal emitted synchronously during keyClick
        // is still counted.
        QSignalSpy bitti(liste, &TStokListesi::aramaBittiChanged);
        QTest::keyClick(araedit, Qt::Key_Return);
        // If no search is still running after the key press, the result is whether one finished.
        // For example, "FR" is refused at once with no signal, so ara returns false. Otherwise ara
        // waits up to 30 seconds for the signal.
        if (!liste->aramaSuruyor())
            return !bitti.isEmpty();
        return bitti.wait(30000);
    }

    QList<qint64> stokNolari()
    {
        QList<qint64> nolar;
        // STOK_STOKNO is looked up once. Rows are read in table order, so callers compare ordered
        // lists.
        const int alan = stok.indexOf(QStringLiteral("STOK_STOKNO"));
        for (qsizetype i = 0; i < stok.recordCount(); ++i)
            nolar.append(stok.value(i, alan).toLongLong());
        return nolar;
    }

    Connection bagc;
    TSonucBilgisi sbilgi;
    Table stok;
    SayfaBaglami baglam;
    // ana is declared after the data members, so it is destroyed first. It deletes its child
    // widgets, the page included, while bagc, sbilgi, stok and baglam are still alive.
    QWidget ana;
    QLineEdit *araedit = nullptr;
    QToolButton *arabuton = nullptr;
    QToolButton *temizlebuton = nullptr;
    QWidget *gosterge = nullptr;
    QTabWidget *sayfalar = nullptr;
    TStokListesi *liste = nullptr;
};

} // namespace

class TestStokListesi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aramaHarfi_data();
    void aramaHarfi();
    void ucHarfKurali_data();
    void ucHarfKurali();
    void bosluklarSunucuyaGider();
    void bosSonuc();
    void temizle();
    void yerlesim_data();
    void yerlesim();
    void kampanyaGizliKullanici();
    void temsilciKolonlari();
    void fiyatBilgisi_data();
    void fiyatBilgisi();
    void sunucuGidipGelir();
    void sunucuDenemelerSirasindaDoner();

private:
    // Shared by every test that does not start its own server.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestStokListesi::initTestCase()
{
    m_server = std::make_unique<TestServer>();
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

void TestStokListesi::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestStokListesi::cleanup()
{
    m_seams.reset();
}

void TestStokListesi::aramaHarfi_data()
{
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<QString>("kutuda");
    // Turkish letters, small or capital, must reach the box as plain ASCII capitals. For example,
    // "ş" becomes "S" and both "ı" and "İ" become "I".
    QTest::newRow("şişe") << QStringLiteral("şişe") << QStringLiteral("SISE");
    QTest::newRow("small letters") << QStringLiteral("çğıöşü") << QStringLiteral("CGIOSU");
    QTest::newRow("capitals") << QStringLiteral("ÇĞİÖŞÜ") << QStringLiteral("CGIOSU");
    QTest::newRow("others unchanged") << QStringLiteral("ab-1 2/x") << QStringLiteral("AB-1 2/X");
}

void TestStokListesi::aramaHarfi()
{
    QFETCH(QString, yazilan);
    QFETCH(QString, kutuda);
    Pencere p(*m_server);
    p.ana.show();
    // QTest::keyClicks takes Latin-1 only; the box gets what a Turkish keyboard sends.
    for (const QChar harf : yazilan) {
        // The events carry key code 0 and only the text, so the line edit inserts the character
        // just as a Turkish keyboard would send it.
        QKeyEvent basildi(QEvent::KeyPress, 0, Qt::NoModifier, QString(harf));
        QApplication::sendEvent(p.araedit, &basildi);
        QKeyEvent birakildi(QEvent::KeyRelease, 0, Qt::NoModifier, QString(harf));
        QApplication::sendEvent(p.araedit, &birakildi);
    }
    QCOMPARE(p.araedit->text(), kutuda);
    // AramaHarfi is checked on its own: every typed character must map to a code below 128.
    for (const QChar harf : yazilan)
        QVERIFY(AramaHarfi(harf).unicode() < 128);
}

void TestStokListesi::ucHarfKurali_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<bool>("arar");
    QTest::newRow("two letters") << QStringLiteral("FR") << false;
    // Blanks do not count toward the three-letter minimum, so "  FR  " is refused just like "FR".
    QTest::newRow("two letters with blanks") << QStringLiteral("  FR  ") << false;
    QTest::newRow("three letters") << QStringLiteral("FRE") << true;
}

void TestStokListesi::ucHarfKurali()
{
    QFETCH(QString, metin);
    QFETCH(bool, arar);
    Pencere p(*m_server);
    // Starting on the basket tab shows that Enter switches to the stock list whether or not the
    // search runs.
    p.sayfalar->setCurrentIndex(1);
    p.ana.show();
    QVERIFY(p.ara(metin) == arar);
    QCOMPARE(p.sayfalar->currentIndex(), 0); // Enter brings the stock list forward either way
    if (arar) {
        QVERIFY(m_seams->dialogs().isEmpty());
        QVERIFY(p.stok.recordCount() > 0);
        QCOMPARE(p.baslik(), QString::number(p.stok.recordCount()) + QStringLiteral("=Stok Listesi"));
        QVERIFY(p.araedit->isEnabled());
        // After a search the grid must be bound to the page's own table, the one Pencere owns.
        QCOMPARE(p.liste->cxGrid1DBTableView1()->table(), &p.stok);
    } else {
        QCOMPARE(m_seams->dialogs().size(), 1);
        QCOMPARE(m_seams->dialogs().first().text, QStringLiteral("Lütfen en az 3 harf giriniz !"));
        QCOMPARE(m_seams->dialogs().first().kind, int(mtUyari));
        // A refused search leaves the table inactive, not just empty, and leaves the title without
        // a count.
        QVERIFY(!p.stok.active());
        QCOMPARE(p.baslik(), QStringLiteral("Stok Listesi"));
    }
}

void TestStokListesi::bosluklarSunucuyaGider()
{
    Pencere p(*m_server);
    p.ana.show();
    QVERIFY(p.ara(QStringLiteral(" FRE ")));
    // The box keeps the blanks, and the rows below must equal a direct StokAraGetir call with "
    // FRE ". This shows the text reaches the server untrimmed.
    QCOMPARE(p.araedit->text(), QStringLiteral(" FRE "));

    // The same text, blanks and all, asked for directly.
    std::unique_ptr<Connection> baglanti = m_server->openConnection();
    TServerMethods1Client istemci(baglanti.get());
    // The direct call gets its own copy of the login record, because it takes the record by
    // unique_ptr and so takes ownership.
    auto bilgi = std::make_unique<TSonucBilgisi>();
    bilgi->Kopyala(p.sbilgi);
    Table dogrudan;
    dogrudan.assign(istemci.StokAraGetir(QStringLiteral(" FRE "), std::move(bilgi)).table());
    QList<qint64> beklenen;
    for (qsizetype i = 0; i < dogrudan.recordCount(); ++i)
        beklenen.append(dogrudan.value(i, dogrudan.indexOf(QStringLiteral("STOK_STOKNO"))).toLongLong());
    QCOMPARE(p.stokNolari(), beklenen);

    Pencere kirpilmis(*m_server);
    QVERIFY(kirpilmis.ara(QStringLiteral("FRE")));
    // The two counts are only printed; the test does not compare them.
    qInfo() << "' FRE ':" << beklenen.size() << "rows, 'FRE':" << kirpilmis.stok.recordCount() << "rows";
}

void TestStokListesi::bosSonuc()
{
    Pencere p(*m_server);
    p.ana.show();
    // A text that matches nothing still activates the table and gives the title "0=Stok Listesi",
    // with no dialog shown.
    QVERIFY(p.ara(QStringLiteral("QQZZXXNOPE")));
    QVERIFY(p.stok.active());
    QCOMPARE(p.stok.recordCount(), 0);
    QCOMPARE(p.baslik(), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(p.liste->cxGrid1DBTableView1()->model()->rowCount(), 0);
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestStokListesi::temizle()
{
    Pencere p(*m_server);
    p.ana.show();
    QVERIFY(p.ara(QStringLiteral("FRE")));
    QVERIFY(p.stok.recordCount() > 0);
    // Switching to the basket tab first makes the clear button's switch back to tab 0 visible.
    p.sayfalar->setCurrentIndex(1);
    p.temizlebuton->click();
    QCOMPARE(p.stok.recordCount(), 0);
    QCOMPARE(p.baslik(), QStringLiteral("Stok Listesi"));
    QCOMPARE(p.araedit->text(), QString());
    QCOMPARE(p.sayfalar->currentIndex(), 0);
    QCOMPARE(p.liste->cxGrid1DBTableView1()->model()->rowCount(), 0);
}

void TestStokListesi::yerlesim_data()
{
    QTest::addColumn<int>("genislik");
    QTest::addColumn<bool>("genis");
    // The boundary is between 1152 and 1153. At 1152 and below, the four price columns give way to
    // the single FiyatBilgisi column, 150 wide, with rows 100 high. At 1153 and above, the
    // separate columns show and rows are 60 high.
    QTest::newRow("1152 narrow") << 1152 << false;
    QTest::newRow("1153 wide") << 1153 << true;
    QTest::newRow("1600 wide") << 1600 << true;
    QTest::newRow("900 narrow") << 900 << false;
}

void TestStokListesi::yerlesim()
{
    QFETCH(int, genislik);
    QFETCH(bool, genis);
    Pencere p(*m_server);
    p.ana.resize(genislik, 700);
    p.ana.show();
    // Waiting for exposure makes sure the window has its size before the search lays out the grid.
    QVERIFY(QTest::qWaitForWindowExposed(&p.ana));
    QVERIFY(p.ara(QStringLiteral("FRE")));
    grid::Grid *g = p.liste->cxGrid1DBTableView1();
    for (const char *alan : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
        QCOMPARE(g->isColumnVisible(QLatin1String(alan)), genis);
    QCOMPARE(g->isColumnVisible(QStringLiteral("FiyatBilgisi")), !genis);
    QCOMPARE(g->rowHeight(), genis ? 60 : 100);
    if (!genis)
        QCOMPARE(g->columnWidth(QStringLiteral("FiyatBilgisi")), 150);
    else
        QVERIFY(g->columnWidth(QStringLiteral("ADI")) > 0);
    // Columns the layout never touches.
    QVERIFY(g->isColumnVisible(QStringLiteral("DURUM")));
    QVERIFY(!g->isColumnVisible(QStringLiteral("STOK_STOKNO")));
}

void TestStokListesi::kampanyaGizliKullanici()
{
    Pencere p(*m_server, 4);
    p.ana.resize(1600, 700);
    p.ana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.ana));
    grid::Grid *g = p.liste->cxGrid1DBTableView1();
    // StokGridDuzenle is called directly with no search, so only the layout rules for kind 4 on a
    // wide window are checked.
    p.liste->StokGridDuzenle();
    QVERIFY(g->isColumnVisible(QStringLiteral("LISTEFIYAT1")));
    QVERIFY(!g->isColumnVisible(QStringLiteral("KAMPFIYAT")));
    QVERIFY(!g->isColumnVisible(QStringLiteral("K")));
    const auto &kolonlar = g->columns();
    for (const grid::ColumnDef &k : kolonlar)
        if (k.field == QLatin1String("KAMPFIYAT") || k.field == QLatin1String("K"))
            QVERIFY2(!k.customizable, qPrintable(k.field));
}

void TestStokListesi::temsilciKolonlari()
{
    // Kinds 1 and 2 see, and may customise, the remaining-quantity and order columns; kinds 0 and
    // 3 get neither. STOK_STOKNO stays hidden and locked for all four kinds.
    for (int tip : {0, 1, 2, 3}) {
        Pencere p(*m_server, tip);
        const bool temsilci = tip == 1 || tip == 2;
        for (const grid::ColumnDef &k : p.liste->cxGrid1DBTableView1()->columns()) {
            if (k.field == QLatin1String("KALAN") || k.field == QLatin1String("ALINANSIPARIS") ||
                k.field == QLatin1String("VERILENSIPARIS")) {
                QCOMPARE(k.visible, temsilci);
                QCOMPARE(k.customizable, temsilci);
            }
            if (k.field == QLatin1String("STOK_STOKNO"))
                QVERIFY(!k.customizable && !k.visible);
        }
    }
}

void TestStokListesi::fiyatBilgisi_data()
{
    QTest::addColumn<double>("kampanya");
    QTest::addColumn<QString>("beklenen");
    const QLocale yerel;
    // The expected amounts use the default locale with two decimals.
    auto para = [&](double v) { return yerel.toString(v, 'f', 2); };
    // The lines are list price, then campaign price only when it is above zero, then net and
    // VAT-included prices, each line ending in a newline. That gives 3 newlines without a campaign
    // and 4 with one.
    QTest::newRow("no campaign") << 0.0
                                 << QStringLiteral("Liste Fiyatı: ") + para(1234.5) +
                                        QStringLiteral("\nNetFiyat: ") + para(987.65) +
                                        QStringLiteral("\nKDV li Fiyat: ") + para(1185.18) +
                                        QStringLiteral("\n");
    QTest::newRow("campaign") << 1100.0
                              << QStringLiteral("Liste Fiyatı: ") + para(1234.5) +
                                     QStringLiteral("\nKampanyalı Fiyat: ") + para(1100) +
                                     QStringLiteral("\nNetFiyat: ") + para(987.65) +
                                     QStringLiteral("\nKDV li Fiyat: ") + para(1185.18) +
                                     QStringLiteral("\n");
}

void TestStokListesi::fiyatBilgisi()
{
    QFETCH(double, kampanya);
    QFETCH(QString, beklenen);
    const QString yazi = FiyatBilgisiYazisi(1234.5, kampanya, 987.65, 1185.18);
    QCOMPARE(yazi.count(QLatin1Char('\n')), kampanya > 0 ? 4 : 3);
    QCOMPARE(yazi, beklenen);
}

void TestStokListesi::sunucuGidipGelir()
{
    // A private server, so stopping it leaves m_server and the other tests untouched.
    TestServer sunucu;
    QString error;
    QVERIFY2(sunucu.start(&error), qPrintable(error));
    const quint16 port = sunucu.port();

    Pencere p(sunucu);
    p.ana.show();
    p.ana.activateWindow();
    // The window must be active, because the later Enter is sent to the focus window.
    QVERIFY(QTest::qWaitForWindowActive(&p.ana));
    QVERIFY(p.ara(QStringLiteral("FRE")));
    QVERIFY(p.stok.recordCount() > 0);

    sunucu.stop();
    // With the server stopped, ara still returns true: the search completes by giving up after its
    // retries.
    QVERIFY(p.ara(QStringLiteral("FREN")));
    // Every attempt says in Turkish which server refused, then waits.
    const QString reddetti =
        QStringLiteral("Sunucuya bağlanılamadı: 127.0.0.1:%1 bağlantıyı reddetti.").arg(port);
    QStringList beklenen;
    // 11 attempts, each recorded as the refusal message followed by a 500 sleep, and then one
    // final dialog.
    for (int i = 0; i < 11; ++i)
        beklenen << QStringLiteral("message:") + reddetti << QStringLiteral("sleep:500");
    beklenen << QStringLiteral("dialog:") + Final;
    QCOMPARE(m_seams->events(), beklenen);
    QCOMPARE(m_seams->dialogs().constFirst().kind, int(mtHata));
    QCOMPARE(m_seams->dialogs().constFirst().buttonCaptions(), QStringList{QStringLiteral("Tamam")});

    // After giving up, the table is empty and the title bare. The box is enabled, focused and
    // holds its text selected, the indicator is hidden, and the grid is still bound to the same
    // table.
    QCOMPARE(p.stok.recordCount(), 0);
    QCOMPARE(p.baslik(), QStringLiteral("Stok Listesi"));
    QVERIFY(p.araedit->isEnabled());
    QCOMPARE(p.araedit->selectedText(), QStringLiteral("FREN"));
    QCOMPARE(QApplication::focusWidget(), p.araedit);
    QVERIFY(!p.gosterge->isVisible());
    QCOMPARE(p.liste->cxGrid1DBTableView1()->table(), &p.stok);
    QCOMPARE(p.liste->cxGrid1DBTableView1()->model()->rowCount(), 0);

    // Back on the same port with the same data.
    QVERIFY2(sunucu.restart(&error), qPrintable(error));
    QCOMPARE(sunucu.port(), port);

    // The very next Enter, typed where the keyboard goes, searches.
    QWindow *klavye = QGuiApplication::focusWindow();
    QCOMPARE(klavye, p.ana.windowHandle());
    QSignalSpy bitti(p.liste, &TStokListesi::aramaBittiChanged);
    // The key goes to the focus window rather than to the line edit, which proves focus really
    // went back to the box.
    QTest::keyClick(klavye, Qt::Key_Return);
    QVERIFY(!bitti.isEmpty() || bitti.wait(30000));
    QCOMPARE(bitti.size(), 1);
    QVERIFY(p.stok.recordCount() > 0);
    QCOMPARE(p.baslik(), QString::number(p.stok.recordCount()) + QStringLiteral("=Stok Listesi"));
    QCOMPARE(p.liste->cxGrid1DBTableView1()->model()->rowCount(), int(p.stok.recordCount()));
    // The counts match the failed search, so the successful retry showed no new message or dialog.
    QCOMPARE(m_seams->messages().size(), 11);
    QCOMPARE(m_seams->dialogs().size(), 1);

    // ... and the very next click on the basket tab changes the page.
    QTabBar *sekmeler = p.sayfalar->tabBar();
    // The tab centre is mapped into window coordinates and clicked through the window. This checks
    // that nothing left over from the failure blocks mouse input.
    QTest::mouseClick(p.ana.windowHandle(), Qt::LeftButton, {},
                      sekmeler->mapTo(&p.ana, sekmeler->tabRect(1).center()));
    QCOMPARE(p.sayfalar->currentIndex(), 1);
}

void TestStokListesi::sunucuDenemelerSirasindaDoner()
{
    TestServer sunucu;
    QString error;
    QVERIFY2(sunucu.start(&error), qPrintable(error));
    Pencere p(sunucu);
    p.ana.show();
    sunucu.stop();

    // The server is back after the third failed attempt has had its wait;
    // the worker waits while the UI thread starts it.
    bool geriGeldi = false;
    // The hook runs on the search worker thread. BlockingQueuedConnection keeps the worker waiting
    // until the UI thread has restarted the server. Capturing by reference is valid because ara
    // does not return until the search ends.
    m_seams->onSleep = [&](int bekleme) {
        if (bekleme != 3)
            return;
        QMetaObject::invokeMethod(
            qApp, [&] { geriGeldi = sunucu.restart(&error); }, Qt::BlockingQueuedConnection);
    };
    QVERIFY(p.ara(QStringLiteral("FRE")));
    QVERIFY2(geriGeldi, qPrintable(error));

    // The attempt after it succeeds and no final dialog is shown.
    QCOMPARE(m_seams->messages().size(), 3);
    // Three failed attempts leave three 500 sleeps. The fourth attempt succeeds, so no final
    // dialog is shown.
    QCOMPARE(m_seams->sleeps(), QList<int>(3, 500));
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(p.stok.recordCount() > 0);
    QCOMPARE(p.baslik(), QString::number(p.stok.recordCount()) + QStringLiteral("=Stok Listesi"));
    QVERIFY(p.araedit->isEnabled());
    QVERIFY(!p.gosterge->isVisible());
}

QTEST_MAIN(TestStokListesi)
#include "tst_stoklistesi.moc"
