// The order detail window against a real server: its make-up, the totals of
// an order over every line with the VAT the lines carry, the footer with the
// seller's note, and what happens when the lines or the footer cannot be had.
#include "account/ayrintisiparis.h"
#include "account/siparisozeti.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"

#include "hesaptesti.h"
#include "pencereyakalayici.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

using namespace zelvora;
using namespace Qt::StringLiterals;

namespace {

// To the kuruş, half away from zero.
double kurus(double x)
{
    // Multiplies by 100, rounds with std::round (half away from zero) and divides back; for
    // example 0.125 gives 12.5, then 13, then 0.13, and -0.125 gives -0.13.
    return std::round(x * 100) / 100;
}

// The test server's database as an operator would reach it while the
// server runs: rows, each split into its columns.
QList<QStringList> sql(const TestServer &sunucu, const QString &komut)
{
    QList<QStringList> satirlar;
    // Blank lines are skipped and each remaining line is cut at '|', so an empty answer gives an
    // empty list, which callers such as yuzdeOnluSiparis read as no rows.
    for (const QString &satir : sunucu.sql(komut).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        satirlar.append(satir.split(QLatin1Char('|')));
    return satirlar;
}

// False, with the tool's complaint among the warnings, when it failed.
bool sqlCalistir(const TestServer &sunucu, const QString &komut)
{
    // Only a null result counts as failure; an empty but non-null result still counts as success.
    return !sunucu.sql(komut).isNull();
}

// What the window showed while it was up, read before it closes.
struct Gorulen
{
    // Set only inside the catcher's callback, so it stays false when the window never came up;
    // tests use this to tell a refused window from one that opened.
    bool acildi = false;
    QWidget *sahip = nullptr;
    qsizetype satir = 0;
    // The SIPARISNO of every record in the window's basket, in table order; a test expects each
    // one to equal the order asked for.
    QList<qint32> siparisNolari;
    QString aratoplam, indirim, nettutar, vergi, geneltoplam;
    QString sipdurun, teslimcinsi, kargocinsi, kargo, veren, sizin, bizim;
};

// Watches for the detail window: notes what it shows, and closes it.
struct PencereGozcusu
{
    Gorulen gorulen;
    // Runs with the live window, so every value is copied out here before the window closes and
    // its widgets go away.
    PencereYakalayici<Tayrinti_siparis> yakalayici{[this](Tayrinti_siparis *pencere) {
        Gorulen &g = gorulen;
        g.acildi = true;
        g.sahip = pencere->parentWidget();
        g.satir = pencere->cxGridDBTableView1()->model()->rowCount();
        const Table &t = pencere->sepet;
        for (qsizetype r = 0; r < t.recordCount(); ++r)
            g.siparisNolari.append(t.value(r, t.indexOf(QStringLiteral("SIPARISNO"))).toInt());
        const TSiparisOzeti *o = pencere->ozet();
        g.aratoplam = o->aratoplaml->text();
        g.indirim = o->indiriml->text();
        g.nettutar = o->nettutarl->text();
        g.vergi = o->vergil->text();
        g.geneltoplam = o->geneltoplaml->text();
        g.sipdurun = o->_sipdurun->text();
        g.teslimcinsi = o->_teslimcinsi->text();
        g.kargocinsi = o->_kargocinsi->text();
        g.kargo = o->_kargo->text();
        g.veren = o->_veren->text();
        // The two note fields are plain-text edits and are read with toPlainText; every other
        // footer value is a label's text().
        g.sizin = o->_sizin->toPlainText();
        g.bizim = o->_bizim->toPlainText();
    }};
};

// One order line: its amount, its discount amount and its VAT amount, in the order the brace lists
// in toplamlar_data give them.
struct Satir
{
    double tutar, indirimTutar, vergiTutari;
};

// Lines of an order as the detail gets them; none of them marked, since
// marks belong to the basket.
void satirlariYaz(Table &t, const QList<Satir> &satirlar)
{
    // The columns are defined in this order because the loop below writes them by position 0 to 3,
    // so reordering them would put values in the wrong fields.
    t.define({{QStringLiteral("SEC"), FieldKind::Integer},
              {QStringLiteral("TUTAR"), FieldKind::Float},
              {QStringLiteral("INDIRIMTUTAR"), FieldKind::Float},
              {QStringLiteral("VERGITUTARI"), FieldKind::Float}});
    for (const Satir &s : satirlar) {
        // Each line is appended, filled and posted before the next one, so the table holds exactly
        // one record per Satir.
        t.append();
        t.field(0).setValue(0);
        t.field(1).setValue(s.tutar);
        t.field(2).setValue(s.indirimTutar);
        t.field(3).setValue(s.vergiTutari);
        t.post();
    }
}

} // namespace

// m_ortam, m_baglam and m_seams come from the HesapTesti base, which also supplies hesabiAc,
// testBasi and testSonu.
class TestAyrintiSiparis : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls initTestCase once, and init and cleanup around every test function, so each
    // test starts with testBasi and ends with testSonu.
    void initTestCase() { hesabiAc(); }
    void init() { testBasi(); }
    void cleanup() { testSonu(); }

    void pencere();
    void yerVeBoyut();
    void kolonGenislikleri();
    void toplamlar_data();
    void toplamlar();
    void siparisinToplamlari();
    void saticiNotu_data();
    void saticiNotu();
    void excelKaydet();
    void satirlarSunucusuz();
    void satirCagrisiHatasi();
    void dipCagrisiHatasi();

private:
    // An order of the dealer that has a line with 10 % VAT.
    qint32 yuzdeOnluSiparis();
};

qint32 TestAyrintiSiparis::yuzdeOnluSiparis()
{
    const QList<QStringList> r =
        sql(m_ortam.sunucu, QStringLiteral("SELECT MIN(SS.IDNO) FROM SIPARISSATIR SS JOIN SIPARIS S ON "
                                           "S.IDNO = SS.IDNO WHERE S.CARINO = %1 AND SS.KDV = 10")
                                .arg(m_ortam.sbilgi.CARINO()));
    // Gives 0 when the query yields no rows; callers either check for a positive id or pass it
    // straight on.
    return r.isEmpty() ? 0 : r.first().first().toInt();
}

void TestAyrintiSiparis::pencere()
{
    Tayrinti_siparis w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Sipariş Ayrıntısı"));
    grid::Grid *g = w.cxGridDBTableView1();
    QCOMPARE(g->objectName(), QStringLiteral("cxGridDBTableView1"));
    QCOMPARE(g->table(), &w.sepet);
    QCOMPARE(g->rowHeight(), 40);
    QCOMPARE(w.Button1->text(), QStringLiteral("Kapat"));
    QCOMPARE(w.Button2->text(), QStringLiteral("Excel Kaydet"));

    // The two buttons stand one above the other, right of the lower part.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.Button2->geometry().top() > w.Button1->geometry().bottom());
    QCOMPARE(w.Button1->geometry().left(), w.Button2->geometry().left());
    // The owner's right edge is its x plus its width minus 1, so Button1's left edge must lie
    // strictly past the summary panel.
    QVERIFY(w.Button1->mapTo(&w, QPoint()).x() > w.ozet()->mapTo(&w, QPoint()).x() + w.ozet()->width() - 1);
    // Kapat hides the dialog and leaves its result as Rejected.
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestAyrintiSiparis::yerVeBoyut()
{
    QWidget sahip;
    sahip.resize(600, 400);
    sahip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sahip));
    Tayrinti_siparis w(&sahip);
    // The geometry is checked after SepetHesapla on a dialog owned by a shown widget. On a
    // 1920×1080 screen at the origin this gives x 50, width 1820 and height 930.
    w.SepetHesapla();
    const QRect ekran = sahip.screen()->geometry();
    QCOMPARE(w.x(), ekran.left() + 50);
    QCOMPARE(w.width(), ekran.width() - 100);
    QCOMPARE(w.height(), ekran.height() - 150);
    QVERIFY(ekran.contains(w.geometry()));
}

void TestAyrintiSiparis::kolonGenislikleri()
{
    Tayrinti_siparis w;
    w.resize(2600, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    grid::Grid *g = w.cxGridDBTableView1();
    // Wide enough for every column's values: the rule as it stands.
    for (int genislik : {2600, 2200}) {
        w.resize(genislik, 700);
        // Waits until the grid has been laid out; the processEvents call after it lets the pending
        // resize finish before widths are read.
        QTRY_COMPARE(g->width() > 0, true);
        QCoreApplication::processEvents();
        // Weights of the visible columns: 1+2+2+2+3+1+1+1+2+1+1+1+1+1+1+1 = 22.
        const int birim = (g->width() - 30) / 22;
        QCOMPARE(g->columnWidth(QStringLiteral("STOKADI")), 3 * birim);
        QCOMPARE(g->columnWidth(QStringLiteral("BARKOD")), 2 * birim);
        QCOMPARE(g->columnWidth(QStringLiteral("KALAN")), birim);
    }
}

void TestAyrintiSiparis::toplamlar_data()
{
    QTest::addColumn<QList<Satir>>("satirlar");
    // Label order here is aratoplaml, indiriml, nettutarl, vergil, geneltoplaml, and toplamlar
    // compares them in that order.
    QTest::addColumn<QStringList>("etiketler"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam

    QTest::newRow("no lines: two integer digits in the grand total")
        << QList<Satir>{} << QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"00,00"_s};
    // 5 plus VAT 0.5 gives 5.50, shown as 05,50 because the grand total keeps two integer digits.
    QTest::newRow("grand total under ten")
        << QList<Satir>{{5, 0, 0.5}} << QStringList{u"5,00"_s, u"0,00"_s, u"5,00"_s, u"0,50"_s, u"05,50"_s};
    // 10 % on 100 and 20 % on 180: 46, not 20 % of 280.
    QTest::newRow("VAT as the lines carry it")
        << QList<Satir>{{100, 0, 10}, {200, 20, 36}}
        << QStringList{u"300,00"_s, u"20,00"_s, u"280,00"_s, u"46,00"_s, u"326,00"_s};
    // 0.01, 0.02, 0.03 when rounded after every addition; 0.015 rounds to
    // 0.02 at once.
    QTest::newRow("rounded after every addition")
        << QList<Satir>{{0.005, 0, 0.005}, {0.005, 0, 0.005}, {0.005, 0, 0.005}}
        << QStringList{u"0,03"_s, u"0,00"_s, u"0,03"_s, u"0,03"_s, u"00,06"_s};
    // 1234.5 minus 100 is 1134.5, and adding 226.9 gives 1361.4; amounts show a dot for thousands
    // and a comma for decimals.
    QTest::newRow("thousands") << QList<Satir>{{1234.5, 100, 226.9}}
                               << QStringList{u"1.234,50"_s, u"100,00"_s, u"1.134,50"_s, u"226,90"_s,
                                              u"1.361,40"_s};
}

void TestAyrintiSiparis::toplamlar()
{
    QFETCH(QList<Satir>, satirlar);
    QFETCH(QStringList, etiketler);
    Tayrinti_siparis w;
    // The lines must be in the basket before SepetHesapla, since the labels are read right after
    // it.
    satirlariYaz(w.sepet, satirlar);
    w.SepetHesapla();
    const TSiparisOzeti *o = w.ozet();
    QCOMPARE(QStringList({o->aratoplaml->text(), o->indiriml->text(), o->nettutarl->text(), o->vergil->text(),
                          o->geneltoplaml->text()}),
             etiketler);
}

void TestAyrintiSiparis::siparisinToplamlari()
{
    const qint32 idno = yuzdeOnluSiparis();
    QVERIFY2(idno > 0, "the demo data has no order with a 10 % line for the dealer");

    // The lines as the store holds them, totalled by hand the way the
    // documents are: to the kuruş after every addition.
    const QList<QStringList> satirlar =
        sql(m_ortam.sunucu,
            QStringLiteral("SELECT TUTAR, INDIRIMTUTAR, VERGITUTARI, KDV FROM SIPARISSATIR WHERE IDNO = %1")
                .arg(idno));
    // At least two lines are needed for the order to carry more than one VAT rate.
    QVERIFY(satirlar.size() >= 2);
    double toplam = 0, indirim = 0, vergi = 0;
    QSet<QString> oranlar;
    for (const QStringList &s : satirlar) {
        toplam = kurus(toplam + s.at(0).toDouble());
        indirim = kurus(indirim + s.at(1).toDouble());
        vergi = kurus(vergi + s.at(2).toDouble());
        // Rates are gathered as their text, so the set counts distinct KDV values as the store
        // prints them.
        oranlar.insert(s.at(3));
    }
    QVERIFY2(oranlar.size() > 1, "the order should mix VAT rates");
    const double ara = kurus(toplam - indirim);
    const double genel = kurus(ara + vergi);
    // A flat 20 % would say otherwise for a mixed order.
    QVERIFY(kurus(ara * 1.2) - ara != vergi);

    // The order's row in the list agrees.
    {
        auto c = m_ortam.sunucu.openConnection();
        TServerMethods1Client istemci(c.get());
        Table liste;
        LoadFromReader(*istemci.OncekiSiparisler(m_ortam.sbilgi.CARINO()), liste);
        // The listing of earlier orders must hold this order, and its VERGI must equal the hand
        // total exactly, compared as doubles.
        QVERIFY(liste.locate(QStringLiteral("IDNO"), idno));
        QCOMPARE(liste.fieldByName(QStringLiteral("VERGI")).asFloat(), vergi);
    }

    // The LEFT JOINs with COALESCE keep the row when a lookup is missing and give an empty name
    // instead; value(0) yields an empty list if the order is absent, and the size check below
    // catches that.
    const QStringList dip =
        sql(m_ortam.sunucu,
            QStringLiteral(
                "SELECT S.DURUM, S.VEREN, S.VERENINNOTU, COALESCE(TC.ADI, ''), COALESCE(KC.ADI, ''),"
                " COALESCE(KF.ADI, '') FROM SIPARIS S"
                " LEFT JOIN TESLIMCINSI TC ON TC.TESLIMID = S.TESLIMID"
                " LEFT JOIN KARGOCINSI KC ON KC.KARGOID = S.KARGOID"
                " LEFT JOIN KARGOFIRMA KF ON KF.SIRANO = S.KARGOFIRMANO WHERE S.IDNO = %1")
                .arg(idno))
            .value(0);
    QCOMPARE(dip.size(), 6);

    QWidget sahip;
    PencereGozcusu gozcu;
    // A true result means the window was shown; the catcher records it and closes it, so the call
    // returns.
    QVERIFY(SiparisAyrintisiGoster(m_baglam, idno, &sahip));
    const Gorulen &g = gozcu.gorulen;
    QVERIFY(g.acildi);
    QCOMPARE(g.sahip, &sahip);
    QCOMPARE(g.satir, satirlar.size());
    QCOMPARE(g.siparisNolari, QList<qint32>(satirlar.size(), idno));
    // aratoplaml carries the sum before discount, and nettutarl carries the sum after discount.
    QCOMPARE(g.aratoplam, para(toplam));
    QCOMPARE(g.indirim, para(indirim));
    QCOMPARE(g.nettutar, para(ara));
    QCOMPARE(g.vergi, para(vergi));
    QCOMPARE(g.geneltoplam, para(genel));
    QCOMPARE(g.sipdurun, dip.at(0));
    QCOMPARE(g.veren, dip.at(1));
    QCOMPARE(g.sizin, dip.at(2));
    QCOMPARE(g.teslimcinsi, dip.at(3));
    QCOMPARE(g.kargocinsi, dip.at(4));
    QCOMPARE(g.kargo, dip.at(5));
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiSiparis::saticiNotu_data()
{
    QTest::addColumn<QString>("saticiNotu");
    QTest::addColumn<QString>("bizim");
    const QString alan = QStringLiteral("Depodan çıktı");
    QTest::newRow("a note follows under the line")
        << QStringLiteral("  Pazartesi sevk  ")
        << alan + QStringLiteral("\n----------------------\nSatıcı Notu:\n  Pazartesi sevk  ");
    QTest::newRow("blanks only add nothing") << QStringLiteral("   ") << alan;
    QTest::newRow("no note adds nothing") << QString() << alan;
}

void TestAyrintiSiparis::saticiNotu()
{
    QFETCH(QString, saticiNotu);
    QFETCH(QString, bizim);
    const qint32 idno = yuzdeOnluSiparis();
    QVERIFY(idno > 0);
    QString kacis = saticiNotu;
    // Single quotes are doubled so the note stays one SQL string literal.
    kacis.replace(QLatin1Char('\''), QStringLiteral("''"));
    QVERIFY(sqlCalistir(m_ortam.sunucu, QStringLiteral("UPDATE SIPARIS SET ALANNOTU = 'Depodan çıktı', "
                                                       "SATICINOTU = '%1' WHERE IDNO = %2")
                                            .arg(kacis)
                                            .arg(idno)));
    PencereGozcusu gozcu;
    QVERIFY(SiparisAyrintisiGoster(m_baglam, idno, nullptr));
    QVERIFY(gozcu.gorulen.acildi);
    QCOMPARE(gozcu.gorulen.bizim, bizim);
}

void TestAyrintiSiparis::excelKaydet()
{
    Tayrinti_siparis w;
    QVERIFY(SiparisAyrintisiYukle(m_baglam, w.sepet, yuzdeOnluSiparis()));
    QTemporaryDir dizin;
    // The path is given without an extension; the file checked below carries .xlsx.
    m_seams->saveAs = dizin.filePath(QStringLiteral("siparis"));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(QFileInfo(dizin.filePath(QStringLiteral("siparis.xlsx"))).size() > 0);
}

void TestAyrintiSiparis::satirlarSunucusuz()
{
    const qint32 idno = yuzdeOnluSiparis();
    m_ortam.sunucu.stop();
    PencereGozcusu gozcu;
    QVERIFY(!SiparisAyrintisiGoster(m_baglam, idno, nullptr));
    QVERIFY(!gozcu.gorulen.acildi);
    // Only the connection's own messages: one per attempt, then the final
    // one, once; the footer is not asked for in vain.
    QCOMPARE(m_seams->messages().size(), 11);
    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    // The single dialog carries the no-connection text as an error.
    QCOMPARE(d.first().text, BaglantiYok);
    QCOMPARE(d.first().kind, int(mtHata));
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiSiparis::satirCagrisiHatasi()
{
    const qint32 idno = yuzdeOnluSiparis();
    // The lines read the items; without them the server answers an error.
    QVERIFY(sqlCalistir(m_ortam.sunucu, QStringLiteral("ALTER TABLE STOK RENAME TO STOK_YOK")));
    PencereGozcusu gozcu;
    const bool gosterildi = SiparisAyrintisiGoster(m_baglam, idno, nullptr);
    // The table is renamed back before any check, because a failed QVERIFY leaves the function and
    // would otherwise leave STOK missing for later tests.
    QVERIFY(sqlCalistir(m_ortam.sunucu, QStringLiteral("ALTER TABLE STOK_YOK RENAME TO STOK")));
    QVERIFY(!gosterildi);
    QVERIFY(!gozcu.gorulen.acildi);
    // A server error on the lines shows as exactly one non-empty error, with no dialog or message,
    // unlike a lost connection.
    QCOMPARE(m_seams->errors().size(), 1);
    QVERIFY(!m_seams->errors().first().isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
}

void TestAyrintiSiparis::dipCagrisiHatasi()
{
    const qint32 idno = yuzdeOnluSiparis();
    const QList<QStringList> satirlar =
        sql(m_ortam.sunucu, QStringLiteral("SELECT TUTAR FROM SIPARISSATIR WHERE IDNO = %1").arg(idno));
    // Only TUTAR is totalled, since the check below covers aratoplaml alone.
    double toplam = 0;
    for (const QStringList &s : satirlar)
        toplam = kurus(toplam + s.at(0).toDouble());
    // The footer names the cargo firm; the lines do not.
    QVERIFY(sqlCalistir(m_ortam.sunucu, QStringLiteral("ALTER TABLE KARGOFIRMA RENAME TO KARGOFIRMA_YOK")));
    PencereGozcusu gozcu;
    const bool gosterildi = SiparisAyrintisiGoster(m_baglam, idno, nullptr);
    QVERIFY(sqlCalistir(m_ortam.sunucu, QStringLiteral("ALTER TABLE KARGOFIRMA_YOK RENAME TO KARGOFIRMA")));
    // The window still opens when only the footer fails: its lines and totals are shown and every
    // footer field stays empty.
    QVERIFY(gosterildi);
    const Gorulen &g = gozcu.gorulen;
    QVERIFY(g.acildi);
    QCOMPARE(g.satir, satirlar.size());
    QCOMPARE(g.aratoplam, para(toplam));
    for (const QString &bos : {g.sipdurun, g.teslimcinsi, g.kargocinsi, g.kargo, g.veren, g.sizin, g.bizim})
        QCOMPARE(bos, QString());
    QCOMPARE(m_seams->errors().size(), 1);
}

// QTEST_MAIN supplies main() for this test object, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAyrintiSiparis)
#include "tst_ayrintisiparis.moc"
