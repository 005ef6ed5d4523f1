// The invoice window against a real server: its make-up and columns, the
// header and totals of an invoice as the store has them, its place, and the
// invoices it does not show.
#include "account/ayrintifatura.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"

#include "hesaptesti.h"
#include "pencereyakalayici.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

using namespace zelvora;

namespace {

// What the window showed while it was up, read before it closes.
struct Gorulen
{
    // Set only by the catcher, so it stays false when the window was never shown.
    bool acildi = false;
    // Compared with the owner given to FaturaGoster.
    QWidget *sahip = nullptr;
    // The window's frame and its screen's geometry, used for the placement check.
    QRect yer;
    QRect ekran;
    // Rows of the grid's model, compared with the line count in the store.
    int satir = 0;
    // Footer texts of the count column (OEMNO) and the sum column (STOKHAR_MIKTAR).
    QString adetToplami, miktarToplami;
    QString evrakcinsi, saticiadi, tarih, evrakno, vadegun;
    QString aratoplam, indirim, nettutar, vergi, geneltoplam;
    // Display format of the amount field, read from the window's table and not from the grid.
    QString tutarBicimi;
};

// Watches for the invoice window: notes what it shows, and closes it.
struct PencereGozcusu
{
    Gorulen gorulen;
    // The read runs on Show, before the queued default close (Button1Click), so it sees the window
    // as the code that opened it filled it; the close then ends the modal run and FaturaGoster
    // returns.
    PencereYakalayici<Tayrinti_fatura> yakalayici{[this](Tayrinti_fatura *w) {
        Gorulen &g = gorulen;
        g.acildi = true;
        g.sahip = w->parentWidget();
        g.yer = w->geometry();
        g.ekran = w->screen()->geometry();
        grid::Grid *grid = w->cxGridDBTableView1();
        g.satir = grid->model()->rowCount();
        g.adetToplami = grid->model()->footerText(grid->columnOf(QStringLiteral("OEMNO")));
        g.miktarToplami = grid->model()->footerText(grid->columnOf(QStringLiteral("STOKHAR_MIKTAR")));
        g.evrakcinsi = w->_evrakcinsi->text();
        g.saticiadi = w->_saticiadi->text();
        g.tarih = w->_tarih->text();
        g.evrakno = w->_evrakno->text();
        g.vadegun = w->_vadegun->text();
        g.aratoplam = w->aratoplaml->text();
        g.indirim = w->indiriml->text();
        g.nettutar = w->nettutarl->text();
        g.vergi = w->vergil->text();
        g.geneltoplam = w->geneltoplaml->text();
        g.tutarBicimi = w->fatura.fieldByName(QStringLiteral("STOKHAR_TLTUTAR")).displayFormat();
    }};
};

// The texts of the captions in a group, top to bottom.
QStringList basliklar(const QWidget *grup)
{
    QStringList metinler;
    // Labels with an object name are skipped, so only the unnamed caption labels are listed.
    for (const QLabel *l : grup->findChildren<QLabel *>()) {
        if (l->objectName().isEmpty())
            metinler << l->text();
    }
    return metinler;
}

} // namespace

// HesapTesti starts one server for the whole case, and each test gets fresh ScriptedSeams that
// record dialogs, messages and errors.
class TestAyrintiFatura : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { hesabiAc(); }
    void init() { testBasi(); }
    void cleanup() { testSonu(); }

    void pencere();
    void kolonlar_data();
    void kolonlar();
    void faturayiGosterir();
    void satirsizFaturaGosterilmez_data();
    void satirsizFaturaGosterilmez();
    void baglantiYoksaGosterilmez();
    void excelKaydet();
};

// The fixed make-up of the window without any data, and that "Kapat" hides it with a Rejected
// result.
void TestAyrintiFatura::pencere()
{
    Tayrinti_fatura w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Evrak Ayrıntısı"));
    QCOMPARE(w.size(), QSize(1284, 636));
    grid::Grid *g = w.cxGridDBTableView1();
    QCOMPARE(g->table(), &w.fatura);
    QCOMPARE(g->rowHeight(), 40);
    QCOMPARE(w.Button1->text(), QStringLiteral("Kapat"));
    QCOMPARE(w.Button2->text(), QStringLiteral("Excel Kaydet"));

    auto *bilgiler = w.findChild<QGroupBox *>(QStringLiteral("evrakbilgileri"));
    QVERIFY(bilgiler);
    QCOMPARE(bilgiler->title(), QStringLiteral("Evrak Bilgileri"));
    // The five captions of the document group, compared as basliklar lists them.
    QCOMPARE(basliklar(bilgiler), QStringList({QStringLiteral("Evrak Cinsi:"), QStringLiteral("Temsilci:"),
                                               QStringLiteral("Tarih:"), QStringLiteral("Evrak No:"),
                                               QStringLiteral("Vade (Gün):")}));
    // Each value label must sit inside the same group as the captions.
    for (QLabel *deger : {w._evrakcinsi, w._saticiadi, w._tarih, w._evrakno, w._vadegun})
        QCOMPARE(deger->parentWidget(), bilgiler);
    // The captions of the group that holds the totals labels.
    QCOMPARE(basliklar(w.aratoplaml->parentWidget()),
             QStringList({QStringLiteral("Toplam:"), QStringLiteral("İndirim Toplam:"),
                          QStringLiteral("Ara Toplam:"), QStringLiteral("Vergi:"),
                          QStringLiteral("Genel Toplam:")}));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// One row per field: its caption, whether it starts visible, and whether the column chooser offers
// it.
void TestAyrintiFatura::kolonlar_data()
{
    QTest::addColumn<QString>("alan");
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<bool>("gorunur");
    QTest::addColumn<bool>("sunulur"); // offered in the column chooser

    auto satir = [](const char *alan, const char *baslik, bool gorunur, bool sunulur) {
        QTest::newRow(alan) << QString::fromUtf8(alan) << QString::fromUtf8(baslik) << gorunur << sunulur;
    };
    satir("OEMNO", "Oem No", true, true);
    satir("STOKADI", "Açıklama", true, true);
    satir("FINISHKOD", "Finish Kod", true, true);
    satir("MARKA", "Marka", true, true);
    satir("MODEL", "Model", true, true);
    satir("ANAGRUP", "Ana Grup", true, true);
    satir("BIRIM", "Birim", true, true);
    satir("STOKHAR_MIKTAR", "Miktar", true, true);
    satir("STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", true, true);
    satir("STOKHAR_TLTUTAR", "Tutar", true, true);
    // The caption keeps its trailing blank, and the comparison with shownCaption is exact.
    satir("STOKHAR_INDIRIM1", "%İnd1 ", true, true);
    satir("STOKHAR_INDIRIM2", "%İnd2", true, true);
    satir("KDV", "Kdv", true, true);
    satir("STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", true, true);
    satir("STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", true, true);
    satir("STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", true, true);
    satir("STOKHAR_NETTLTUTAR", "Net Tutar", true, true);

    // Hidden at first, but the user can add these through the chooser.
    satir("OZELKOD", "Özel Kod", false, true);
    satir("BARKOD", "Barkod", false, true);
    satir("STOKHAR_HAREKETTARIHI", "Tarih", false, true);
    satir("STOKHAR_HAREKETTIPI2", "Türü", false, true);
    satir("EVRAKNO", "Evrak No", false, true);
    satir("STOKHAR_TLVERGI", "Vergi", false, true);
    satir("IRSALIYEEVRAKNO", "İrsaliye No", false, true);
    satir("STOKHAR_IRSTARIHI", "İrsaliye Tarihi", false, true);
    satir("SATIRACIKLMASI", "Açıklama", false, true);
    satir("STOKHAR_SAAT", "Saat", false, true);
    satir("STOKHAR_VADE", "Vade(Gün)", false, true);
    satir("SIPARISEVRAKNO", "Sipariş EvrakNo", false, true);
    satir("SIPARISTARIHI", "Sipariş Tarihi", false, true);
    satir("IRSALIYETIP2", "İrsaliye Tipi", false, true);

    // Hidden and never offered.
    satir("STOKHAR_INDIRIM3", "%İnd3", false, false);
    satir("STOKHAR_INDIRIM8", "%İnd8", false, false);
    satir("STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", false, false);
    satir("STOKHAR_DOVIZVERGI", "Döviz Vergi", false, false);
    satir("STOKHAR_DOVIZTUTAR", "Döviz Tutar", false, false);
    satir("STOKHAR_PARTI", "Parti", false, false);
    satir("STOKHAR_BEDEN", "Beden", false, false);
    satir("STOKHAR_RENK", "Renk", false, false);
    satir("STOKHAR_MASRAF1", "%Masraf1", false, false);
    satir("STOKHAR_MASRAF2", "%Masraf2", false, false);
    satir("STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", false, false);
    satir("STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", false, false);
    satir("STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", false, false);
    satir("STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", false, false);
    satir("STOKHAR_KURTL", "KurTL", false, false);
    satir("SATICIADI", "Satıcısı", false, false);
    // Columns whose caption is the field name itself.
    for (const char *alan : {"SIPARISTIPI", "IRSALIYETIPINO", "STOKCARIKOD", "SUBE_NO", "STOKHAR_CARINO",
                             "KUR_KURSIMGE", "URETICIKODU", "DPKOD", "ENADI", "PKOD", "BELGENO", "IDNO"})
        satir(alan, alan, false, false);
}

void TestAyrintiFatura::kolonlar()
{
    QFETCH(QString, alan);
    QFETCH(QString, baslik);
    QFETCH(bool, gorunur);
    QFETCH(bool, sunulur);
    Tayrinti_fatura w;
    grid::Grid *g = w.cxGridDBTableView1();
    // A field with no column makes the check below fail before the column is read.
    const int sutun = g->columnOf(alan);
    QVERIFY(sutun >= 0);
    const grid::ColumnDef &k = g->columns().at(sutun);
    QCOMPARE(k.shownCaption(), baslik);
    QCOMPARE(g->isColumnVisible(alan), gorunur);
    QCOMPARE(k.customizable, sunulur);
    // The visible ones stand first, in the order the invoice has them.
    const QStringList gorunenler =
        QStringLiteral(
            "OEMNO STOKADI FINISHKOD MARKA MODEL ANAGRUP BIRIM STOKHAR_MIKTAR "
            "STOKHAR_TLBIRIMFIYATI STOKHAR_TLTUTAR STOKHAR_INDIRIM1 STOKHAR_INDIRIM2 KDV "
            "STOKHAR_TOPLAMINDIRIM STOKHAR_TOPLAMMASRAF STOKHAR_NETTLBIRIMFIYATI STOKHAR_NETTLTUTAR")
            .split(QLatin1Char(' '));
    // Each visible column's index must equal its place in the list, so the 17 visible columns fill
    // indexes 0 to 16.
    if (gorunur)
        QCOMPARE(sutun, gorunenler.indexOf(alan));
    // Only OEMNO counts rows in the footer and only STOKHAR_MIKTAR sums; every other column has no
    // footer value.
    const grid::Summary toplam = alan == QLatin1String("OEMNO")            ? grid::Summary::Count
                                 : alan == QLatin1String("STOKHAR_MIKTAR") ? grid::Summary::Sum
                                                                           : grid::Summary::None;
    QCOMPARE(k.footer, toplam);
}

void TestAyrintiFatura::faturayiGosterir()
{
    // The demo dealer's first invoice, given a header and totals worked out
    // by hand: 14.03.2026 09:30 is day 46095 and 19/48 of a day.
    const qint32 idno = qint32(m_ortam.sunucu.tamsayi(QStringLiteral(
        "SELECT MIN(f.IDNO) FROM FATURA f JOIN FATURAALT a ON a.IDNO = f.IDNO WHERE f.CARINO = 1")));
    QVERIFY(idno > 0);
    const QString no = QString::number(idno);
    // sql gives a null string when the statement fails, so a failed update stops the test here.
    QVERIFY(!m_ortam.sunucu
                 .sql(QStringLiteral("UPDATE FATURA SET TARIH = 46095 + 19.0 / 48, TURU = 'Satış Faturası', "
                                     "VADE = 45, EVRAKNO = 'ZLVTEST0001', SATICINO = 3 WHERE IDNO = ") +
                      no)
                 .isNull());
    // Totals with a third decimal check the rounding: 1234567.891 shows as 1.234.567,89 and 0.005
    // as 0,01.
    QVERIFY(!m_ortam.sunucu
                 .sql(QStringLiteral("UPDATE FATURAALT SET TOPLAM = 1234567.891, TOPLAMINDIRIM = 0.005, "
                                     "MATRAH = 1234567.886, KDVTUTAR = 246913.58, KDVDAHIL = 1481481.47 "
                                     "WHERE IDNO = ") +
                      no)
                 .isNull());
    const QString satici = m_ortam.sql(QStringLiteral("SELECT SATICIADI FROM SATICI WHERE SATICINO = 3"));
    QVERIFY(!satici.isEmpty());
    // Line count and quantity sum in one row, with the columns split at "|".
    const QStringList satirlar =
        m_ortam
            .sql(QStringLiteral("SELECT COUNT(*), SUM(STOKHAR_MIKTAR) FROM FATURASATIR WHERE IDNO = ") + no)
            .split(QLatin1Char('|'));
    QCOMPARE(satirlar.size(), 2);
    QVERIFY(satirlar.at(0).toInt() > 0);

    // A shown owner, so the test can check that the window becomes its child.
    QWidget sahip;
    sahip.resize(600, 400);
    sahip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sahip));
    PencereGozcusu gozcu;
    // True only after the window was shown and then closed by the watcher.
    QVERIFY(FaturaGoster(m_baglam, idno, &sahip));
    const Gorulen &g = gozcu.gorulen;
    QVERIFY(g.acildi);
    QCOMPARE(g.sahip, &sahip);

    // 19/48 of a day is 9.5 hours, so day 46095 plus that fraction shows as 09:30:00.
    QCOMPARE(g.tarih, QStringLiteral("14.03.2026 09:30:00"));
    QCOMPARE(g.evrakcinsi, QStringLiteral("Satış Faturası"));
    QCOMPARE(g.saticiadi, satici);
    QCOMPARE(g.evrakno, QStringLiteral("ZLVTEST0001"));
    QCOMPARE(g.vadegun, QStringLiteral("45"));

    QCOMPARE(g.aratoplam, QStringLiteral("1.234.567,89"));
    QCOMPARE(g.indirim, QStringLiteral("0,01"));
    // MATRAH 1234567.886 rounds to the same two decimals as TOPLAM.
    QCOMPARE(g.nettutar, QStringLiteral("1.234.567,89"));
    QCOMPARE(g.vergi, QStringLiteral("246.913,58"));
    QCOMPARE(g.geneltoplam, QStringLiteral("1.481.481,47"));

    QCOMPARE(g.satir, satirlar.at(0).toInt());
    // The count footer must give the line count exactly as the store wrote it.
    QCOMPARE(g.adetToplami, satirlar.at(0));
    // The sum is written with two decimals in the default locale, which hesabiAc set to Turkish.
    QCOMPARE(g.miktarToplami, QLocale().toString(satirlar.at(1).toDouble(), 'f', 2));
    QCOMPARE(g.tutarBicimi, QStringLiteral("#,###,##0.00"));

    // 40 pixels from the screen's left, 80 narrower and 150 lower than it.
    QCOMPARE(g.yer.x(), g.ekran.left() + 40);
    QCOMPARE(g.yer.width(), g.ekran.width() - 80);
    QCOMPARE(g.yer.height(), g.ekran.height() - 150);
    // A good invoice opens with no dialog, message or error through the seams.
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiFatura::satirsizFaturaGosterilmez_data()
{
    QTest::addColumn<QString>("sorgu"); // the invoice number, from the store

    // An IDNO 1000 past the highest in the store, so no invoice has it.
    QTest::newRow("no such invoice") << QStringLiteral("SELECT MAX(IDNO) + 1000 FROM FATURA");
    // The lines are asked for with the login record's customer.
    QTest::newRow("another customer's invoice")
        << QStringLiteral("SELECT MIN(IDNO) FROM FATURA WHERE CARINO <> 1");
    // A header with no lines; last_insert_rowid returns its new IDNO.
    QTest::newRow("an invoice without lines")
        << QStringLiteral("INSERT INTO FATURA (CARINO, EVRAKNO, TARIH, TURU) "
                          "VALUES (1, 'BOS1', 46095, 'Satış Faturası'); SELECT last_insert_rowid()");
}

void TestAyrintiFatura::satirsizFaturaGosterilmez()
{
    QFETCH(QString, sorgu);
    const qint64 idno = m_ortam.sunucu.tamsayi(sorgu);
    QVERIFY(idno > 0);
    PencereGozcusu gozcu;
    // With no owner, the call fails without opening the window and without telling the user
    // anything.
    QVERIFY(!FaturaGoster(m_baglam, qint32(idno), nullptr));
    QVERIFY(!gozcu.gorulen.acildi);
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiFatura::baglantiYoksaGosterilmez()
{
    const qint64 idno =
        m_ortam.sunucu.tamsayi(QStringLiteral("SELECT MIN(IDNO) FROM FATURA WHERE CARINO = 1"));
    QVERIFY(idno > 0);
    // testSonu restarts the server after this test.
    m_ortam.sunucu.stop();
    PencereGozcusu gozcu;
    QVERIFY(!FaturaGoster(m_baglam, qint32(idno), nullptr));
    QVERIFY(!gozcu.gorulen.acildi);
    // The lines' connection tells once; without them the footer is not asked for.
    QCOMPARE(m_seams->messages().size(), 11);
    // Exactly one dialog, carrying the connection text.
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().first().text, BaglantiYok);
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiFatura::excelKaydet()
{
    const qint64 idno =
        m_ortam.sunucu.tamsayi(QStringLiteral("SELECT MIN(IDNO) FROM FATURA WHERE CARINO = 1"));
    QTemporaryDir klasor;
    QVERIFY(klasor.isValid());
    Tayrinti_fatura w;
    // Loads the lines into the window's table without showing the window.
    QVERIFY(FaturaSatirlariYukle(m_baglam, w.fatura, qint32(idno)));
    QVERIFY(w.fatura.recordCount() > 0);
    // The seams answer the save dialog with this path.
    m_seams->saveAs = klasor.filePath(QStringLiteral("fatura.xlsx"));
    w.Button2->click();
    QVERIFY(QFileInfo(m_seams->saveAs).size() > 0);
    // The seams log each save as "save:" followed by the path.
    QVERIFY(m_seams->events().contains(QStringLiteral("save:") + m_seams->saveAs));
}

// QTEST_MAIN builds the application object that the widget tests need and runs every private slot
// as a test.
QTEST_MAIN(TestAyrintiFatura)
#include "tst_ayrintifatura.moc"
