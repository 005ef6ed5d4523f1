/*
 * Tests the order history window Ttumsiparisler, opened through TumSiparislerGoster for one item
 * or, with item number 0, for all items. initTestCase starts one server, logs in a connection
 * shared by all tests, and picks from the database the customer's most ordered item and its
 * barcode. goster registers a callback with ModaldaYap that runs while the window is up: it reads
 * the window into a Gorulen through Oku, optionally does more, then clicks Kapat so the window
 * closes. Results are compared with SQL counts and totals from the server, a fixed column table,
 * per-kind column rules, the save button, a closed port and the stock list's popup menu.
 */
#include "catalogue/stoklistesi.h"
#include "catalogue/tumsiparisler.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include "kesiksayilar.h"
#include "modalbekcisi.h"
#include "modalda.h"
#include "scriptedseams.h"
#include "testserver.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zelvora;

namespace {

// One grid column as read from the window, or as expected by kolonTablosu.
struct Kolon
{
    QString alan;
    QString baslik;
    bool gorunur = false;
    bool sunulur = false; // offered in the column customisation
};

// What the window showed, read while it was up.
struct Gorulen
{
    // Defaults of -1 and false show whether Oku ever ran.
    bool acildi = false;
    QString baslik;
    qint32 stokno = -1;
    qsizetype satir = -1;
    QList<qint32> stoknolar;
    qlonglong sayi = -1;
    double miktar = -1;
    double kalan = -1;
    QString netTutarBicimi;
    QString kdvBicimi;
    QRect yer;
    QRect ekran;
    QList<int> genislikler; // of the visible columns
    QStringList kesikSayilar;
    int gridGenisligi = 0;
    QList<Kolon> kolonlar;
};

// Reads the window while it is shown: rows and their STOKNO values, footer summaries, display
// formats, geometry, the widths of visible columns and every column definition.
Gorulen Oku(Ttumsiparisler *p)
{
    Gorulen g;
    g.acildi = true;
    g.baslik = p->windowTitle();
    g.stokno = p->stokno;
    Table &t = p->bakiyesepet;
    g.satir = t.recordCount();
    const int stokno = t.indexOf(QStringLiteral("STOKNO"));
    for (qsizetype i = 0; i < t.recordCount(); ++i)
        g.stoknolar << t.value(i, stokno).toInt();
    grid::Grid *grid = p->cxGridDBTableView1;
    auto ozet = [&](const char *alan) {
        // The footer summary of the column that holds the named field, taken from the grid's
        // model.
        return grid->model()->footerValue(grid->columnOf(QLatin1String(alan)));
    };
    // The footer under the order date column holds the row count, which satirlar compares with
    // COUNT(*).
    g.sayi = ozet("VERILISTARIHI").toLongLong();
    g.miktar = ozet("MIKTAR").toDouble();
    g.kalan = ozet("KALAN").toDouble();
    g.netTutarBicimi = t.fieldByName(QStringLiteral("NETTUTAR")).displayFormat();
    g.kdvBicimi = t.fieldByName(QStringLiteral("KDV")).displayFormat();
    g.yer = p->geometry();
    g.ekran = p->screen()->availableGeometry();
    g.gridGenisligi = grid->width();
    // satirlar expects this list to be empty, meaning no amount shows cut off.
    g.kesikSayilar = KesikSayilar(grid);
    for (const grid::ColumnDef &k : grid->columns()) {
        g.kolonlar.append({k.field, k.caption, k.visible, k.customizable});
        // Widths are collected in column order, and only for visible columns.
        if (k.visible)
            g.genislikler << grid->columnWidth(k.field);
    }
    return g;
}

} // namespace

class TestTumSiparisler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void satirlar_data();
    void satirlar();
    void kolonTablosu();
    void kullaniciTipi_data();
    void kullaniciTipi();
    void excelKaydet_data();
    void excelKaydet();
    void sunucuYokkenPencereYok();
    void odaktakiStokIcinAcilir();

private:
    SayfaBaglami baglam(int tip = 0) const;
    // Opens the window through TumSiparislerGoster, reads it and closes it.
    Gorulen goster(int tip, qint32 stokno, const std::function<void(Ttumsiparisler *)> &ayrica = {});

    TestServer m_server;
    Connection m_bagc;
    TSonucBilgisi m_sbilgi;
    std::unique_ptr<ScriptedSeams> m_seams;
    qint32 m_stokno = 0; // the customer's most ordered item
    QString m_barkod;
};

void TestTumSiparisler::initTestCase()
{
    // The Turkish locale is set before the window formats any numbers or dates.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
    m_bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    m_bagc.setParam(QStringLiteral("Port"), QString::number(m_server.port()));
    // The demo server gives an unknown workstation the demo dealer; the main
    // window's connection is logged in as him.
    QVERIFY(m_server.oturumAc(m_bagc));
    {
        auto c = m_server.openConnection();
        TServerMethods1Client istemci(c.get());
        m_sbilgi.Kopyala(*istemci.BuyukGetir(QStringLiteral("TST-SIPARIS-WS")));
    }
    QVERIFY(m_sbilgi.CARINO() != 0);
    // Ties in order count are broken by the lowest STOKNO, so the same item is chosen on every
    // run.
    m_stokno =
        qint32(m_server.tamsayi(QStringLiteral("SELECT STOKNO FROM SIPARISSATIR WHERE CARINO = %1 GROUP BY"
                                               " STOKNO ORDER BY COUNT(*) DESC, STOKNO LIMIT 1;")
                                    .arg(m_sbilgi.CARINO())));
    QVERIFY(m_stokno > 0);
    // The barcode lets odaktakiStokIcinAcilir find this item through a stock search.
    m_barkod = m_server.sql(QStringLiteral("SELECT BARKOD FROM STOK WHERE STOKNO = %1;").arg(m_stokno));
    QVERIFY(!m_barkod.isEmpty());
}

void TestTumSiparisler::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestTumSiparisler::cleanup()
{
    m_seams.reset();
}

SayfaBaglami TestTumSiparisler::baglam(int tip) const
{
    // Only the connection, the login record and the kind are set; the other members keep their
    // defaults.
    SayfaBaglami b;
    b.bagc = &m_bagc;
    b.sbilgi = &m_sbilgi;
    b.MusteriTipi = tip;
    return b;
}

Gorulen TestTumSiparisler::goster(int tip, qint32 stokno, const std::function<void(Ttumsiparisler *)> &ayrica)
{
    Gorulen g;
    // The callback is registered before TumSiparislerGoster is called, so it is waiting when the
    // window shows. Clicking Button1 closes the window and lets the call return.
    ModaldaYap<Ttumsiparisler>([&](Ttumsiparisler *p) {
        g = Oku(p);
        if (ayrica)
            ayrica(p);
        p->Button1->click();
    });
    SayfaBaglami b = baglam(tip);
    TumSiparislerGoster(b, stokno, nullptr);
    return g;
}

void TestTumSiparisler::satirlar_data()
{
    QTest::addColumn<bool>("tumu");
    QTest::newRow("all items (Tüm Siparişler)") << true;
    QTest::newRow("one item") << false;
}

void TestTumSiparisler::satirlar()
{
    QFETCH(bool, tumu);
    // Item number 0 asks for all items.
    const qint32 stokno = tumu ? 0 : m_stokno;
    const QString kosul = tumu ? QString() : QStringLiteral(" AND STOKNO = %1").arg(m_stokno);
    // sql returns the three fields joined with '|'. SQLite's TOTAL gives 0.0 rather than NULL when
    // no rows match.
    const QStringList beklenen =
        m_server
            .sql(QStringLiteral(
                     "SELECT COUNT(*), TOTAL(MIKTAR), TOTAL(KALAN) FROM SIPARISSATIR WHERE CARINO = %1")
                     .arg(m_sbilgi.CARINO()) +
                 kosul + QLatin1Char(';'))
            .split(QLatin1Char('|'));
    QCOMPARE(beklenen.size(), 3);
    const qsizetype sayi = beklenen.at(0).toLongLong();
    // All items must give more than one row, and one item at least one row.
    QVERIFY(sayi > (tumu ? 1 : 0));

    const Gorulen g = goster(0, stokno);
    QVERIFY(g.acildi);
    QCOMPARE(g.baslik, QStringLiteral("Sipariş Hareketleri"));
    QCOMPARE(g.stokno, stokno);
    QCOMPARE(g.satir, sayi);
    if (!tumu)
        QCOMPARE(g.stoknolar, QList<qint32>(sayi, m_stokno));
    else
        QVERIFY(QSet<qint32>(g.stoknolar.begin(), g.stoknolar.end()).size() > 1);
    QCOMPARE(g.sayi, qlonglong(sayi));
    // Totals are compared within 1e-6 because they are summed as floating-point values.
    QVERIFY(qAbs(g.miktar - beklenen.at(1).toDouble()) < 1e-6);
    QVERIFY(qAbs(g.kalan - beklenen.at(2).toDouble()) < 1e-6);
    QCOMPARE(g.netTutarBicimi, QStringLiteral("#,###,##0.00"));
    QCOMPARE(g.kdvBicimi, QStringLiteral("#,###,##0.00"));

    // 50 in from the left and top; 100 narrower, 150 lower than the screen.
    QCOMPARE(g.yer, QRect(g.ekran.x() + 50, g.ekran.y() + 50, g.ekran.width() - 100, g.ekran.height() - 150));
    // The columns share the grid's width less 30, and no amount is cut even
    // where an equal share would be too narrow for it: on a screen too small
    // for all of them the grid scrolls instead.
    QVERIFY(!g.genislikler.isEmpty());
    // For example, a grid 1030 wide with 10 visible columns gives a share of (1030 - 30) / 10 =
    // 100. The total must then be at least 99 * 10 = 990; the 1 per column allows for rounding.
    const int pay = (g.gridGenisligi - 30) / int(g.genislikler.size());
    QVERIFY(pay > 0);
    int toplam = 0;
    for (const int w : g.genislikler)
        toplam += w;
    QVERIFY2(toplam >= (pay - 1) * int(g.genislikler.size()), qPrintable(QString::number(toplam)));
    QVERIFY2(g.kesikSayilar.isEmpty(), qPrintable(g.kesikSayilar.join(QLatin1Char('\n'))));
    // A successful open records no message, dialog or save.
    QVERIFY(m_seams->events().isEmpty());
}

void TestTumSiparisler::kolonTablosu()
{
    // The window is only constructed, not shown, so this checks the fixed layout the constructor
    // builds. E and H below are just true and false.
    const Ttumsiparisler p;
    const bool E = true, H = false;
    // field, caption, shown, offered; "locked" columns are neither.
    const QList<Kolon> beklenen = {
        {QStringLiteral("VERILISTARIHI"), QStringLiteral("Sipariş Tarihi"), E, E},
        {QStringLiteral("SIRANO"), QString(), H, H},
        {QStringLiteral("SIPARISNO"), QStringLiteral("Sipariş No"), H, H},
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), H, E},
        {QStringLiteral("AKTAR"), QString(), H, H},
        {QStringLiteral("STOKNO"), QString(), H, H},
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod"), E, E},
        {QStringLiteral("FINISHKOD"), QStringLiteral("FinishKod"), E, E},
        {QStringLiteral("OEMNO"), QStringLiteral("OEMNo"), E, E},
        {QStringLiteral("STOKADI"), QStringLiteral("Stok Açıklama"), E, E},
        {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), E, E},
        {QStringLiteral("BIRIMFIYAT"), QStringLiteral("Birim Fiyat"), E, E},
        {QStringLiteral("ILKFIYAT"), QStringLiteral("İlk Fiyat"), H, H},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), E, E},
        {QStringLiteral("INDIRIMORANI1"), QStringLiteral("İn.Oranı%"), E, E},
        {QStringLiteral("INDIRIMORANI2"), QString(), H, H},
        {QStringLiteral("INDIRIMORANI3"), QString(), H, H},
        {QStringLiteral("INDIRIMTUTAR"), QStringLiteral("İndirim Tutar"), H, H},
        {QStringLiteral("NETBIRIMFIYAT"), QStringLiteral("Net Fiyat"), E, E},
        {QStringLiteral("KDV"), QString(), E, E},
        {QStringLiteral("VERGITUTARI"), QStringLiteral("Vergi Tutarı"), E, E},
        {QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), E, E},
        {QStringLiteral("KUR"), QStringLiteral("Kur"), H, E},
        {QStringLiteral("KURTL"), QString(), H, H},
        {QStringLiteral("VERENIDNO"), QString(), H, H},
        {QStringLiteral("SAAT"), QStringLiteral("Saat"), H, E},
        {QStringLiteral("TESLIMID"), QString(), H, H},
        {QStringLiteral("KARGOID"), QString(), H, H},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), H, E},
        {QStringLiteral("IDNO"), QString(), H, H},
        {QStringLiteral("VERENSIRANO"), QString(), H, H},
        {QStringLiteral("VEREN"), QStringLiteral("Veren"), E, E},
        {QStringLiteral("CARIKOD"), QStringLiteral("Cari Kod"), H, H},
        {QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), H, H},
        {QStringLiteral("OEM1"), QString(), H, E},
        {QStringLiteral("OEM3"), QString(), H, E},
        {QStringLiteral("OEM2"), QString(), H, E},
        {QStringLiteral("OEM4"), QString(), H, E},
        {QStringLiteral("STOK_STOKNO"), QString(), H, H},
        {QStringLiteral("URETICIKODU"), QString(), H, H},
        {QStringLiteral("DIGERADI"), QString(), H, E},
        {QStringLiteral("DPKOD"), QString(), H, E},
        {QStringLiteral("MARKA"), QStringLiteral("Marka"), H, E},
        {QStringLiteral("MODEL"), QStringLiteral("Model"), H, E},
        {QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"), H, E},
        {QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), H, E},
        {QStringLiteral("PKOD"), QString(), H, E},
        {QStringLiteral("TESLIM"), QString(), H, H},
        {QStringLiteral("KARGO"), QString(), H, H},
        {QStringLiteral("TESLIMEDILEN"), QStringLiteral("Teslim Edilen"), E, E},
        {QStringLiteral("KALAN"), QStringLiteral("Kalan Bakiye"), E, E},
        {QStringLiteral("IDNO"), QString(), H, H},
        {QStringLiteral("STOKHAR_NO"), QString(), H, H},
        {QStringLiteral("ELDEKI"), QStringLiteral("Eldeki"), H, H},
        {QStringLiteral("DURUM"), QStringLiteral("Durum"), E, E},
        {QStringLiteral("ALINANSIPARIS"), QString(), H, H},
        {QStringLiteral("VERILENSIPARIS"), QString(), H, H},
    };
    // Columns are compared by position, so order matters; IDNO appears twice in the list.
    const QList<grid::ColumnDef> &kolonlar = p.cxGridDBTableView1->columns();
    QCOMPARE(kolonlar.size(), beklenen.size());
    for (qsizetype i = 0; i < beklenen.size(); ++i) {
        const grid::ColumnDef &k = kolonlar.at(i);
        const Kolon &b = beklenen.at(i);
        QCOMPARE(k.field, b.alan);
        QCOMPARE(k.caption, b.baslik);
        QVERIFY2(k.visible == b.gorunur, qPrintable(b.alan));
        QVERIFY2(k.customizable == b.sunulur, qPrintable(b.alan));
    }
    // DURUM is third from the end and must show as a picture.
    const grid::ColumnDef &durum = kolonlar.at(kolonlar.size() - 3);
    QCOMPARE(durum.presentation, grid::Presentation::Picture);
    QCOMPARE(p.Button1->text(), QStringLiteral("Kapat"));
    QCOMPARE(p.Button2->text(), QStringLiteral("Excel Kaydet"));
    QCOMPARE(p.Button1->size(), QSize(100, 60));
    QCOMPARE(p.Button2->size(), QSize(100, 60));
}

void TestTumSiparisler::kullaniciTipi_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("eldeki");
    QTest::addColumn<bool>("durum");
    // ELDEKI is shown only for kinds 1 and 2. DURUM is shown for every kind except 3.
    QTest::newRow("dealer (0)") << 0 << false << true;
    QTest::newRow("representative (1)") << 1 << true << true;
    QTest::newRow("representative with prices (2)") << 2 << true << true;
    QTest::newRow("no stock status (3)") << 3 << false << false;
    QTest::newRow("fleet (4)") << 4 << false << true;
}

void TestTumSiparisler::kullaniciTipi()
{
    QFETCH(int, tip);
    QFETCH(bool, eldeki);
    QFETCH(bool, durum);
    const Gorulen g = goster(tip, m_stokno);
    QVERIFY(g.acildi);
    auto bul = [&](const QString &alan) {
        for (const Kolon &k : g.kolonlar) {
            if (k.alan == alan)
                return k;
        }
        return Kolon{};
    };
    const Kolon e = bul(QStringLiteral("ELDEKI"));
    QCOMPARE(e.gorunur, eldeki);
    QCOMPARE(e.sunulur, eldeki);
    // Not even the column customisation brings it back.
    const Kolon d = bul(QStringLiteral("DURUM"));
    QCOMPARE(d.gorunur, durum);
    QCOMPARE(d.sunulur, durum);
}

void TestTumSiparisler::excelKaydet_data()
{
    QTest::addColumn<bool>("secildi");
    QTest::newRow("file chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestTumSiparisler::excelKaydet()
{
    QFETCH(bool, secildi);
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("siparisler.xlsx"));
    // An empty path acts as a cancelled save dialog. Either way one "save:" event carrying the
    // path is expected.
    m_seams->saveAs = secildi ? dosya : QString();
    // Button2 is clicked inside the callback, while the window is up and before Kapat.
    const Gorulen g = goster(0, m_stokno, [](Ttumsiparisler *p) { p->Button2->click(); });
    QVERIFY(g.acildi);
    QCOMPARE(m_seams->events(), QStringList{QStringLiteral("save:") + m_seams->saveAs});
    QCOMPARE(QFileInfo::exists(dosya), secildi);
    if (secildi)
        QVERIFY(QFileInfo(dosya).size() > 0);
}

void TestTumSiparisler::sunucuYokkenPencereYok()
{
    Connection kapali;
    // Nothing is expected to listen on this port, so the connection is refused there. The test
    // requires KapaliPort to return a nonzero port.
    const quint16 port = KapaliPort();
    QVERIFY(port != 0);
    kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    kapali.setParam(QStringLiteral("Port"), QString::number(port));
    SayfaBaglami b = baglam();
    b.bagc = &kapali;

    // ModalBekcisi records the windows that open. Empty means the window never appeared.
    ModalBekcisi bekci;
    TumSiparislerGoster(b, 0, nullptr);
    // Pending events are processed so that a window shown late would still be caught.
    QCoreApplication::processEvents();
    QVERIFY(bekci.gorulen().isEmpty());
    // One plain attempt, its reason in the general error box; no retries.
    QCOMPARE(
        m_seams->events(),
        QStringList{
            QStringLiteral("error:Sunucuya bağlanılamadı: 127.0.0.1:%1 bağlantıyı reddetti.").arg(port)});
}

void TestTumSiparisler::odaktakiStokIcinAcilir()
{
    SayfaBaglami b = baglam();
    // The stock list gets its own table and no page control. The popup menu is used directly.
    Table stok;
    b.stok = &stok;
    QWidget ana;
    auto *araedit = new QLineEdit(&ana);
    AramaCubugu cubuk{araedit, new QToolButton(&ana), new QToolButton(&ana), new QWidget(&ana)};
    auto *liste = new TStokListesi(b, cubuk, &ana);

    // A barcode search may return several rows, so the loop finds the chosen item's row; the last
    // match wins.
    araedit->setText(m_barkod);
    QSignalSpy bitti(liste, &TStokListesi::aramaBittiChanged);
    QTest::keyClick(araedit, Qt::Key_Return);
    QVERIFY(!bitti.isEmpty() || bitti.wait(30000));
    const int alan = stok.indexOf(QStringLiteral("STOK_STOKNO"));
    qsizetype satir = -1;
    for (qsizetype i = 0; i < stok.recordCount(); ++i) {
        if (stok.value(i, alan).toInt() == m_stokno)
            satir = i;
    }
    QVERIFY2(satir >= 0, "the barcode search did not find the item");
    // The menu action opens orders for the focused row, so that row must be focused first.
    liste->cxGrid1DBTableView1()->focusTableRow(satir);

    const qsizetype sayi = m_server.tamsayi(
        QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = %1 AND STOKNO = %2;")
            .arg(m_sbilgi.CARINO())
            .arg(m_stokno));
    Gorulen g;
    // The callback is registered before the action is triggered, so it catches the window the
    // action opens.
    ModaldaYap<Ttumsiparisler>([&](Ttumsiparisler *p) {
        g = Oku(p);
        p->Button1->click();
    });
    QAction *S3 = liste->popupMenu()->findChild<QAction *>(QStringLiteral("S3"));
    QVERIFY(S3);
    QCOMPARE(S3->text(), QStringLiteral("Siparişleri Göster"));
    S3->trigger();

    QVERIFY(g.acildi);
    QCOMPARE(g.stokno, m_stokno);
    QCOMPARE(g.satir, sayi);
    // Only the focused item's rows must appear: exactly as many as the database holds for this
    // customer and item.
    QCOMPARE(g.stoknolar, QList<qint32>(sayi, m_stokno));
}

QTEST_MAIN(TestTumSiparisler)
#include "tst_tumsiparisler.moc"
