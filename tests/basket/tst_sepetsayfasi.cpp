// The basket page against a real server: the load and its caption, the
// totals of the marked lines, the mark toggle, the deletions, select all and
// none, the column widths, the export and the overdue warning.
#include "basket/sepetsayfasi.h"
#include "basket/sepettablosu.h"
#include "basket/sepettoplam.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "scriptedseams.h"
#include "sepetortami.h"
#include "service/yuvarla.h"
#include "table/formatfloat.h"
#include "testserver.h"
#include "ui/sayfabaglami.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvora;

namespace {

// Both questions end in a space, and the comparisons are exact.
const QString SilSorusu = QStringLiteral("Satırı silmek istiyor musunuz ");
const QString HepsiniSilSorusu = QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz ");

// The page as the main window holds it: inside a tab of a page control, with
// the search box and the busy indicator of the window's search bar.
struct Sayfa
{
    // The first tab is a placeholder, so the basket sits at tab index 1, which is where baslik
    // reads the caption.
    explicit Sayfa(SepetOrtami &ortam, int musteriTipi = 0)
    {
        baglam.bagc = &ortam.bagc;
        baglam.sbilgi = &ortam.sbilgi;
        baglam.MusteriTipi = musteriTipi;
        baglam.sepet = &sepet;
        baglam.sayfalar = &sekmeler;
        sekmeler.addTab(new QWidget, QStringLiteral("Stok Listesi"));
        auto *kap = new QWidget;
        sekmeler.addTab(kap, QStringLiteral("Sepet"));
        // gif is handed in as the busy indicator; ilkYuklemeSunucusuz checks that a load hides it.
        sayfa = new TSepetSayfasi(baglam, &araedit, &gif, kap);
        (new QVBoxLayout(kap))->addWidget(sayfa);
        sekmeler.resize(1400, 700);
    }

    // Runs the page load as showing the page does, and waits for its end.
    bool yukle()
    {
        // Both workers of the load: the basket and the account warning,
        // which may end in either order.
        QSignalSpy bitti(sayfa, &TSepetSayfasi::yuklemeBitti);
        QSignalSpy uyari(sayfa, &TSepetSayfasi::uyariBitti);
        sayfa->ssepetShow();
        // Checking the count first catches a signal that fired during ssepetShow or while waiting
        // for the other one; wait() would otherwise time out on it.
        return (bitti.count() > 0 || bitti.wait(20000)) && (uyari.count() > 0 || uyari.wait(20000));
    }

    // The page writes its caption as "<line count>=Sepet" after a load, and plain "Sepet" when the
    // load fails.
    QString baslik() const { return sekmeler.tabText(1); }
    grid::Grid *grid() const { return sayfa->cxGridDBTableView1(); }

    // Linear search by SIRANO, returning -1 when absent. Lines are tracked by SIRANO because row
    // numbers change after a deletion or reload.
    qsizetype satirOf(qint32 sirano)
    {
        for (qsizetype r = 0; r < sepet.recordCount(); ++r)
            if (sepet.value(r, sepet.indexOf(QStringLiteral("SIRANO"))).toInt() == sirano)
                return r;
        return -1;
    }
    qint32 sirano(qsizetype satir) const
    {
        return sepet.value(satir, sepet.indexOf(QStringLiteral("SIRANO"))).toInt();
    }
    int sec(qsizetype satir) const
    {
        return sepet.value(satir, sepet.indexOf(QStringLiteral("SEC"))).toInt();
    }

    // Focuses the cell of a table row and a field, as a click does.
    QModelIndex odakla(qsizetype satir, const QString &alan)
    {
        QTableView *view = grid()->view();
        const QModelIndex i = view->model()->index(int(satir), grid()->columnOf(alan));
        view->setCurrentIndex(i);
        return i;
    }

    SayfaBaglami baglam;
    Table sepet;
    QTabWidget sekmeler;
    QLineEdit araedit;
    QWidget gif;
    TSepetSayfasi *sayfa = nullptr;
};

// Builds an in-memory table with only the four fields the totals read. Each row is {SEC, TUTAR,
// INDIRIMTUTAR, VERGITUTARI}, and no server is involved.
Table toplamTablosu(const QList<std::array<double, 4>> &satirlar)
{
    Table t;
    t.define({{QStringLiteral("SEC"), FieldKind::Integer},
              {QStringLiteral("TUTAR"), FieldKind::Float},
              {QStringLiteral("INDIRIMTUTAR"), FieldKind::Float},
              {QStringLiteral("VERGITUTARI"), FieldKind::Float}});
    for (const auto &s : satirlar) {
        t.append();
        // Field indexes follow the define order above.
        t.field(0).setValue(int(s[0]));
        t.field(1).setValue(s[1]);
        t.field(2).setValue(s[2]);
        t.field(3).setValue(s[3]);
        t.post();
    }
    return t;
}

} // namespace

class TestSepetSayfasi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void toplamlar_data();
    void toplamlar();
    void bosSepet();
    void isaretsizSatirlarToplamaGirmez();
    void secimDegistir_data();
    void secimDegistir();
    void digerHucreSatirDegisikligiIster();
    void satirSil_data();
    void satirSil();
    void hepsiniSil_data();
    void hepsiniSil();
    void hepsiniSecVeKaldir();
    void kolonGenislikleri_data();
    void kolonGenislikleri();
    void kalanKolonu_data();
    void kalanKolonu();
    void gridSayfaninBoyunuAlir();
    void excelKaydet();
    void ilkYuklemeSunucusuz();
    void yuklemeSurerkenIkinciGosterim();
    void eskiYuklemeYenisiniEzmez();
    void vadesiGecmisUyarisi();

private:
    SepetOrtami m_ortam;
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestSepetSayfasi::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QString hata;
    QVERIFY2(m_ortam.baslat(&hata), qPrintable(hata));
}

void TestSepetSayfasi::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestSepetSayfasi::cleanup()
{
    m_seams.reset();
}

void TestSepetSayfasi::toplamlar_data()
{
    using Satirlar = QList<std::array<double, 4>>;
    QTest::addColumn<Satirlar>("satirlar");
    QTest::addColumn<double>("toplam");
    QTest::addColumn<double>("indirim");
    QTest::addColumn<double>("vergi");
    QTest::addColumn<double>("genel");

    // With nothing marked, every total is zero.
    QTest::newRow("nothing marked") << Satirlar{{0, 100, 10, 18}, {0, 50, 0, 10}} << 0.0 << 0.0 << 0.0 << 0.0;
    // Marks 2 and -1 are skipped. Worked out: toplam 100, indirim 10, vergi 18, genel 100 − 10 +
    // 18 = 108.
    QTest::newRow("only a mark of 1 counts")
        << Satirlar{{1, 100, 10, 18}, {2, 50, 0, 10}, {-1, 7, 0, 1}} << 100.0 << 10.0 << 18.0 << 108.0;
    // Three times 0.005: rounded after every addition 0.01, 0.02, 0.03; the
    // exact sum 0.015 rounded once would be 0.02.
    QTest::newRow("rounded after every addition")
        << Satirlar{{1, 0.005, 0, 0.005}, {1, 0.005, 0, 0.005}, {1, 0.005, 0, 0.005}} << 0.03 << 0.0 << 0.03
        << 0.06;
    // Each sum is rounded to two places: 0.456 gives 0.46 and 0.111 gives 0.11. Genel is then 0.46
    // − 0.11 + 0.0 = 0.35.
    QTest::newRow("below one") << Satirlar{{1, 0.456, 0.111, 0.0}} << 0.46 << 0.11 << 0.0 << 0.35;
}

void TestSepetSayfasi::toplamlar()
{
    using Satirlar = QList<std::array<double, 4>>;
    QFETCH(Satirlar, satirlar);
    QFETCH(double, toplam);
    QFETCH(double, indirim);
    QFETCH(double, vergi);
    QFETCH(double, genel);
    Table t = toplamTablosu(satirlar);
    const SepetToplamlari s = SepetToplamHesapla(t);
    // QCOMPARE on doubles uses a fuzzy comparison, so a rounded 0.03 matches the literal.
    QCOMPARE(s.toplam, toplam);
    QCOMPARE(s.indirim, indirim);
    QCOMPARE(s.vergi, vergi);
    // araToplam has no column of its own in the data; it is checked as the rounded difference, for
    // example 0.46 − 0.11 = 0.35.
    QCOMPARE(s.araToplam, Yuvarla(toplam - indirim));
    QCOMPARE(s.genelToplam, genel);
}

void TestSepetSayfasi::bosSepet()
{
    m_ortam.hazirla(0);
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    // An empty basket still gets a counted caption: "0=Sepet".
    QCOMPARE(s.baslik(), QStringLiteral("0=Sepet"));
    for (QLabel *etiket :
         {s.sayfa->aratoplaml, s.sayfa->indiriml, s.sayfa->nettutarl, s.sayfa->vergil, s.sayfa->geneltoplaml})
        QCOMPARE(etiket->text(), QStringLiteral("0,00"));
    QVERIFY(!s.sayfa->mesajKutusu->isVisibleTo(s.sayfa));

    // On an empty basket, deleting everything asks nothing. The one dialog recorded afterwards
    // comes from the send button.
    s.sayfa->HepsiniSil1Click();
    s.sayfa->Button1Click();
    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().text, QStringLiteral("Gönderilecek Parça Yok "));
}

void TestSepetSayfasi::isaretsizSatirlarToplamaGirmez()
{
    m_ortam.hazirla(3);
    for (qint32 sirano : m_ortam.siranolar())
        m_ortam.isaretle(sirano, 0);
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    // The caption counts every line, marked or not.
    QCOMPARE(s.baslik(), QStringLiteral("3=Sepet"));
    QCOMPARE(s.sayfa->geneltoplaml->text(), QStringLiteral("0,00"));
    QCOMPARE(s.sayfa->aratoplaml->text(), QStringLiteral("0,00"));

    // The footer covers every line, marked or not.
    grid::GridModel *model = s.grid()->model();
    double miktar = 0;
    double net = 0;
    for (qsizetype r = 0; r < 3; ++r) {
        miktar += s.sepet.value(r, s.sepet.indexOf(QStringLiteral("MIKTAR"))).toDouble();
        net += s.sepet.value(r, s.sepet.indexOf(QStringLiteral("NETTUTAR"))).toDouble();
    }
    // hazirla gives quantities 1, 2 and 3, so the sum is 6.
    QCOMPARE(miktar, 6.0);
    QCOMPARE(model->footerValue(s.grid()->columnOf(QStringLiteral("MIKTAR"))).toDouble(), miktar);
    // NETTUTAR is compared with a tolerance, since the footer may add the doubles in another
    // order.
    QVERIFY(qAbs(model->footerValue(s.grid()->columnOf(QStringLiteral("NETTUTAR"))).toDouble() - net) < 1e-6);
    // The footer of this column counts rows: 3.
    QCOMPARE(model->footerValue(s.grid()->columnOf(QStringLiteral("VERILISTARIHI"))).toInt(), 3);

    s.sayfa->Button1Click();
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().first().text, QStringLiteral("Gönderilecek Parça Yok "));
}

void TestSepetSayfasi::secimDegistir_data()
{
    QTest::addColumn<int>("once");
    QTest::addColumn<int>("sonra");
    QTest::newRow("0 marks") << 0 << 1;
    QTest::newRow("1 unmarks") << 1 << 0;
    QTest::newRow("any other value unmarks") << 2 << 0;
}

void TestSepetSayfasi::secimDegistir()
{
    QFETCH(int, once);
    QFETCH(int, sonra);
    m_ortam.hazirla(2);
    Sayfa s(m_ortam);
    // The basket tab is made current before showing, so showing the tab widget shows the page,
    // which starts its load.
    s.sekmeler.setCurrentIndex(1);
    QSignalSpy bitti(s.sayfa, &TSepetSayfasi::yuklemeBitti);
    // Showing the page loads it.
    s.sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.sekmeler));
    QVERIFY(bitti.count() == 1 || bitti.wait(20000));

    // Sets the local mark and recomputes the totals, so the start state is known whatever the
    // server held. The server still has 1 from hazirla.
    s.sepet.setRecNo(0);
    s.sepet.edit();
    s.sepet.fieldByName(QStringLiteral("SEC")).setValue(once);
    s.sepet.post();
    s.sayfa->SepetToplamHesapla();
    const qint32 sirano = s.sirano(0);
    const QString genelOnce = s.sayfa->geneltoplaml->text();

    QTableView *view = s.grid()->view();
    const QModelIndex hucre = view->model()->index(0, s.grid()->columnOf(QStringLiteral("SEC")));
    // A double-click is a click followed by the second press.
    const QPoint yer = view->visualRect(hucre).center();
    // The first click focuses the SEC cell; the double click then toggles it, writing to the
    // server (checked on row 0).
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, yer);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, yer);

    // Looked up by SIRANO, so the check holds in whatever order the table is afterwards.
    QCOMPARE(s.sec(s.satirOf(sirano)), sonra);
    QCOMPARE(m_ortam.isaretler().at(0), sonra);
    // The totals follow the mark at once.
    // Only a mark of 1 counts, so 2 → 0 leaves the totals as they were.
    if ((once == 1) != (sonra == 1))
        QVERIFY(s.sayfa->geneltoplaml->text() != genelOnce);
    else
        QCOMPARE(s.sayfa->geneltoplaml->text(), genelOnce);
    const SepetToplamlari t = SepetToplamHesapla(s.sepet);
    // With the Turkish locale, this pattern gives texts such as "1.234,56" and "0,00".
    QCOMPARE(s.sayfa->geneltoplaml->text(), FormatFloat(QStringLiteral("#,###,##0.00"), t.genelToplam));
}

void TestSepetSayfasi::digerHucreSatirDegisikligiIster()
{
    m_ortam.hazirla(2);
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    // The signal carries the SIRANO of the line to change.
    QSignalSpy degistir(s.sayfa, &TSepetSayfasi::satirDegistirIstendi);
    const QList<int> isaretler = m_ortam.isaretler();

    // A double click on a cell other than SEC asks to change that line. It does not toggle, so the
    // server's marks stay the same.
    s.odakla(1, QStringLiteral("STOKADI"));
    s.sayfa->cxGridDBTableView1DblClick();
    QCOMPARE(degistir.count(), 1);
    QCOMPARE(degistir.first().first().toInt(), s.sirano(1));
    QCOMPARE(m_ortam.isaretler(), isaretler);

    // Nothing focused: nothing happens.
    s.grid()->view()->setCurrentIndex(QModelIndex());
    // With no current index, the change action emits nothing.
    s.sayfa->Deitir1Click();
    QCOMPARE(degistir.count(), 1);
}

void TestSepetSayfasi::satirSil_data()
{
    QTest::addColumn<int>("cevap");
    QTest::addColumn<bool>("silinir");
    QTest::newRow("Evet deletes") << int(mrYes) << true;
    QTest::newRow("Hayır keeps") << int(mrNo) << false;
    // mrCancel stands for closing the question without an answer.
    QTest::newRow("closed keeps") << int(mrCancel) << false;
}

void TestSepetSayfasi::satirSil()
{
    QFETCH(int, cevap);
    QFETCH(bool, silinir);
    m_ortam.hazirla(3);
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    // The SIRANO is taken before deleting, because row 1 holds another line afterwards.
    const qint32 sirano = s.sirano(1);
    s.odakla(1, QStringLiteral("BARKOD"));
    m_seams->dialogAnswer = cevap;
    s.sayfa->SatrSil1Click();

    const QList<MesajIstegi> d = m_seams->dialogs();
    QVERIFY(!d.isEmpty());
    QCOMPARE(d.first().text, SilSorusu);
    QCOMPARE(d.first().kind, int(mtSoru));
    // Two buttons, Evet and Hayır, with focus on Hayır.
    QCOMPARE(d.first().buttonCaptions(), QStringList({QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    QCOMPARE(d.first().focusButton, int(mbNo));

    const Table sunucuda = m_ortam.sunucudakiSepet();
    // The line is gone both on the server and in the page's table.
    QCOMPARE(sunucuda.recordCount(), silinir ? 2 : 3);
    QCOMPARE(s.sepet.recordCount(), silinir ? 2 : 3);
    QCOMPARE(s.satirOf(sirano) >= 0, !silinir);
    if (silinir) {
        QCOMPARE(d.size(), 2);
        QCOMPARE(d.at(1).text, QStringLiteral("Satır silindi !"));
        QCOMPARE(d.at(1).kind, int(mtBilgi));
    } else {
        QCOMPARE(d.size(), 1);
    }
    // A deletion reloads the table but the caption waits for the next showing.
    QCOMPARE(s.baslik(), QStringLiteral("3=Sepet"));
}

void TestSepetSayfasi::hepsiniSil_data()
{
    QTest::addColumn<int>("cevap");
    QTest::addColumn<bool>("silinir");
    QTest::newRow("Evet empties") << int(mrYes) << true;
    QTest::newRow("Hayır keeps") << int(mrNo) << false;
}

void TestSepetSayfasi::hepsiniSil()
{
    QFETCH(int, cevap);
    QFETCH(bool, silinir);
    m_ortam.hazirla(3);
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    // The answer must be set before the click, because the question is answered inside it.
    m_seams->dialogAnswer = cevap;
    s.sayfa->HepsiniSil1Click();

    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.first().text, HepsiniSilSorusu);
    QCOMPARE(d.first().focusButton, int(mbNo));
    QCOMPARE(m_ortam.sunucudakiSepet().recordCount(), silinir ? 0 : 3);
    QCOMPARE(s.sepet.recordCount(), silinir ? 0 : 3);
    QCOMPARE(d.size(), silinir ? 2 : 1);
    if (silinir)
        QCOMPARE(d.at(1).text, QStringLiteral("Sepet Silindi !"));
}

void TestSepetSayfasi::hepsiniSecVeKaldir()
{
    m_ortam.hazirla(3);
    // Unmarking the first line gives select all something to change: 0, 1, 1.
    m_ortam.isaretle(m_ortam.siranolar().first(), 0);
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    QCOMPARE(m_ortam.isaretler(), QList<int>({0, 1, 1}));

    // Button4 marks every line on the server and the totals follow; Button5 clears them all.
    QTest::mouseClick(s.sayfa->Button4, Qt::LeftButton);
    QCOMPARE(m_ortam.isaretler(), QList<int>({1, 1, 1}));
    const SepetToplamlari hepsi = SepetToplamHesapla(s.sepet);
    QVERIFY(hepsi.genelToplam > 0);
    QCOMPARE(s.sayfa->geneltoplaml->text(), FormatFloat(QStringLiteral("#,###,##0.00"), hepsi.genelToplam));

    QTest::mouseClick(s.sayfa->Button5, Qt::LeftButton);
    QCOMPARE(m_ortam.isaretler(), QList<int>({0, 0, 0}));
    QCOMPARE(s.sayfa->geneltoplaml->text(), QStringLiteral("0,00"));

    // A reload shows what the server holds.
    QVERIFY(s.yukle());
    for (qsizetype r = 0; r < s.sepet.recordCount(); ++r)
        QCOMPARE(s.sec(r), 0);
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestSepetSayfasi::kolonGenislikleri_data()
{
    QTest::addColumn<int>("ekran");
    QTest::addColumn<bool>("agirlikli");
    QTest::newRow("wider than 1152: by weight") << 1153 << true;
    // 1152 is the boundary: from 1153 up the widths go by weight, at 1152 and below by best fit.
    QTest::newRow("1152: best fit") << 1152 << false;
}

void TestSepetSayfasi::kolonGenislikleri()
{
    QFETCH(int, ekran);
    QFETCH(bool, agirlikli);
    m_ortam.hazirla(2);
    Sayfa s(m_ortam);
    // Wide enough for every value: the weighted rule as it stands.
    // Shown, and the load that showing starts is let to end first.
    s.sekmeler.resize(2600, 700);
    QSignalSpy gosterince(s.sayfa, &TSepetSayfasi::yuklemeBitti);
    QSignalSpy uyarinca(s.sayfa, &TSepetSayfasi::uyariBitti);
    s.sekmeler.setCurrentIndex(1);
    s.sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.sekmeler));
    QVERIFY(gosterince.count() > 0 || gosterince.wait(20000));
    QVERIFY(uyarinca.count() > 0 || uyarinca.wait(20000));
    QVERIFY(s.yukle());
    grid::Grid *g = s.grid();
    // A weight-0 column the user brings back.
    g->setColumnVisible(QStringLiteral("SIPARISNO"), true);
    // Takes a screen width, not the grid's width; that is how both rules can be tried on one grid.
    s.sayfa->KolonGenislikAyarla(ekran);

    QList<int> agirliklar;
    QList<bool> gorunur;
    for (const grid::ColumnDef &k : g->columns()) {
        agirliklar.append(k.weight);
        gorunur.append(g->isColumnVisible(k.field));
    }
    // Expected widths come from the grid's width and each column's weight and visibility.
    // SIPARISNO has weight 0, so it gets 0 even when visible.
    const QList<int> beklenen = grid::weightedWidths(g->width(), agirliklar, gorunur);
    const int barkod = g->columnOf(QStringLiteral("BARKOD"));
    const int stokadi = g->columnOf(QStringLiteral("STOKADI"));
    if (agirlikli) {
        QCOMPARE(g->columnWidth(QStringLiteral("BARKOD")), beklenen.at(barkod));
        QCOMPARE(g->columnWidth(QStringLiteral("STOKADI")), beklenen.at(stokadi));
        QCOMPARE(g->columnWidth(QStringLiteral("SIPARISNO")), 0);
    } else {
        // Best fit gives SIPARISNO a real width, and at least one of BARKOD and STOKADI then
        // differs from its weighted width.
        QVERIFY(g->columnWidth(QStringLiteral("SIPARISNO")) > 0);
        QVERIFY(g->columnWidth(QStringLiteral("BARKOD")) != beklenen.at(barkod) ||
                g->columnWidth(QStringLiteral("STOKADI")) != beklenen.at(stokadi));
    }
}

void TestSepetSayfasi::kalanKolonu_data()
{
    QTest::addColumn<int>("musteriTipi");
    QTest::addColumn<bool>("temsilci");
    // Only customer types 1 and 2 show the KALAN column and let the user customize it; types 0, 3
    // and 4 hide it.
    QTest::newRow("dealer") << 0 << false;
    QTest::newRow("representative") << 1 << true;
    QTest::newRow("representative who changes prices") << 2 << true;
    QTest::newRow("kind 3") << 3 << false;
    QTest::newRow("fleet") << 4 << false;
}

void TestSepetSayfasi::kalanKolonu()
{
    QFETCH(int, musteriTipi);
    QFETCH(bool, temsilci);
    // No load is needed: the column setup follows MusteriTipi from construction.
    Sayfa s(m_ortam, musteriTipi);
    grid::Grid *g = s.grid();
    const int sutun = g->columnOf(QStringLiteral("KALAN"));
    QVERIFY(sutun >= 0);
    QCOMPARE(g->columns().at(sutun).shownCaption(), QStringLiteral("Kalan"));
    QCOMPARE(g->isColumnVisible(QStringLiteral("KALAN")), temsilci);
    QCOMPARE(g->columns().at(sutun).customizable, temsilci);
}

void TestSepetSayfasi::gridSayfaninBoyunuAlir()
{
    m_ortam.hazirla(2);
    Sayfa s(m_ortam);
    s.sekmeler.resize(1280, 800);
    // Showing the page loads it.
    QSignalSpy bitti(s.sayfa, &TSepetSayfasi::yuklemeBitti);
    s.sekmeler.setCurrentIndex(1);
    s.sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.sekmeler));
    QVERIFY(bitti.count() > 0 || bitti.wait(20000));
    // Under the grid there is one strip of 44 pixels, buttons and warning
    // together; the rest of the page is the grid's.
    const int sayfaBoyu = s.sayfa->height();
    // The grid may fall at most 44 pixels short of the page's height.
    QVERIFY2(s.grid()->height() >= sayfaBoyu - 44,
             qPrintable(QStringLiteral("grid %1 of %2").arg(s.grid()->height()).arg(sayfaBoyu)));
}

void TestSepetSayfasi::excelKaydet()
{
    m_ortam.hazirla(2);
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    QTemporaryDir dizin;
    // The name is given without an extension; the export writes "sepet.xlsx".
    m_seams->saveAs = dizin.filePath(QStringLiteral("sepet"));
    QTest::mouseClick(s.sayfa->Button2, Qt::LeftButton);
    QVERIFY(QFileInfo(dizin.filePath(QStringLiteral("sepet.xlsx"))).size() > 0);
}

void TestSepetSayfasi::ilkYuklemeSunucusuz()
{
    // A separate environment that is never started. It reuses the DEMO login but points at
    // KapaliPort, where the connection fails.
    SepetOrtami kapali;
    kapali.sbilgi.Kopyala(m_ortam.sbilgi);
    kapali.bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    kapali.bagc.setParam(QStringLiteral("Port"), QString::number(KapaliPort()));
    Sayfa s(kapali);
    // Made visible so the test can see the failed load hide it.
    s.gif.setVisible(true);
    QVERIFY(s.yukle());

    // The table was never opened.
    QVERIFY(!s.sepet.active());
    QVERIFY(!s.sayfa->yukleniyor());
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    QCOMPARE(s.baslik(), QStringLiteral("Sepet"));
    QCOMPARE(s.sayfa->geneltoplaml->text(), QStringLiteral("0,00"));
    // At least one message, the last being the connection failure.
    QVERIFY(m_seams->dialogs().size() >= 1);
    QCOMPARE(m_seams->dialogs().last().text,
             QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));

    // Still usable: the actions find nothing to act on and say so.
    s.sayfa->HepsiniSil1Click();
    s.sayfa->Deitir1Click();
    s.sayfa->Button4Click();
    const int onceki = int(m_seams->dialogs().size());
    s.sayfa->Button1Click();
    QCOMPARE(m_seams->dialogs().size(), onceki + 1);
    QCOMPARE(m_seams->dialogs().last().text, QStringLiteral("Gönderilecek Parça Yok "));
}

void TestSepetSayfasi::yuklemeSurerkenIkinciGosterim()
{
    m_ortam.hazirla(2);
    Sayfa s(m_ortam);
    QSignalSpy bitti(s.sayfa, &TSepetSayfasi::yuklemeBitti);
    // A second show during a load is ignored: the grid stays disabled and only one yuklemeBitti
    // arrives.
    s.sayfa->ssepetShow();
    QVERIFY(s.sayfa->yukleniyor());
    QVERIFY(!s.grid()->isEnabled());
    s.sayfa->ssepetShow();
    QVERIFY(bitti.wait(20000));
    // The wait gives a second load, if one had started, time to signal too, so a count of 1 shows
    // none did.
    QTest::qWait(300);
    QCOMPARE(bitti.count(), 1);
    QCOMPARE(s.sepet.recordCount(), 2);
    QVERIFY(s.grid()->isEnabled());

    // Once it has ended, showing the page loads again.
    QVERIFY(s.yukle());
}

void TestSepetSayfasi::eskiYuklemeYenisiniEzmez()
{
    m_ortam.hazirla(2);
    Sayfa s(m_ortam);
    QSignalSpy bitti(s.sayfa, &TSepetSayfasi::yuklemeBitti);
    // Starts the load without waiting for it.
    s.sayfa->ssepetShow();
    // Meanwhile a line is removed and the table reloaded on the UI thread, as
    // a change from the stock list does; whatever the page's worker fetched
    // before must not bring the line back.
    {
        auto c = m_ortam.sunucu.openConnection();
        TServerMethods1Client istemci(c.get());
        istemci.SepetSatirSil(m_ortam.kopya(), m_ortam.siranolar().first(), QString());
    }
    // Reloads the same table synchronously on the UI thread, with the line already gone.
    QVERIFY(SepetYukle(m_ortam.bagc, m_ortam.sbilgi, s.sepet));
    QVERIFY(bitti.wait(20000));
    // One line: the worker's older result was not laid over the newer table.
    QCOMPARE(s.sepet.recordCount(), 1);
}

void TestSepetSayfasi::vadesiGecmisUyarisi()
{
    // The demo data has dealers with overdue debts and dealers without; find
    // one of each, every dealer asking about his own account as himself.
    const QStringList bayiler =
        m_ortam.sunucu
            .sql(QStringLiteral(
                "SELECT ADI, CARINO FROM KULLANICI WHERE MUSTERITIPI IN (0, 3, 4) AND AKTIF = 1"
                " AND CARINO > 0 ORDER BY SIRANO"))
            .split(QLatin1Char('\n'));
    QString borclu, borcsuz, beklenen;
    for (const QString &satir : bayiler) {
        const QStringList alanlar = satir.split(QLatin1Char('|'));
        // Skips lines without exactly two fields, such as an empty last line.
        if (alanlar.size() != 2)
            continue;
        // Opens the connection as that dealer, so he asks about his own account.
        auto c = m_ortam.sunucu.openConnection(alanlar.at(0));
        TServerMethods1Client istemci(c.get());
        const QString uyari = istemci.CariVadeGunGecmismiBul(alanlar.at(1).toInt());
        // Keeps the first dealer found with a warning and the first without; the rest are ignored.
        if (!uyari.isEmpty() && borclu.isEmpty()) {
            borclu = alanlar.at(0);
            beklenen = uyari;
        } else if (uyari.isEmpty() && borcsuz.isEmpty()) {
            borcsuz = alanlar.at(0);
        }
    }
    QVERIFY(!borclu.isEmpty());
    QVERIFY(!borcsuz.isEmpty());

    // The page as the window holds it after `kullanici` logged in.
    SepetOrtami ortam;
    ortam.bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    ortam.bagc.setParam(QStringLiteral("Port"), QString::number(m_ortam.sunucu.port()));
    // Logs the user in, copies his login record and confirms the name matches. It returns false if
    // the login fails.
    auto girisYap = [&](const QString &kullanici) {
        if (!m_ortam.sunucu.oturumAc(ortam.bagc, kullanici))
            return false;
        auto c = m_ortam.sunucu.openConnection(kullanici);
        TServerMethods1Client istemci(c.get());
        ortam.sbilgi.Kopyala(*istemci.BuyukGetir(m_ortam.sunucu.istasyon(kullanici)));
        return ortam.sbilgi.ADI() == kullanici;
    };
    QVERIFY(girisYap(borclu));
    Sayfa s(ortam);
    // A stale text, so a label that the load never rewrote would fail the check.
    s.sayfa->lbluyarbakiye->setText(QStringLiteral("eski"));
    QSignalSpy uyari(s.sayfa, &TSepetSayfasi::uyariBitti);
    QVERIFY(s.yukle());
    // This spy is separate from the one inside yukle, so it counts both loads: 1 now, 2 below.
    QVERIFY(uyari.count() == 1 || uyari.wait(20000));
    QCOMPARE(s.sayfa->lbluyarbakiye->text(), beklenen);

    // A dealer without overdue debt is shown nothing.
    QVERIFY(girisYap(borcsuz));
    QVERIFY(s.yukle());
    QVERIFY(uyari.count() == 2 || uyari.wait(20000));
    // The load clears the earlier dealer's warning.
    QCOMPARE(s.sayfa->lbluyarbakiye->text(), QString());
}

QTEST_MAIN(TestSepetSayfasi)
#include "tst_sepetsayfasi.moc"
