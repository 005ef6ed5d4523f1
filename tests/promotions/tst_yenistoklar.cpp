// The "Yeni Stoklar" page against a real server: the columns each user kind
// sees, the load with its caption count, a failed load, and the double-click
// into the basket.
#include "promotions/yenistoklar.h"

#include "kalemortami.h"

using namespace zelvora;

namespace {

// The caption handed to every page built here; after a load the tab reads the count, then "=Yeni
// Stoklar".
const QString baslik = QStringLiteral("Yeni Stoklar");

} // namespace

class TestYeniStoklar : public QObject, private HesapTesti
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
    void bosListe();
    void yuklemeBasarisiz();
    void odakYokkenHicbirSeyOlmaz();
    void sepettekiKalemDegisir();
};

// kampanya says whether K and KAMPFIYAT are shown and customizable. Only kind 4 loses them,
// independently of temsilci.
void TestYeniStoklar::kullaniciTipi_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("temsilci");
    QTest::addColumn<bool>("kampanya");
    QTest::newRow("0 bayi") << 0 << false << true;
    QTest::newRow("1 temsilci") << 1 << true << true;
    QTest::newRow("2 fiyat değiştiren temsilci") << 2 << true << true;
    QTest::newRow("3 durumsuz bayi") << 3 << false << true;
    QTest::newRow("4 kampanyasız bayi") << 4 << false << false;
}

void TestYeniStoklar::kullaniciTipi()
{
    QFETCH(int, tip);
    QFETCH(bool, temsilci);
    QFETCH(bool, kampanya);
    KalemSayfasi s(m_ortam, &YeniStoklarSayfasi, tip, baslik);
    grid::Grid *g = s.grid();
    // This reads whether a field's column is offered for customizing. columnOf finds the field's
    // position in the full column list.
    auto sunulur = [&](const char *alan) {
        return g->columns().at(g->columnOf(QString::fromLatin1(alan))).customizable;
    };
    for (const char *alan : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
        QCOMPARE(g->isColumnVisible(QString::fromLatin1(alan)), temsilci);
        QCOMPARE(sunulur(alan), temsilci);
    }
    // The campaign columns follow kampanya alone, so kind 4 keeps the dealer view of the stock
    // columns but loses these two.
    for (const char *alan : {"K", "KAMPFIYAT"}) {
        QCOMPARE(g->isColumnVisible(QString::fromLatin1(alan)), kampanya);
        QCOMPARE(sunulur(alan), kampanya);
    }
}

void TestYeniStoklar::kolonSirasi()
{
    KalemSayfasi s(m_ortam, &YeniStoklarSayfasi, 0, baslik);
    grid::Grid *g = s.grid();
    QCOMPARE(g->objectName(), QStringLiteral("cxGridDBTableView5"));
    QStringList alanlar;
    for (const grid::ColumnDef &k : g->columns())
        alanlar.append(k.field);
    // The order differs from the campaign page: there is no RESIM, ESKIFIYAT, Y or DURUM,
    // LISTEFIYAT1 and KAMPFIYAT are present, and INDIRIMYAZI comes before INDIRIM.
    QCOMPARE(alanlar, QStringLiteral("OEM1 OEM2 OEM3 BARKOD ADI OEM4 STOK_STOKNO FINISHKOD URETICIKODU "
                                     "BARKOD_BARKODNO DIGERADI DPKOD OEMNO BIRIM MARKA MODEL ANAGRUP OZELKOD "
                                     "KALAN PKOD KDV ALINANSIPARIS VERILENSIPARIS FIYAT K LISTEFIYAT1 "
                                     "KAMPFIYAT INDIRIMYAZI INDIRIM NETFIYAT KDVDAHIL")
                          .split(QLatin1Char(' ')));
    // The shown captions differ from the field names, so shownCaption is checked rather than
    // field.
    QCOMPARE(g->columns().at(g->columnOf(QStringLiteral("INDIRIMYAZI"))).shownCaption(),
             QStringLiteral("Indirim Oran"));
    QCOMPARE(g->columns().at(g->columnOf(QStringLiteral("FIYAT"))).shownCaption(),
             QStringLiteral("Liste Fiyatı2"));
    // This page uses a taller row of 40 and a 13 pixel font.
    QCOMPARE(g->rowHeight(), 40);
    QCOMPARE(g->font().pixelSize(), 13);
}

void TestYeniStoklar::yuklenir()
{
    const QList<qint32> beklenen =
        nolar(m_ortam, QStringLiteral("SELECT STOKNO FROM YENISTOK ORDER BY SIRA"));
    // More than two rows are required so that the SIRA order check means something.
    QVERIFY(beklenen.size() > 2);

    KalemSayfasi s(m_ortam, &YeniStoklarSayfasi, 0, baslik);
    // The spinner is made visible first, so its hidden state afterwards shows that the load hid
    // it.
    s.gif.setVisible(true);
    QSignalSpy bitti(s.sayfa, &TKalemSayfasi::yuklemeBitti);
    s.sekmeler.setCurrentIndex(1);
    s.sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.sekmeler));
    QVERIFY(bitti.count() == 1 || bitti.wait(20000));

    QCOMPARE(s.stoknolar(), beklenen);
    QCOMPARE(s.sekmeler.tabText(1), QString::number(beklenen.size()) + QStringLiteral("=Yeni Stoklar"));
    QCOMPARE(s.grid()->table(), &s.tablo);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    // NETFIYAT carries the money display format with two decimals.
    QCOMPARE(s.tablo.fieldByName(QStringLiteral("NETFIYAT")).displayFormat(), QStringLiteral("#,###,##0.00"));
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestYeniStoklar::bosListe()
{
    // The rows are copied aside before YENISTOK is emptied. sql is expected to answer an empty
    // string when a statement succeeds.
    QCOMPARE(m_ortam.sql(QStringLiteral("CREATE TABLE YEDEKYENI AS SELECT * FROM YENISTOK")), QString());
    QCOMPARE(m_ortam.sql(QStringLiteral("DELETE FROM YENISTOK")), QString());
    KalemSayfasi s(m_ortam, &YeniStoklarSayfasi, 0, baslik);
    // The result is kept and the table restored before any check, because a failing QVERIFY
    // returns at once and would otherwise leave YENISTOK empty for later tests.
    const bool yuklendi = s.yukle();
    m_ortam.sql(QStringLiteral("INSERT INTO YENISTOK SELECT * FROM YEDEKYENI"));
    m_ortam.sql(QStringLiteral("DROP TABLE YEDEKYENI"));
    QVERIFY(yuklendi);
    QCOMPARE(s.tablo.recordCount(), 0);
    // An empty load still writes the caption, with count 0.
    QCOMPARE(s.sekmeler.tabText(1), QStringLiteral("0=Yeni Stoklar"));
}

void TestYeniStoklar::yuklemeBasarisiz()
{
    KalemSayfasi s(m_ortam, &YeniStoklarSayfasi, 0, baslik);
    QVERIFY(s.yukle());
    const QList<qint32> once = s.stoknolar();
    const QString baslikOnce = s.sekmeler.tabText(1);

    m_ortam.sunucu.stop();
    QVERIFY(s.yukle());
    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().text, BaglantiYok);
    // The connection failure is reported as an error-kind dialog, and only once.
    QCOMPARE(d.first().kind, int(mtHata));
    // The rows and the count of the last good load stay.
    QCOMPARE(s.stoknolar(), once);
    QCOMPARE(s.sekmeler.tabText(1), baslikOnce);
    QCOMPARE(s.grid()->table(), &s.tablo);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
}

void TestYeniStoklar::odakYokkenHicbirSeyOlmaz()
{
    KalemSayfasi s(m_ortam, &YeniStoklarSayfasi, 0, baslik);
    // A double-click before anything is loaded must do nothing.
    s.sayfa->DblClick(); // nothing loaded yet
    QVERIFY(s.yukle());
    // Clearing the current index leaves loaded rows but no focused one, and a double-click then
    // must neither open the basket table nor show a dialog.
    s.grid()->view()->setCurrentIndex(QModelIndex());
    s.sayfa->DblClick();
    QVERIFY(!s.sepet.active());
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestYeniStoklar::sepettekiKalemDegisir()
{
    m_ortam.hazirla(0);
    KalemSayfasi s(m_ortam, &YeniStoklarSayfasi, 0, baslik);
    QVERIFY(s.yukle());
    QVERIFY(s.tablo.recordCount() > 1);
    // Row 1's stock is put in the basket with quantity 2 over a separate connection, and
    // SepetEkle2 answers 1 on success.
    const qint32 no = s.stokno(1);
    auto c = m_ortam.sunucu.openConnection();
    TServerMethods1Client istemci(c.get());
    QCOMPARE(istemci.SepetEkle2(m_ortam.kopya(), m_ortam.sbilgi.CARINO(), no, QString(), QString(), 2, 20,
                                100, 0, m_ortam.sbilgi.Sirano(), 0, 0, 0, 0),
             1);

    // The dialog comes with the basket's quantity: the line is changed, not
    // added a second time.
    QString gelenAdet;
    ModaldaYap<Tstokayarinti>([&](Tstokayarinti *d) {
        gelenAdet = d->adet->text();
        d->adet->kutu()->setText(QStringLiteral("6"));
        QTest::keyClick(d->adet, Qt::Key_Enter);
    });
    s.odakla(1);
    s.sayfa->DblClick();
    // The dialog opened with the basket's 2, and the line now holds 6.
    QCOMPARE(gelenAdet, QStringLiteral("2"));
    QCOMPARE(sepettekiMiktarlar(m_ortam, no), QList<double>({6.0}));
}

QTEST_MAIN(TestYeniStoklar)
#include "tst_yenistoklar.moc"
