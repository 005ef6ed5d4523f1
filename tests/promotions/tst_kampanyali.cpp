// The "Kampanyalı Stoklar" page against a real server: the columns each
// user kind sees, the load with its caption count, a failed load, and the
// double-click into the basket, adding or changing.
#include "promotions/kampanyali.h"

#include "kalemortami.h"

#include <QLabel>
#include <QPushButton>

using namespace zelvora;

namespace {

// The caption handed to every page built here; after a load the tab reads the row count, then "="
// and the page's label, for example "25=Kampanyalı".
const QString baslik = QStringLiteral("Kampanyalı Stoklar");

} // namespace

// The fixture comes in through private inheritance: hesabiAc runs once before all tests, and
// testBasi and testSonu run around each test, so a server stopped or a basket filled in one test
// is bracketed by them.
class TestKampanyali : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { hesabiAc(); }
    void init() { testBasi(); }
    void cleanup() { testSonu(); }

    void kullaniciTipi_data();
    void kullaniciTipi();
    void kolonSirasi();
    void yuklenir();
    void yuklemeBasarisiz();
    void yeniKalemEklenir();
    void sepettekiKalemDegisir();
};

// tip is the user kind given to the page; temsilci says whether the stock and order columns are
// expected to be both shown and offered for customizing, which holds only for kinds 1 and 2.
void TestKampanyali::kullaniciTipi_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("temsilci");
    QTest::newRow("0 bayi") << 0 << false;
    QTest::newRow("1 temsilci") << 1 << true;
    QTest::newRow("2 fiyat değiştiren temsilci") << 2 << true;
    QTest::newRow("3 durumsuz bayi") << 3 << false;
    // Kind 4 never sees the page; were it made, it would keep the columns
    // of a dealer.
    QTest::newRow("4 kampanyasız bayi") << 4 << false;
}

void TestKampanyali::kullaniciTipi()
{
    QFETCH(int, tip);
    QFETCH(bool, temsilci);
    // The page is built but never loaded, since only its column setup is checked.
    KalemSayfasi s(m_ortam, &KampanyaliSayfasi, tip, baslik);
    grid::Grid *g = s.grid();
    // For dealer kinds these three columns must be hidden and also not customizable. Hidden alone
    // would still let the user turn them back on.
    for (const char *alan : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
        const QString ad = QString::fromLatin1(alan);
        QCOMPARE(g->isColumnVisible(ad), temsilci);
        QCOMPARE(g->columns().at(g->columnOf(ad)).customizable, temsilci);
    }
    // These six fields stay visible for every kind in the table, and QVERIFY2 names the field that
    // fails.
    for (const char *alan : {"K", "Y", "FIYAT", "ESKIFIYAT", "RESIM", "DURUM"})
        QVERIFY2(g->isColumnVisible(QString::fromLatin1(alan)), alan);
}

void TestKampanyali::kolonSirasi()
{
    // Kind 0 is enough here, because the object name and the defined order do not depend on the
    // kind.
    KalemSayfasi s(m_ortam, &KampanyaliSayfasi, 0, baslik);
    grid::Grid *g = s.grid();
    QCOMPARE(g->objectName(), QStringLiteral("cxGridDBTableViewkampanyali"));
    QStringList alanlar;
    for (const grid::ColumnDef &k : g->columns())
        alanlar.append(k.field);
    // columns() lists hidden columns too: kind 0 hides KALAN, yet KALAN is in this list. So the
    // list checks the defined order and not what is on screen.
    QCOMPARE(alanlar,
             QStringLiteral("OEM1 OEM2 OEM3 BARKOD ADI OEM4 STOK_STOKNO RESIM FINISHKOD URETICIKODU "
                            "BARKOD_BARKODNO DIGERADI DPKOD OEMNO BIRIM MARKA MODEL ANAGRUP OZELKOD "
                            "KALAN PKOD KDV ALINANSIPARIS VERILENSIPARIS ESKIFIYAT FIYAT Y K INDIRIM "
                            "INDIRIMYAZI NETFIYAT KDVDAHIL DURUM")
                 .split(QLatin1Char(' ')));
    const grid::ColumnDef &resim = g->columns().at(g->columnOf(QStringLiteral("RESIM")));
    QCOMPARE(resim.presentation, grid::Presentation::Picture);
    // RESIM draws an image only for value 1, and value 0 has no picture.
    QVERIFY(resim.images.contains(1));
    QVERIFY(!resim.images.contains(0));
    // Both flags show a picture for "Hayır" as well.
    for (const char *alan : {"Y", "K"}) {
        const grid::ColumnDef &k = g->columns().at(g->columnOf(QString::fromLatin1(alan)));
        QVERIFY(k.images.contains(0) && k.images.contains(1));
    }
    QCOMPARE(g->font().pixelSize(), 11);
}

void TestKampanyali::yuklenir()
{
    // The expected stock numbers come straight from the database in SIRA order, so the page must
    // keep the campaign order. More than two rows are needed for that order to mean anything.
    const QList<qint32> beklenen =
        nolar(m_ortam, QStringLiteral("SELECT STOKNO FROM KAMPANYA ORDER BY SIRA"));
    QVERIFY(beklenen.size() > 2);

    KalemSayfasi s(m_ortam, &KampanyaliSayfasi, 0, baslik);
    // The spinner is made visible first, so finding it hidden after the load proves that the load
    // hid it.
    s.gif.setVisible(true);
    // The spy exists before the tab switch, because bringing the page's tab forward is what starts
    // the load. count()==1 covers a load that already finished before wait() is reached.
    QSignalSpy bitti(s.sayfa, &TKalemSayfasi::yuklemeBitti);
    s.sekmeler.setCurrentIndex(1);
    s.sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.sekmeler));
    QVERIFY(bitti.count() == 1 || bitti.wait(20000));

    QCOMPARE(s.stoknolar(), beklenen);
    QCOMPARE(s.sekmeler.tabText(1), QString::number(beklenen.size()) + QStringLiteral("=Kampanyalı"));
    QCOMPARE(s.grid()->table(), &s.tablo);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    QVERIFY(m_seams->dialogs().isEmpty());

    // New arrivals on campaign carry the "Yeni" flag.
    const QList<qint32> yeniler = nolar(
        m_ortam, QStringLiteral("SELECT KA.STOKNO FROM KAMPANYA KA JOIN YENISTOK YS ON YS.STOKNO = KA.STOKNO"
                                " ORDER BY KA.SIRA"));
    // This gathers, in table order, the stock numbers whose Y column is 1. Comparing the result
    // with yeniler checks both which rows are flagged and their SIRA order.
    QList<qint32> isaretli;
    for (qsizetype r = 0; r < s.tablo.recordCount(); ++r) {
        if (s.tablo.value(r, s.tablo.indexOf(QStringLiteral("Y"))).toInt() == 1)
            isaretli.append(s.stokno(r));
    }
    QCOMPARE(isaretli, yeniler);
}

void TestKampanyali::yuklemeBasarisiz()
{
    KalemSayfasi s(m_ortam, &KampanyaliSayfasi, 0, baslik);
    // A first good load gives the rows and caption that the failed load must leave in place.
    QVERIFY(s.yukle());
    const QList<qint32> once = s.stoknolar();
    const QString baslikOnce = s.sekmeler.tabText(1);
    QVERIFY(baslikOnce.endsWith(QStringLiteral("=Kampanyalı")));

    // With the server down, yukle still returns true. The failure shows up only as the single
    // BaglantiYok dialog checked below.
    m_ortam.sunucu.stop();
    QVERIFY(s.yukle());
    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().text, BaglantiYok);
    QCOMPARE(s.stoknolar(), once);
    QCOMPARE(s.sekmeler.tabText(1), baslikOnce);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
}

void TestKampanyali::yeniKalemEklenir()
{
    m_ortam.hazirla(0);
    KalemSayfasi s(m_ortam, &KampanyaliSayfasi, 0, baslik);
    QVERIFY(s.yukle());
    const qint32 no = s.stokno(0);

    QString fiyatBasligi;
    // The handler is registered before the double-click that opens the modal Tstokayarinti, and it
    // runs while that dialog is open. It keeps the price caption, types 3 and presses ParcaliTus1.
    ModaldaYap<Tstokayarinti>([&](Tstokayarinti *d) {
        fiyatBasligi = d->fiyatbaslik->text();
        d->adet->kutu()->setText(QStringLiteral("3"));
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
    });
    // DblClick acts on the focused row, so row 0 is focused first.
    s.odakla(0);
    s.sayfa->DblClick();
    QCOMPARE(fiyatBasligi, QStringLiteral("Kampanyalı Fiyat:"));
    // There is exactly one basket line for the stock, with quantity 3.
    QCOMPARE(sepettekiMiktarlar(m_ortam, no), QList<double>({3.0}));
}

void TestKampanyali::sepettekiKalemDegisir()
{
    m_ortam.hazirla(0);
    KalemSayfasi s(m_ortam, &KampanyaliSayfasi, 0, baslik);
    QVERIFY(s.yukle());
    QVERIFY(s.tablo.recordCount() > 2);
    // Row 2's stock is put in the basket directly over a fresh server connection with quantity 4,
    // before the page is involved. SepetEkle2 answers 1 on success.
    const qint32 no = s.stokno(2);
    auto c = m_ortam.sunucu.openConnection();
    TServerMethods1Client istemci(c.get());
    QCOMPARE(istemci.SepetEkle2(m_ortam.kopya(), m_ortam.sbilgi.CARINO(), no, QString(), QString(), 4, 20,
                                100, 0, m_ortam.sbilgi.Sirano(), 1, 0, 0, 0),
             1);

    QString gelenAdet;
    // The dialog must open with the basket's 4 already in it. Enter in the quantity box confirms
    // the new 9.
    ModaldaYap<Tstokayarinti>([&](Tstokayarinti *d) {
        gelenAdet = d->adet->text();
        d->adet->kutu()->setText(QStringLiteral("9"));
        QTest::keyClick(d->adet, Qt::Key_Enter);
    });
    s.odakla(2);
    s.sayfa->DblClick();
    QCOMPARE(gelenAdet, QStringLiteral("4"));
    // A single line of 9 shows that the existing line was changed, not joined by a second one.
    QCOMPARE(sepettekiMiktarlar(m_ortam, no), QList<double>({9.0}));
}

QTEST_MAIN(TestKampanyali)
#include "tst_kampanyali.moc"
