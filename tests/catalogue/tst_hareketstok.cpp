/*
 * Tests the stock-movement window and the stock list page that opens it, against a live test
 * server. initTestCase sets a Turkish default locale, logs the shared connection in, fetches the
 * workstation's customer record and inserts three known movements for one item that customer had
 * none for, so every figure the window shows can be worked out by hand. Slots either call
 * StokHareketGoster directly or trigger the list page's popup actions; the lambda given to
 * ModaldaYap copies what the window shows through Oku and closes it with Button1, ModalBekcisi
 * records windows that must not appear, and ScriptedSeams records messages and sleeps in order.
 */
#include "catalogue/hareketstok.h"
#include "catalogue/stoklistesi.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "service/connection.h"
#include "service/datapacket.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include "modalbekcisi.h"
#include "modalda.h"
#include "scriptedseams.h"
#include "testserver.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace zelvora;

namespace {

// The stock list page as the main window holds it: the search bar, the
// table and the page context.
struct StokSayfasi
{
    // The page context points at the caller's connection and customer and at this struct's own
    // stok table, so the list page and the test read the same Table; baglam is filled before
    // TStokListesi is built from it.
    StokSayfasi(const Connection &bagc, const TSonucBilgisi &sbilgi)
    {
        baglam.bagc = &bagc;
        baglam.sbilgi = &sbilgi;
        baglam.stok = &stok;
        baglam.MusteriTipi = sbilgi.MusteriTipi();
        araedit = new QLineEdit(&ana);
        // Two tool buttons and a widget exist only to complete the search bar; the tests drive
        // only the line edit.
        AramaCubugu cubuk{araedit, new QToolButton(&ana), new QToolButton(&ana), new QWidget(&ana)};
        liste = new TStokListesi(baglam, cubuk, &ana);
    }

    // Pressing Enter in the line edit starts the search; the spy is checked first in case the
    // signal already fired during the key press, otherwise it waits up to 30 seconds, and false
    // means the search never reported finishing.
    bool ara(const QString &metin)
    {
        araedit->setText(metin);
        QSignalSpy bitti(liste, &TStokListesi::aramaBittiChanged);
        QTest::keyClick(araedit, Qt::Key_Return);
        return !bitti.isEmpty() || bitti.wait(30000);
    }

    // Looks the action up by object name in the list's popup menu; null when no such action
    // exists, which every caller checks.
    QAction *eylem(const QString &ad) const { return liste->popupMenu()->findChild<QAction *>(ad); }

    // Declared before ana so that, destroyed in reverse order, ana and the list it owns go first
    // while the context and table the list points at still exist.
    SayfaBaglami baglam;
    Table stok;
    QWidget ana;
    QLineEdit *araedit = nullptr;
    TStokListesi *liste = nullptr;
};

// What the window showed, read while it was up.
struct Gorulen
{
    // Stays false unless Oku ran, which tells a test the window never appeared.
    bool acildi = false;
    QString baslik;
    // -1 until Oku reads the movement table's row count.
    qsizetype satir = -1;
    QStringList barkodlar;
    // Footer summaries by field name: ozet holds the raw value, ozetYazisi the text the footer
    // shows.
    QMap<QString, QVariant> ozet;
    QMap<QString, QString> ozetYazisi;
    QSize boyut;
    QRect yer;
    QRect ekran;
};

// Copies everything the tests check out of the window while it is shown, since the checks run only
// after the call that showed it has returned.
Gorulen Oku(Thareket_stok *p)
{
    Gorulen g;
    g.acildi = true;
    g.baslik = p->windowTitle();
    g.satir = p->har.recordCount();
    // The barcode of every movement row is kept so a test can see all rows belong to the one item.
    const int barkod = p->har.indexOf(QStringLiteral("BARKOD"));
    for (qsizetype i = 0; i < p->har.recordCount(); ++i)
        g.barkodlar << p->har.value(i, barkod).toString();
    grid::Grid *grid = p->cxGrid1DBTableView1;
    for (const char *alan :
         {"MIKTAR", "NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"}) {
        // columnOf maps a field to its grid column; footerValue and footerText read that column's
        // summary raw and formatted.
        const int k = grid->columnOf(QLatin1String(alan));
        g.ozet.insert(QLatin1String(alan), grid->model()->footerValue(k));
        g.ozetYazisi.insert(QLatin1String(alan), grid->model()->footerText(k));
    }
    g.boyut = p->size();
    g.yer = p->frameGeometry();
    g.ekran = p->screen()->availableGeometry();
    return g;
}

} // namespace

// Every slot but pencereninGorunumu uses the customer and item set up in initTestCase; the server
// and its inserted movements live for the whole run.
class TestHareketStok : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ortalamalarVeSayi();
    void pencereninGorunumu();
    void degerlerBicimsizGelir();
    void sunucuYokkenPencereYok();
    void odakYokkenHicbirSeyOlmaz_data();
    void odakYokkenHicbirSeyOlmaz();
    void odaktakiStokIcinAcilir();
    void bakiyelerIstenir();

private:
    TestServer m_server;
    Connection m_bagc;
    TSonucBilgisi m_sbilgi;
    std::unique_ptr<ScriptedSeams> m_seams;
    qint32 m_stokno = 0; // the item with the test's own three movements
    // The item's barcode, used both to search the list page and to check each movement row.
    QString m_barkod;
};

void TestHareketStok::initTestCase()
{
    // The Turkish locale gives the comma decimal mark, which is why the footer texts below read
    // "55,25" and not "55.25".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
    m_bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    m_bagc.setParam(QStringLiteral("Port"), QString::number(m_server.port()));
    // The demo server gives an unknown workstation the demo dealer; the main
    // window's connection is logged in as him.
    QVERIFY(m_server.oturumAc(m_bagc));
    {
        // A separate connection, closed at the end of the block, asks for the customer record
        // under a workstation name; its CARINO must be non-zero to select movements.
        auto c = m_server.openConnection();
        TServerMethods1Client istemci(c.get());
        m_sbilgi.Kopyala(*istemci.BuyukGetir(QStringLiteral("TST-HAREKET-WS")));
    }
    const qint32 carino = m_sbilgi.CARINO();
    QVERIFY(carino != 0);

    // An item without movements of this customer gets three of our own, with
    // figures worked out below by hand.
    m_stokno = qint32(m_server.tamsayi(QStringLiteral("SELECT MIN(STOKNO) FROM STOK WHERE STOKNO NOT IN "
                                                      "(SELECT STOKNO FROM STOKHAREKET WHERE CARINO = %1);")
                                           .arg(carino)));
    QVERIFY(m_stokno > 0);
    m_barkod = m_server.sql(QStringLiteral("SELECT BARKOD FROM STOK WHERE STOKNO = %1;").arg(m_stokno));
    QVERIFY(!m_barkod.isEmpty());
    // Quantities are 2, 1 and 4 with net unit prices 100, 55.5 and 10.25; the trailing SELECT
    // returns how many movements the item now has for this customer, which must be 3.
    const QString ekle = QStringLiteral(
        "INSERT INTO STOKHAREKET (STOKNO, CARINO, TARIH, TURU, EVRAKSERI, EVRAKSIRA, MIKTAR, TLBIRIMFIYAT,"
        " TLTUTAR, NETBIRIMFIYAT, NETTLTUTAR, TLVERGI, KDVDAHILBIRIMFIYAT, KDVDAHILTUTAR, VADE) VALUES"
        " (%1, %2, 45000.5, 'Satış Faturası', 'TST', 1, 2, 100, 200, 100, 200, 40, 120, 240, 60),"
        " (%1, %2, 45010.5, 'Satış Faturası', 'TST', 2, 1, 55.5, 55.5, 55.5, 55.5, 11.1, 66.6, 66.6, 60),"
        " (%1, %2, 45020.5, 'İade Faturası', 'TST', 3, 4, 10.25, 41, 10.25, 41, 8.2, 12.3, 49.2, 0);"
        " SELECT COUNT(*) FROM STOKHAREKET WHERE CARINO = %2 AND STOKNO = %1;");
    QCOMPARE(m_server.sql(ekle.arg(m_stokno).arg(carino)), QStringLiteral("3"));
}

void TestHareketStok::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestHareketStok::cleanup()
{
    m_seams.reset();
}

void TestHareketStok::ortalamalarVeSayi()
{
    SayfaBaglami baglam;
    baglam.bagc = &m_bagc;
    baglam.sbilgi = &m_sbilgi;

    Gorulen g;
    // Registered before the call that shows the window; it records the window and clicks Button1
    // so the call can return.
    ModaldaYap<Thareket_stok>([&](Thareket_stok *p) {
        g = Oku(p);
        p->Button1->click();
    });
    // The stock list is bypassed: the context carries only the connection and the customer, and no
    // parent is given.
    StokHareketGoster(baglam, m_stokno, nullptr);

    QVERIFY(g.acildi);
    QCOMPARE(g.baslik, QStringLiteral("Stok Hareketleri"));
    QCOMPARE(g.satir, qsizetype(3));
    QCOMPARE(g.barkodlar, QStringList(3, m_barkod));
    // Three movements counted under the quantity, not 2 + 1 + 4.
    QCOMPARE(g.ozet.value(QStringLiteral("MIKTAR")).toLongLong(), 3);
    QCOMPARE(g.ozetYazisi.value(QStringLiteral("MIKTAR")), QStringLiteral("3"));
    // (100 + 55,50 + 10,25) / 3 = 55,25; (200 + 55,50 + 41) / 3 = 98,8333…;
    // (120 + 66,60 + 12,30) / 3 = 66,30; (240 + 66,60 + 49,20) / 3 = 118,60.
    const struct
    {
        const char *alan;
        double deger;
        const char *yazi;
    } ortalamalar[] = {
        {"NETBIRIMFIYAT", 55.25, "55,25"},
        {"NETTLTUTAR", 296.5 / 3, "98,83"},
        {"KDVDAHILBIRIMFIYAT", 66.3, "66,30"},
        {"KDVDAHILTUTAR", 118.6, "118,60"},
    };
    // Averages are compared to within 1e-9 and the footer text exactly, so both the summary kind
    // and the two-decimal display are checked.
    for (const auto &o : ortalamalar) {
        const QString alan = QLatin1String(o.alan);
        QVERIFY2(qAbs(g.ozet.value(alan).toDouble() - o.deger) < 1e-9, o.alan);
        QCOMPARE(g.ozetYazisi.value(alan), QString::fromUtf8(o.yazi));
    }
    // No message or sleep was recorded: a successful open says nothing.
    QVERIFY(m_seams->events().isEmpty());
}

void TestHareketStok::pencereninGorunumu()
{
    QWidget sahip;
    // The owner is placed away from the origin so the window's placement is checked against the
    // owner's screen.
    sahip.setGeometry(60, 40, 500, 400);
    // An empty packet is enough here: only columns, visibility, sizes and closing are checked, not
    // data.
    const std::unique_ptr<Thareket_stok> p = Thareket_stok::Ac(&sahip, DataPacket());
    grid::Grid *g = p->cxGrid1DBTableView1;

    // gizli lists the columns present but hidden; sira is the exact column order, hidden ones
    // included.
    const QStringList gizli = {
        QStringLiteral("BARKOD"),       QStringLiteral("INDIRIM1"), QStringLiteral("INDIRIM2"),
        QStringLiteral("INDIRIM3"),     QStringLiteral("INDIRIM4"), QStringLiteral("INDIRIM5"),
        QStringLiteral("INDIRIM6"),     QStringLiteral("INDIRIM7"), QStringLiteral("INDIRIM8"),
        QStringLiteral("TOPLAMMASRAF"), QStringLiteral("VADE"),     QStringLiteral("STOKCARIKOD"),
        QStringLiteral("SATICI")};
    const QStringList sira = {QStringLiteral("BARKOD"),        QStringLiteral("TARIH"),
                              QStringLiteral("TURU"),          QStringLiteral("EVRAKSERI"),
                              QStringLiteral("EVRAKSIRA"),     QStringLiteral("MIKTAR"),
                              QStringLiteral("TLBIRIMFIYAT"),  QStringLiteral("TLVERGI"),
                              QStringLiteral("TLTUTAR"),       QStringLiteral("INDIRIM1"),
                              QStringLiteral("INDIRIM2"),      QStringLiteral("INDIRIM3"),
                              QStringLiteral("INDIRIM4"),      QStringLiteral("INDIRIM5"),
                              QStringLiteral("INDIRIM6"),      QStringLiteral("INDIRIM7"),
                              QStringLiteral("INDIRIM8"),      QStringLiteral("TOPLAMINDIRIM"),
                              QStringLiteral("MASRAF1"),       QStringLiteral("MASRAF2"),
                              QStringLiteral("TOPLAMMASRAF"),  QStringLiteral("NETBIRIMFIYAT"),
                              QStringLiteral("NETTLTUTAR"),    QStringLiteral("VADE"),
                              QStringLiteral("STOKCARIKOD"),   QStringLiteral("KDVDAHILBIRIMFIYAT"),
                              QStringLiteral("KDVDAHILTUTAR"), QStringLiteral("SATICI")};
    QCOMPARE(g->columns().size(), sira.size());
    for (int i = 0; i < sira.size(); ++i) {
        const grid::ColumnDef &k = g->columns().at(i);
        QCOMPARE(k.field, sira.at(i));
        QCOMPARE(k.visible, !gizli.contains(k.field));
        // No caption of its own: the header reads the field name.
        QCOMPARE(g->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), sira.at(i));
    }
    // Data rows and the header are both 40 pixels high.
    QCOMPARE(g->rowHeight(), 40);
    QCOMPARE(g->view()->horizontalHeader()->sizeHint().height(), 40);

    // Never larger than the owner's screen, placed on it.
    const QRect alan = sahip.screen()->availableGeometry();
    // 1857 by 619 is the size asked for, cut down to the screen's available area; the whole frame
    // must then lie on that screen.
    QCOMPARE(p->size(), QSize(qMin(1857, alan.width()), qMin(619, alan.height())));
    QVERIFY(alan.contains(p->frameGeometry()));

    // "Kapat" closes it.
    QSignalSpy kapandi(p.get(), &QDialog::rejected);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    QCOMPARE(p->Button1->text(), QStringLiteral("Kapat"));
    p->Button1->click();
    QCOMPARE(kapandi.size(), 1);
    QVERIFY(!p->isVisible());
}

void TestHareketStok::degerlerBicimsizGelir()
{
    auto c = m_server.openConnection();
    TServerMethods1Client istemci(c.get());
    // Opened straight from the server's answer for this customer and item, bypassing
    // StokHareketGoster.
    const std::unique_ptr<Thareket_stok> p =
        Thareket_stok::Ac(nullptr, istemci.StokHareketVer(m_sbilgi.CARINO(), m_stokno));
    QCOMPARE(p->har.recordCount(), qsizetype(3));
    // No field of the packet carries a display format; each failure names the column.
    for (int i = 0; i < p->har.fieldCount(); ++i)
        QVERIFY2(p->har.column(i).displayFormat().isEmpty(), qPrintable(p->har.column(i).name()));
    // The grid reads the window's own har table and not a copy.
    QCOMPARE(p->cxGrid1DBTableView1->table(), &p->har);
}

void TestHareketStok::sunucuYokkenPencereYok()
{
    Connection kapali;
    const quint16 port = KapaliPort();
    QVERIFY(port != 0);
    kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    kapali.setParam(QStringLiteral("Port"), QString::number(port));
    SayfaBaglami baglam;
    baglam.bagc = &kapali;
    baglam.sbilgi = &m_sbilgi;

    ModalBekcisi bekci;
    // No window must open, and no modal may be left waiting.
    StokHareketGoster(baglam, m_stokno, nullptr);
    // Lets anything queued run, so a window shown late would still be seen by the check.
    QCoreApplication::processEvents();
    QVERIFY(bekci.gorulen().isEmpty());

    // Only the attempts speak: no closing message, no error box.
    const QString reddetti =
        QStringLiteral("Sunucuya bağlanılamadı: 127.0.0.1:%1 bağlantıyı reddetti.").arg(port);
    // Eleven refused-connection messages, each followed by a 500 ms sleep, in that order and with
    // nothing else recorded.
    QStringList beklenen;
    for (int i = 0; i < 11; ++i)
        beklenen << QStringLiteral("message:") + reddetti << QStringLiteral("sleep:500");
    QCOMPARE(m_seams->events(), beklenen);
}

void TestHareketStok::odakYokkenHicbirSeyOlmaz_data()
{
    QTest::addColumn<QString>("eylem");
    QTest::addColumn<QString>("arama");
    // Both popup actions, first with no search run and then after a search that finds nothing; in
    // every case no row is focused.
    QTest::newRow("movements, before any search") << QStringLiteral("StokHareketleri1") << QString();
    QTest::newRow("orders, before any search") << QStringLiteral("S3") << QString();
    QTest::newRow("movements, empty result")
        << QStringLiteral("StokHareketleri1") << QStringLiteral("QQZZXXNOPE");
    QTest::newRow("orders, empty result") << QStringLiteral("S3") << QStringLiteral("QQZZXXNOPE");
}

void TestHareketStok::odakYokkenHicbirSeyOlmaz()
{
    QFETCH(QString, eylem);
    QFETCH(QString, arama);
    StokSayfasi s(m_bagc, m_sbilgi);
    // An empty search text means no search is run at all.
    if (!arama.isEmpty()) {
        QVERIFY(s.ara(arama));
        QCOMPARE(s.stok.recordCount(), qsizetype(0));
    }
    // -1 is the focused-row value with no row focused; each case must start there.
    QCOMPARE(s.liste->cxGrid1DBTableView1()->focusedTableRow(), qsizetype(-1));
    QAction *a = s.eylem(eylem);
    QVERIFY(a);

    ModalBekcisi bekci;
    // Triggered with nothing focused, neither a window nor any seam event may follow.
    a->trigger();
    QCoreApplication::processEvents();
    QVERIFY(bekci.gorulen().isEmpty());
    QVERIFY(m_seams->events().isEmpty());
}

void TestHareketStok::odaktakiStokIcinAcilir()
{
    StokSayfasi s(m_bagc, m_sbilgi);
    QVERIFY(s.ara(m_barkod));
    // The barcode search may return several rows, so the row is picked by item number; if several
    // match, the last one is kept.
    const int alan = s.stok.indexOf(QStringLiteral("STOK_STOKNO"));
    qsizetype satir = -1;
    for (qsizetype i = 0; i < s.stok.recordCount(); ++i) {
        if (s.stok.value(i, alan).toInt() == m_stokno)
            satir = i;
    }
    QVERIFY2(satir >= 0, "the barcode search did not find the item");
    // Focusing the row is how the action learns which item to show.
    s.liste->cxGrid1DBTableView1()->focusTableRow(satir);
    QCOMPARE(s.liste->cxGrid1DBTableView1()->focusedTableRow(), satir);

    Gorulen g;
    ModaldaYap<Thareket_stok>([&](Thareket_stok *p) {
        g = Oku(p);
        p->Button1->click();
    });
    QAction *a = s.eylem(QStringLiteral("StokHareketleri1"));
    QVERIFY(a);
    // The action's caption is checked too, since the menu's object name and its visible text are
    // separate.
    QCOMPARE(a->text(), QStringLiteral("Stok Hareketleri"));
    a->trigger();

    QVERIFY(g.acildi);
    QCOMPARE(g.satir, qsizetype(3));
    QCOMPARE(g.barkodlar, QStringList(3, m_barkod));
}

void TestHareketStok::bakiyelerIstenir()
{
    StokSayfasi s(m_bagc, m_sbilgi);
    QAction *a = s.eylem(QStringLiteral("SipariBakiyeleriniz1"));
    QVERIFY(a);
    QCOMPARE(a->text(), QStringLiteral("Sipariş Bakiyeleriniz"));
    // The action must emit bakiyelerIstendi exactly once and open no modal window, without any
    // search or focused row.
    QSignalSpy istendi(s.liste, &TStokListesi::bakiyelerIstendi);
    ModalBekcisi bekci;
    a->trigger();
    QCOMPARE(istendi.size(), 1);
    QCoreApplication::processEvents();
    QVERIFY(bekci.gorulen().isEmpty());
}

QTEST_MAIN(TestHareketStok)
#include "tst_hareketstok.moc"
