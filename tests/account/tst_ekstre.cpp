// The account statement page against a real server: the columns, the load
// on showing the page and its failure, the running balance and its marks,
// the movement kinds, and opening the document behind a movement.
#include "account/ayrintifatura.h"
#include "account/ayrintitahsilat.h"
#include "account/ekstre.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"

#include "hesaptesti.h"
#include "pencereyakalayici.h"
#include "sekmedekisayfa.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

using namespace zelvora;

namespace {

// What a document window showed while it was up, read before it closes.
struct Acilan
{
    QString pencere; // "fatura" or "tahsilat"
    // The window's parent at the moment it was caught; belgeAcar expects the statement's tab
    // widget here.
    QWidget *sahip = nullptr;
    qint32 faturaIdno = 0; // the invoice's lines carry their invoice
    QString tahsilatEvrak; // the collection's document number
};

// Notes every document window that opens, and closes it.
struct PencereGozcusu
{
    // Filled in the order the windows are caught; a test checks its size to learn that exactly one
    // window, or none, came from an action.
    QList<Acilan> acilanlar;
    // Reads the invoice window while it is up: the IDNO of the first line of its invoice table,
    // since every line carries its invoice.
    PencereYakalayici<Tayrinti_fatura> fatura{[this](Tayrinti_fatura *w) {
        const Table &t = w->fatura;
        acilanlar.append({QStringLiteral("fatura"), w->parentWidget(),
                          t.value(0, t.indexOf(QStringLiteral("IDNO"))).toInt(), QString()});
    }};
    // Reads the collection window while it is up: the EvrakNo in the first row of its table, which
    // belgeAcar compares with TAHSILAT.EVRAKNO for the movement's IDNO.
    PencereYakalayici<Tayrinti_tahsilat> tahsilat{[this](Tayrinti_tahsilat *w) {
        const Table &t = w->TAH;
        acilanlar.append({QStringLiteral("tahsilat"), w->parentWidget(), 0,
                          t.value(0, t.indexOf(QStringLiteral("EvrakNo"))).toString()});
    }};
};

// The statement page placed in a tab by SekmedekiSayfa, with sccariekstreShow given as the page's
// show handler.
struct Sayfa : SekmedekiSayfa<TCariEkstreSayfasi, &TCariEkstreSayfasi::sccariekstreShow>
{
    // Gives the wrapper the EKSTRE page context and the tab's title.
    explicit Sayfa(BakiyeOrtami &ortam)
        : SekmedekiSayfa(ortam, &SayfaBaglami::EKSTRE, QStringLiteral("Cari Ekstre"))
    {}

    // The page's grid; kolonlar checks that it carries the object name cxGridDBTableView4.
    grid::Grid *grid() const { return sayfa->cxGridDBTableView4(); }

    // Reads the stored value, not the grid's text, finding the field's index by name on each call;
    // the row counts in table order.
    QVariant deger(qsizetype satir, const char *alan) const
    {
        return tablo.value(satir, tablo.indexOf(QLatin1String(alan)));
    }

    // A column as the rows stand in the table.
    QStringList kolon(const char *alan) const
    {
        // Walks the table's records from the first, so the list's order is the table's order.
        QStringList degerler;
        for (qsizetype r = 0; r < tablo.recordCount(); ++r)
            degerler << deger(r, alan).toString();
        return degerler;
    }

    // What the grid shows in a column, row by row from the top.
    QStringList gorunen(const char *alan) const
    {
        // Reads the display text the grid model gives, so formatting such as thousands and decimal
        // separators shows here, unlike in kolon.
        QStringList metinler;
        const QAbstractItemModel *m = grid()->model();
        // The field's column in the grid, not in the table.
        const int sutun = grid()->columnOf(QLatin1String(alan));
        for (int r = 0; r < m->rowCount(); ++r)
            metinler << m->index(r, sutun).data().toString();
        return metinler;
    }

    // Makes a row current by putting the cursor on its EVRAK cell; the table's row number is used
    // as the view's row, which holds while the grid keeps the table's order.
    void odakla(qsizetype satir)
    {
        QTableView *view = grid()->view();
        view->setCurrentIndex(view->model()->index(int(satir), grid()->columnOf(QStringLiteral("EVRAK"))));
    }
};

// One movement as the test writes it into the store.
struct Hareket
{
    // Written into TURADI, and decides which document, if any, the movement opens.
    QString turadi;
    double borc = 0;
    double alacak = 0;
    // The id of the document behind the movement; zero where none is needed.
    qint32 idno = 0;
};

} // namespace

// HesapTesti supplies m_ortam, m_seams and the start and end steps each test calls.
class TestEkstre : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before each test function; cleanup runs the matching end step after it.
    void init() { testBasi(); }
    void cleanup();

    void kolonlar_data();
    void kolonlar();
    void menu();
    void gosterilinceYuklenir();
    void siralanmaz();
    void yuklemeSurerkenIkinciGosterim();
    void hicYuklenmedenBasarisiz();
    void yuklemeBasarisiz();
    void bakiye_data();
    void bakiye();
    void hareketTuru_data();
    void hareketTuru();
    void belgeAcar_data();
    void belgeAcar();
    void ciftTiklamaFaturayiAcar();
    void odakYokkenHicbirSeyOlmaz();

private:
    // The DEMO dealer's statement becomes these movements, one day apart, in
    // this order; cleanup() puts the demo's back.
    void hareketleriYaz(const QList<Hareket> &hareketler);

    // Set by hareketleriYaz, so cleanup restores the demo's movements only after a test rewrote
    // them.
    bool m_hareketlerDegisti = false;
    QString m_demoHareketleri; // how many movements the demo dealer has
};

// Copies dealer 1's movements once for the whole run into EKSTRE_YEDEK, so each test that rewrites
// them can be undone.
void TestEkstre::initTestCase()
{
    hesabiAc();
    // Keeps the reply as text, so it compares directly with later COUNT replies and with
    // QString::number of row counts.
    m_demoHareketleri = m_ortam.sql(QStringLiteral("CREATE TABLE EKSTRE_YEDEK AS SELECT * FROM CARIHAREKET "
                                                   "WHERE CARINO = 1; SELECT COUNT(*) FROM EKSTRE_YEDEK"));
    // Tests such as siralanmaz need more than two rows for a change of order to show.
    QVERIFY(m_demoHareketleri.toInt() > 2);
}

void TestEkstre::cleanup()
{
    // The shared end step runs before the store is restored.
    testSonu();
    if (m_hareketlerDegisti) {
        m_hareketlerDegisti = false;
        // Deletes and reinserts in one transaction, then checks that dealer 1 again has the demo's
        // number of movements.
        QCOMPARE(m_ortam.sql(QStringLiteral("BEGIN; DELETE FROM CARIHAREKET WHERE CARINO = 1;"
                                            "INSERT INTO CARIHAREKET SELECT * FROM EKSTRE_YEDEK; COMMIT;"
                                            "SELECT COUNT(*) FROM CARIHAREKET WHERE CARINO = 1")),
                 m_demoHareketleri);
    }
}

// Builds one script: a transaction that empties dealer 1's movements and inserts the new ones,
// then counts them.
void TestEkstre::hareketleriYaz(const QList<Hareket> &hareketler)
{
    m_hareketlerDegisti = true;
    QString komut = QStringLiteral("BEGIN; DELETE FROM CARIHAREKET WHERE CARINO = 1;");
    for (int i = 0; i < hareketler.size(); ++i) {
        const Hareket &h = hareketler.at(i);
        // For the i-th movement TARIH is 46000 + i and EVRAK is EV followed by i + 1, so i = 0
        // gives 46000 and EV1; rising dates keep the server's order the same as the list's.
        komut += QStringLiteral("INSERT INTO CARIHAREKET (CARINO, TARIH, TURADI, EVRAK, BORC, ALACAK, IDNO) "
                                "VALUES (1, %1, '%2', 'EV%3', %4, %5, %6);")
                     .arg(46000 + i)
                     .arg(h.turadi)
                     .arg(i + 1)
                     .arg(h.borc, 0, 'g', 17)
                     .arg(h.alacak, 0, 'g', 17)
                     .arg(h.idno);
    }
    komut += QStringLiteral("COMMIT; SELECT COUNT(*) FROM CARIHAREKET WHERE CARINO = 1");
    // A count that differs from the list's size means an insert did not land.
    QCOMPARE(m_ortam.sql(komut), QString::number(hareketler.size()));
}

// One row per grid column, in the grid's column order.
void TestEkstre::kolonlar_data()
{
    QTest::addColumn<QString>("alan");
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<bool>("gorunur");
    QTest::addColumn<bool>("sunulur"); // offered in the column chooser
    QTest::addColumn<int>("hiza");     // horizontal alignment
    QTest::addColumn<bool>("toplam");  // summed in the footer

    // The alignment flags as ints, so they compare with the masked alignment of a column.
    const int sol = Qt::AlignLeft, sag = Qt::AlignRight, orta = Qt::AlignHCenter;
    auto satir = [](const char *alan, const char *baslik, bool gorunur, bool sunulur, int hiza, bool toplam) {
        QTest::newRow(alan) << QString::fromUtf8(alan) << QString::fromUtf8(baslik) << gorunur << sunulur
                            << hiza << toplam;
    };
    // CARINO and IDNO are hidden and not offered in the chooser; only BORC and ALACAK get a footer
    // sum.
    satir("CARINO", "CARINO", false, false, sol, false);
    satir("TARIH", "Tarih", true, true, sol, false);
    satir("TURADI", "Tür Adı", true, true, sol, false);
    satir("EVRAK", "Evrak No", true, true, sol, false);
    satir("BORC", "Borç", true, true, sag, true);
    satir("ALACAK", "Alacak", true, true, sag, true);
    satir("KUR", "Kur", true, true, sol, false);
    satir("BAKIYE", "Bakiye", true, true, sag, false);
    satir("D", "D", true, true, orta, false);
    satir("IDNO", "IDNO", false, false, sol, false);
    satir("ACIKLAMA", "Açıklama", true, true, sol, false);
}

// Checks one column's place, caption, visibility, chooser flag, alignment, presentation and
// footer, plus the grid's row height and table.
void TestEkstre::kolonlar()
{
    QFETCH(QString, alan);
    QFETCH(QString, baslik);
    QFETCH(bool, gorunur);
    QFETCH(bool, sunulur);
    QFETCH(int, hiza);
    QFETCH(bool, toplam);
    Sayfa s(m_ortam);
    grid::Grid *g = s.grid();
    QCOMPARE(g->objectName(), QStringLiteral("cxGridDBTableView4"));
    const int sutun = g->columnOf(alan);
    QVERIFY(sutun >= 0);
    // The expected order of all columns; each column's index must equal its position here.
    const QStringList sira =
        QStringLiteral("CARINO TARIH TURADI EVRAK BORC ALACAK KUR BAKIYE D IDNO ACIKLAMA")
            .split(QLatin1Char(' '));
    QCOMPARE(sutun, sira.indexOf(alan));
    const grid::ColumnDef &k = g->columns().at(sutun);
    QCOMPARE(k.shownCaption(), baslik);
    QCOMPARE(g->isColumnVisible(alan), gorunur);
    QCOMPARE(k.customizable, sunulur);
    // Horizontal and vertical alignment are masked apart: the horizontal part varies by column,
    // and every column is vertically centred.
    QCOMPARE(int(k.alignment & Qt::AlignHorizontal_Mask), hiza);
    QCOMPARE(int(k.alignment & Qt::AlignVertical_Mask), int(Qt::AlignVCenter));
    QCOMPARE(k.presentation, grid::Presentation::Text);
    QCOMPARE(k.footer, toplam ? grid::Summary::Sum : grid::Summary::None);
    QCOMPARE(g->rowHeight(), 40);
    // The grid must be bound to the page's own table.
    QCOMPARE(g->table(), &s.tablo);
}

void TestEkstre::menu()
{
    Sayfa s(m_ortam);
    QStringList ogeler;
    for (const QAction *a : s.sayfa->popupMenu()->actions())
        ogeler << a->text();
    // The popup menu has exactly one action, with this text.
    QCOMPARE(ogeler, QStringList{QStringLiteral("Hareket İncele")});
}

// The first showing of the tab loads the demo statement, with balances and marks matching ones
// computed in SQL.
void TestEkstre::gosterilinceYuklenir()
{
    // The demo's movements in the server's order, with the running balance
    // in kuruş as the store adds it up.
    const QStringList beklenen =
        m_ortam
            .sql(QStringLiteral("SELECT EVRAK, SUM(CAST(ROUND(BORC * 100) AS INTEGER) - "
                                "CAST(ROUND(ALACAK * 100) AS INTEGER)) OVER (ORDER BY TARIH, SIRANO) "
                                "FROM CARIHAREKET WHERE CARINO = 1 ORDER BY TARIH, SIRANO"))
            .split(QLatin1Char('\n'));
    QCOMPARE(QString::number(beklenen.size()), m_demoHareketleri);
    QStringList evraklar, bakiyeler, isaretler;
    for (const QString &satir : beklenen) {
        const QStringList k = satir.split(QLatin1Char('|'));
        const qint64 kurus = k.at(1).toLongLong();
        evraklar << k.at(0);
        bakiyeler << para(double(kurus) / 100);
        // A positive balance is marked B, a negative one A, and an exact zero a single blank.
        isaretler << (kurus > 0   ? QStringLiteral("B")
                      : kurus < 0 ? QStringLiteral("A")
                                  : QStringLiteral(" "));
    }

    Sayfa s(m_ortam);
    // The gif starts visible, so finding it hidden later shows the load hid it.
    s.gif.setVisible(true);
    QSignalSpy bitti(s.sayfa, &TCariEkstreSayfasi::yuklemeBitti);
    // Index 1 is the page's tab; the switch away and back further down starts a second load.
    s.sekmeler.setCurrentIndex(1);
    s.sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.sekmeler));
    // The load may already have ended while the window was being exposed, so the count is checked
    // before waiting up to 20 seconds.
    QVERIFY(bitti.count() == 1 || bitti.wait(20000));

    QCOMPARE(s.kolon("EVRAK"), evraklar);
    // Table order and grid order must agree as well as the values.
    QCOMPARE(s.gorunen("EVRAK"), evraklar);
    QCOMPARE(s.gorunen("BAKIYE"), bakiyeler);
    QCOMPARE(s.kolon("D"), isaretler);
    QCOMPARE(s.gorunen("D"), isaretler);
    QCOMPARE(s.grid()->table(), &s.tablo);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    QVERIFY(!s.sayfa->yukleniyor());
    // All three money fields share one display format.
    for (const char *alan : {"BORC", "ALACAK", "BAKIYE"})
        QCOMPARE(s.tablo.fieldByName(QLatin1String(alan)).displayFormat(), QStringLiteral("#,###,##0.00"));

    // The footer adds up debit and credit.
    const QStringList toplamlar =
        m_ortam
            .sql(QStringLiteral("SELECT ROUND(SUM(BORC), 2), ROUND(SUM(ALACAK), 2) FROM CARIHAREKET "
                                "WHERE CARINO = 1"))
            .split(QLatin1Char('|'));
    const grid::GridModel *m = s.grid()->model();
    // Footer texts must equal the formatted SQL sums, rounded to two decimals.
    QCOMPARE(m->footerText(s.grid()->columnOf(QStringLiteral("BORC"))), para(toplamlar.at(0).toDouble()));
    QCOMPARE(m->footerText(s.grid()->columnOf(QStringLiteral("ALACAK"))), para(toplamlar.at(1).toDouble()));
    // A successful load raises no dialog and no message.
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());

    // Each showing loads again.
    s.sekmeler.setCurrentIndex(0);
    s.sekmeler.setCurrentIndex(1);
    // The second showing must end a second load, and the balances come out the same.
    QVERIFY(bitti.count() == 2 || bitti.wait(20000));
    QCOMPARE(s.gorunen("BAKIYE"), bakiyeler);
}

void TestEkstre::siralanmaz()
{
    Sayfa s(m_ortam);
    QVERIFY(s.sekmedeGoster());
    const QStringList once = s.gorunen("EVRAK");
    QVERIFY(once.size() > 2);
    // A click on a header leaves the rows in the server's order.
    QHeaderView *baslik = s.grid()->view()->horizontalHeader();
    // Clicks each header 10 pixels into its section, halfway down; after each click the EVRAK
    // column must still read as before.
    for (const char *alan : {"BORC", "TARIH", "BAKIYE"}) {
        const int sutun = s.grid()->columnOf(QLatin1String(alan));
        const QPoint yer(baslik->sectionViewportPosition(sutun) + 10, baslik->height() / 2);
        QTest::mouseClick(baslik->viewport(), Qt::LeftButton, {}, yer);
        QCOMPARE(s.gorunen("EVRAK"), once);
    }
}

void TestEkstre::yuklemeSurerkenIkinciGosterim()
{
    Sayfa s(m_ortam);
    QSignalSpy bitti(s.sayfa, &TCariEkstreSayfasi::yuklemeBitti);
    // Calls the show handler directly; while the load runs the grid is disabled, the gif shown and
    // the grid unbound from any table.
    s.sayfa->sccariekstreShow();
    QVERIFY(s.sayfa->yukleniyor());
    QVERIFY(!s.grid()->isEnabled());
    QVERIFY(!s.gif.isHidden());
    QVERIFY(!s.grid()->table());
    // A second show during the load must not start another load.
    s.sayfa->sccariekstreShow();
    QVERIFY(bitti.wait(20000));
    // Waits a little more, so a late second yuklemeBitti would be counted.
    QTest::qWait(300);
    QCOMPARE(bitti.count(), 1);
    QVERIFY(s.grid()->isEnabled());
    QCOMPARE(QString::number(s.tablo.recordCount()), m_demoHareketleri);

    // Once it has ended, showing the page loads again.
    QVERIFY(s.yukle());
    QCOMPARE(bitti.count(), 2);
}

void TestEkstre::hicYuklenmedenBasarisiz()
{
    Sayfa s(m_ortam);
    // The server is stopped before the page ever loaded.
    m_ortam.sunucu.stop();
    QVERIFY(s.yukle());
    // Every attempt's own message, then the page's one.
    QCOMPARE(m_seams->messages().size(), 11);
    const QList<MesajIstegi> d = m_seams->dialogs();
    // Exactly one dialog: the BaglantiYok text, error kind, and a single button.
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().text, BaglantiYok);
    QCOMPARE(d.first().kind, int(mtHata));
    QCOMPARE(d.first().buttonCaptions(), QStringList({QStringLiteral("Tamam")}));
    // Never loaded: nothing to add up, an empty grid that is usable again.
    QVERIFY(!s.tablo.active());
    QCOMPARE(s.grid()->table(), &s.tablo);
    QCOMPARE(s.grid()->model()->rowCount(), 0);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    QVERIFY(!s.sayfa->yukleniyor());
    // The movement action with no rows at all must raise no error.
    s.sayfa->HareketIncele1Click();
    QVERIFY(m_seams->errors().isEmpty());
}

void TestEkstre::yuklemeBasarisiz()
{
    Sayfa s(m_ortam);
    // A first load succeeds, and its rows and shown balances are kept for comparison.
    QVERIFY(s.yukle());
    const QStringList evraklar = s.kolon("EVRAK");
    const QStringList bakiyeler = s.gorunen("BAKIYE");
    QCOMPARE(QString::number(evraklar.size()), m_demoHareketleri);

    // A reload with the server stopped fails with the same messages and dialog as a first load.
    m_ortam.sunucu.stop();
    QVERIFY(s.yukle());
    QCOMPARE(m_seams->messages().size(), 11);
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().first().text, BaglantiYok);
    // The statement the user had is back on screen, its balances unchanged.
    QCOMPARE(s.kolon("EVRAK"), evraklar);
    QCOMPARE(s.gorunen("BAKIYE"), bakiyeler);
    QCOMPARE(s.grid()->table(), &s.tablo);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    QVERIFY(!s.sayfa->yukleniyor());
}

// Each row gives parallel debit and credit lists, the balances as the grid shows them, and one
// mark per movement.
void TestEkstre::bakiye_data()
{
    QTest::addColumn<QList<double>>("borc");
    QTest::addColumn<QList<double>>("alacak");
    QTest::addColumn<QStringList>("bakiye"); // as the grid shows it
    QTest::addColumn<QString>("isaret");     // one mark a row

    using L = QList<double>;
    // The balances run 100, 100, 0, 0, so the marks are B, B, blank, blank.
    QTest::newRow("equal debit and credit keep the balance")
        << L{100, 50, 0, 40} << L{0, 50, 100, 40}
        << QStringLiteral("100,00 100,00 0,00 0,00").split(QLatin1Char(' ')) << QStringLiteral("BB  ");
    // The balances run -250.50, -150.50, 0, 10, which gives A, A, blank, B.
    QTest::newRow("first row a credit")
        << L{0, 100, 150.5, 10} << L{250.5, 0, 0, 0}
        << QStringLiteral("-250,50 -150,50 0,00 10,00").split(QLatin1Char(' ')) << QStringLiteral("AA B");
    // 0.1 + 0.2 - 0.3 is 5.55e-17 in binary floating point.
    QTest::newRow("zero only after rounding, residue above")
        << L{0.1, 0.2, 0} << L{0, 0, 0.3} << QStringLiteral("0,10 0,30 0,00").split(QLatin1Char(' '))
        << QStringLiteral("BB ");
    // 0.3 - 0.1 - 0.2 is -2.78e-17.
    QTest::newRow("zero only after rounding, residue below")
        << L{0.3, 0, 0} << L{0, 0.1, 0.2} << QStringLiteral("0,30 0,20 0,00").split(QLatin1Char(' '))
        << QStringLiteral("BB ");
    // Amounts of the demo's size: summed as they come they leave 2.27e-13.
    QTest::newRow("settled account of invoices and collections")
        << L{7711.25, 3647.76, 0, 0, 0} << L{0, 0, 11000, 359.01, 0.01}
        << QStringLiteral("7.711,25 11.359,01 359,01 0,00 -0,01").split(QLatin1Char(' '))
        << QStringLiteral("BBB A");
}

// Writes the movements as one kind with no document, loads, and checks shown balances, marks,
// exact zeros and the record position.
void TestEkstre::bakiye()
{
    QFETCH(QList<double>, borc);
    QFETCH(QList<double>, alacak);
    QFETCH(QStringList, bakiye);
    QFETCH(QString, isaret);
    QList<Hareket> hareketler;
    for (int i = 0; i < borc.size(); ++i)
        hareketler << Hareket{QStringLiteral("Satış Faturası"), borc.at(i), alacak.at(i), 0};
    hareketleriYaz(hareketler);

    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    QCOMPARE(s.gorunen("BAKIYE"), bakiye);
    QStringList isaretler;
    // Splits the mark string into one-character strings, the form of the D column.
    for (const QChar c : isaret)
        isaretler << QString(c);
    QCOMPARE(s.kolon("D"), isaretler);
    // An even account is exactly 0, not a residue that prints as 0,00.
    for (qsizetype r = 0; r < s.tablo.recordCount(); ++r) {
        if (isaret.at(r) == QLatin1Char(' '))
            QVERIFY(s.deger(r, "BAKIYE").toDouble() == 0.0);
    }
    // After the load the table's current record is the first one.
    QCOMPARE(s.tablo.recNo(), 0);
}

// Matching is exact and case-sensitive: lower case or a trailing blank falls to HareketDiger,
// Tediye counts with collections, and Tahsilat Faturası counts as an invoice.
void TestEkstre::hareketTuru_data()
{
    QTest::addColumn<QString>("turadi");
    QTest::addColumn<int>("tur");
    QTest::newRow("Satış Faturası") << QStringLiteral("Satış Faturası") << HareketFatura;
    QTest::newRow("İade Faturası") << QStringLiteral("İade Faturası") << HareketFatura;
    QTest::newRow("Fatura") << QStringLiteral("Fatura") << HareketFatura;
    QTest::newRow("fatura") << QStringLiteral("fatura") << HareketDiger;
    QTest::newRow("Tahsilat") << QStringLiteral("Tahsilat") << HareketTahsilat;
    QTest::newRow("tahsilat") << QStringLiteral("tahsilat") << HareketDiger;
    QTest::newRow("Tediye") << QStringLiteral("Tediye") << HareketTahsilat;
    QTest::newRow("Tahsilat with a blank") << QStringLiteral("Tahsilat ") << HareketDiger;
    QTest::newRow("Tahsilat Faturası") << QStringLiteral("Tahsilat Faturası") << HareketFatura;
    QTest::newRow("Devir") << QStringLiteral("Devir") << HareketDiger;
    QTest::newRow("empty") << QString() << HareketDiger;
}

void TestEkstre::hareketTuru()
{
    QFETCH(QString, turadi);
    QFETCH(int, tur);
    // Compares the free function HareketTuru's kind for the name with the expected one.
    QCOMPARE(HareketTuru(turadi), tur);
}

// Each row is an index into the six movements belgeAcar writes; an empty window name means that
// movement must open nothing.
void TestEkstre::belgeAcar_data()
{
    QTest::addColumn<int>("satir");
    QTest::addColumn<QString>("pencere"); // empty: nothing opens
    QTest::newRow("Devir") << 0 << QString();
    QTest::newRow("Satış Faturası") << 1 << QStringLiteral("fatura");
    QTest::newRow("Tahsilat") << 2 << QStringLiteral("tahsilat");
    QTest::newRow("İade Faturası") << 3 << QStringLiteral("fatura");
    QTest::newRow("tahsilat") << 4 << QString();
    QTest::newRow("Tediye") << 5 << QStringLiteral("tahsilat");
}

void TestEkstre::belgeAcar()
{
    QFETCH(int, satir);
    QFETCH(QString, pencere);
    // Documents of the demo dealer: invoices 40 and 129 (a return), the
    // collections 48 and 85.
    hareketleriYaz({{QStringLiteral("Devir"), 1000, 0, 0},
                    {QStringLiteral("Satış Faturası"), 7711.25, 0, 40},
                    {QStringLiteral("Tahsilat"), 0, 11000, 48},
                    {QStringLiteral("İade Faturası"), 0, 1069.24, 129},
                    {QStringLiteral("tahsilat"), 0, 5, 85},
                    {QStringLiteral("Tediye"), 5, 0, 85}});
    // The two collections need distinct, non-empty document numbers, so the check can tell which
    // one opened.
    const QString evrak48 = m_ortam.sql(QStringLiteral("SELECT EVRAKNO FROM TAHSILAT WHERE IDNO = 48"));
    const QString evrak85 = m_ortam.sql(QStringLiteral("SELECT EVRAKNO FROM TAHSILAT WHERE IDNO = 85"));
    QVERIFY(!evrak48.isEmpty() && !evrak85.isEmpty() && evrak48 != evrak85);

    Sayfa s(m_ortam);
    // Shown before loading, so the opened window's parent can be compared with the tab widget.
    s.sekmeler.show();
    QVERIFY(s.yukle());
    QCOMPARE(s.tablo.recordCount(), 6);
    // Created after the load, so only windows opened by the action are recorded.
    PencereGozcusu gozcu;
    s.odakla(satir);
    // Triggers the menu action found by its object name, the way a user's menu choice would.
    s.sayfa->popupMenu()->findChild<QAction *>(QStringLiteral("HareketIncele1"))->trigger();

    if (pencere.isEmpty()) {
        QVERIFY(gozcu.acilanlar.isEmpty());
    } else {
        QCOMPARE(gozcu.acilanlar.size(), 1);
        const Acilan &a = gozcu.acilanlar.first();
        QCOMPARE(a.pencere, pencere);
        QCOMPARE(a.sahip, &s.sekmeler);
        // IDNO 85 sits on both the lower-case tahsilat row, which opens nothing, and the Tediye
        // row, which opens collection 85.
        const qint32 idno = s.deger(satir, "IDNO").toInt();
        if (pencere == QLatin1String("fatura"))
            QCOMPARE(a.faturaIdno, idno);
        else
            QCOMPARE(a.tahsilatEvrak, idno == 48 ? evrak48 : evrak85);
    }
    // Opening a document, or declining to, raises no dialog, message or error.
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestEkstre::ciftTiklamaFaturayiAcar()
{
    Sayfa s(m_ortam);
    QVERIFY(s.sekmedeGoster());
    // The first invoice of the demo's statement.
    const QStringList ilkFatura =
        m_ortam
            .sql(QStringLiteral(
                "SELECT n - 1, IDNO FROM (SELECT ROW_NUMBER() OVER (ORDER BY TARIH, SIRANO) AS n, "
                "TURADI, IDNO FROM CARIHAREKET WHERE CARINO = 1) WHERE TURADI LIKE '%Fatura%' "
                "ORDER BY n LIMIT 1"))
            .split(QLatin1Char('|'));
    QCOMPARE(ilkFatura.size(), 2);
    const int satir = ilkFatura.at(0).toInt();
    const qint32 idno = ilkFatura.at(1).toInt();
    // The page's row at that index must hold the same invoice.
    QCOMPARE(s.deger(satir, "IDNO").toInt(), idno);

    PencereGozcusu gozcu;
    QTableView *view = s.grid()->view();
    const QModelIndex hucre = view->model()->index(satir, s.grid()->columnOf(QStringLiteral("EVRAK")));
    const QPoint yer = view->visualRect(hucre).center();
    // A single click first makes the row current, then the double-click opens the invoice behind
    // it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, yer);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, yer);
    QCOMPARE(gozcu.acilanlar.size(), 1);
    QCOMPARE(gozcu.acilanlar.first().pencere, QStringLiteral("fatura"));
    QCOMPARE(gozcu.acilanlar.first().faturaIdno, idno);
}

void TestEkstre::odakYokkenHicbirSeyOlmaz()
{
    Sayfa s(m_ortam);
    PencereGozcusu gozcu;
    // Before any load there is no row at all.
    s.sayfa->HareketIncele1Click();
    QVERIFY(s.yukle());
    // Clearing the current index leaves no focused row, which the grid reports as -1.
    s.grid()->view()->setCurrentIndex(QModelIndex());
    QCOMPARE(s.grid()->focusedTableRow(), -1);
    s.sayfa->popupMenu()->findChild<QAction *>(QStringLiteral("HareketIncele1"))->trigger();
    // Neither the menu action nor the double-click handler may open anything, or raise a dialog,
    // message or error, without a focused row.
    s.sayfa->cxGridDBTableView4DblClick();
    QVERIFY(gozcu.acilanlar.isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

// Supplies the main function that runs every test slot of TestEkstre.
QTEST_MAIN(TestEkstre)
#include "tst_ekstre.moc"
