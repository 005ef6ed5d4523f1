// The previous-orders page against a real server: the load on showing the
// page and its failure, the columns and what the user may bring back, the
// popup menu, and opening an order's detail from the list.
#include "account/ayrintisiparis.h"
#include "account/oncekisiparisler.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"

#include "hesaptesti.h"
#include "pencereyakalayici.h"
#include "sekmedekisayfa.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

using namespace zelvora;

namespace {

// The dealer's order numbers from the store, newest first as the list
// shows them.
QList<qint32> siparisNolari(const TestServer &sunucu, qint32 carino)
{
    // The query orders by date, then by number, both descending. That is the exact order
    // gosterilinceYuklenir expects from the list. sunucu.sql gives one result row per line.
    const QString cikti =
        sunucu.sql(QStringLiteral("SELECT IDNO FROM SIPARIS WHERE CARINO = %1 ORDER BY TARIH DESC, IDNO DESC")
                       .arg(carino));
    QList<qint32> nolar;
    // SkipEmptyParts makes empty output give an empty list, so it never yields a stray 0 order
    // number from a trailing or blank line.
    for (const QString &satir : cikti.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        nolar.append(satir.toInt());
    return nolar;
}

// -1 when the store could not be read.
int satirSayisi(const TestServer &sunucu, qint32 idno)
{
    // siparisiAcar expects this count to equal the line count of the detail window that opens for
    // the order.
    return int(sunucu.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE IDNO = %1").arg(idno)));
}

// Notes every detail window that opens, with the order its lines belong to,
// and closes it.
struct PencereGozcusu
{
    struct Acilan
    {
        QWidget *sahip = nullptr;
        qsizetype satir = 0;
        QList<qint32> siparisNolari;
    };
    QList<Acilan> acilanlar;
    // For each caught window this records three things: its parent widget, the row count of its
    // sepet table, and the SIPARISNO of every row. siparisiAcar then checks that the parent is the
    // tab widget and that every row belongs to the opened order.
    PencereYakalayici<Tayrinti_siparis> yakalayici{[this](Tayrinti_siparis *pencere) {
        Acilan a;
        a.sahip = pencere->parentWidget();
        const Table &t = pencere->sepet;
        a.satir = t.recordCount();
        for (qsizetype r = 0; r < t.recordCount(); ++r)
            a.siparisNolari.append(t.value(r, t.indexOf(QStringLiteral("SIPARISNO"))).toInt());
        acilanlar.append(a);
    }};
};

struct Sayfa : SekmedekiSayfa<TOncekiSiparislerSayfasi, &TOncekiSiparislerSayfasi::soncekiShow>
{
    explicit Sayfa(BakiyeOrtami &ortam)
        : SekmedekiSayfa(ortam, &SayfaBaglami::ONCEKILER, QStringLiteral("Önceki Siparişler"))
    {}

    // kolonlar checks that this grid's objectName is cxGridDBTableView2.
    grid::Grid *grid() const { return sayfa->cxGridDBTableView2(); }

    qint32 idno(qsizetype satir) const
    {
        // Reads from tablo, the page's own data table. gosterilinceYuklenir checks that this is
        // the table the grid shows, so the row order here is the on-screen order.
        return tablo.value(satir, tablo.indexOf(QStringLiteral("IDNO"))).toInt();
    }

    QList<qint32> idnolar() const
    {
        QList<qint32> liste;
        for (qsizetype r = 0; r < tablo.recordCount(); ++r)
            liste.append(idno(r));
        return liste;
    }

    // Sets the view's current index to the given row in the IDNO column. The Siparişi İncele path
    // in siparisiAcar relies on this focus to choose which order opens.
    void odakla(qsizetype satir)
    {
        QTableView *view = grid()->view();
        view->setCurrentIndex(view->model()->index(int(satir), grid()->columnOf(QStringLiteral("IDNO"))));
    }
};

} // namespace

class TestOncekiSiparisler : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { hesabiAc(); }
    void init() { testBasi(); }
    void cleanup() { testSonu(); }

    void kolonlar_data();
    void kolonlar();
    void gosterilinceYuklenir();
    void yuklemeSurerkenIkinciGosterim();
    void yuklemeBasarisiz();
    void menu();
    void odakYokkenHicbirSeyOlmaz();
    void siparisiAcar_data();
    void siparisiAcar();
    void satirlarYuklenemezsePencereYok();
};

void TestOncekiSiparisler::kolonlar_data()
{
    QTest::addColumn<QString>("alan");
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<bool>("gorunur");
    QTest::addColumn<bool>("sunulur"); // offered in the column chooser

    // Each data row is named after its field, so a failure names the column directly.
    auto satir = [](const char *alan, const char *baslik, bool gorunur, bool sunulur) {
        QTest::newRow(alan) << QString::fromUtf8(alan) << QString::fromUtf8(baslik) << gorunur << sunulur;
    };
    // The rows follow the grid's column order. gorunur is whether the column starts visible, and
    // sunulur is whether the chooser offers it. So CARIKOD and CARIADI start hidden but the user
    // can bring them back, while CARINO, KUR, KURTL and VERENIDNO can't be.
    satir("CARINO", "CARINO", false, false);
    satir("IDNO", "Sipariş No", true, true);
    satir("TARIH", "Tarih", true, true);
    satir("KUR", "Kur", false, false);
    satir("KURTL", "Kur TL", false, false);
    satir("VERENIDNO", "VERENIDNO", false, false);
    satir("KARGO", "Kargo Türü", true, true);
    satir("TESLIM", "Teslim", true, true);
    satir("VEREN", "Veren", true, true);
    satir("CARIKOD", "Cari Kod", false, true);
    satir("CARIADI", "Cari Adı", false, true);
    satir("VERGI", "Vergi Tutarı", true, true);
    satir("NETTUTAR", "Net Tutar", true, true);
    satir("TUTAR", "Tutar", true, true);
    satir("DURUM", "Durum", true, true);
    satir("KARGOADI", "Kargo Adı", true, true);
    satir("VERENINNOTU", "Verenin Notu", true, true);
    satir("ALANNOTU", "Alanın Notu", true, true);
}

void TestOncekiSiparisler::kolonlar()
{
    QFETCH(QString, alan);
    QFETCH(QString, baslik);
    QFETCH(bool, gorunur);
    QFETCH(bool, sunulur);
    Sayfa s(m_ortam);
    grid::Grid *g = s.grid();
    QCOMPARE(g->objectName(), QStringLiteral("cxGridDBTableView2"));
    // columnOf returns the column's position, and the same value indexes columns(). A negative
    // result means the field is absent.
    const int sutun = g->columnOf(alan);
    QVERIFY(sutun >= 0);
    const grid::ColumnDef &k = g->columns().at(sutun);
    QCOMPARE(k.shownCaption(), baslik);
    QCOMPARE(g->isColumnVisible(alan), gorunur);
    QCOMPARE(k.customizable, sunulur);
    // Columns stand in the order the list has them.
    const QStringList sira =
        QStringLiteral("CARINO IDNO TARIH KUR KURTL VERENIDNO KARGO TESLIM VEREN CARIKOD "
                       "CARIADI VERGI NETTUTAR TUTAR DURUM KARGOADI VERENINNOTU ALANNOTU")
            .split(QLatin1Char(' '));
    // For example, IDNO must sit at position 1 and ALANNOTU at 17.
    QCOMPARE(sutun, sira.indexOf(alan));
    QCOMPARE(g->rowHeight(), 40);
}

void TestOncekiSiparisler::gosterilinceYuklenir()
{
    const QList<qint32> beklenen = siparisNolari(m_ortam.sunucu, m_ortam.sbilgi.CARINO());
    // More than two orders are needed so that the order comparison, and siparisiAcar's use of row
    // 1, both mean something.
    QVERIFY(beklenen.size() > 2);

    Sayfa s(m_ortam);
    // The busy indicator is made visible beforehand, so finding it hidden afterwards shows that
    // the load hid it.
    s.gif.setVisible(true);
    QSignalSpy bitti(s.sayfa, &TOncekiSiparislerSayfasi::yuklemeBitti);
    s.sekmeler.setCurrentIndex(1);
    s.sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.sekmeler));
    // The load may finish before wait() starts listening, so a count already at 1 is accepted.
    QVERIFY(bitti.count() == 1 || bitti.wait(20000));

    QCOMPARE(s.idnolar(), beklenen);
    QCOMPARE(s.grid()->table(), &s.tablo);
    QCOMPARE(s.grid()->model()->rowCount(), beklenen.size());
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    QVERIFY(!s.sayfa->yukleniyor());
    // The two note columns are widened to 200, and VERGI carries a thousands-grouped, two-decimal
    // format.
    QCOMPARE(s.grid()->columnWidth(QStringLiteral("VERENINNOTU")), 200);
    QCOMPARE(s.grid()->columnWidth(QStringLiteral("ALANNOTU")), 200);
    QCOMPARE(s.tablo.fieldByName(QStringLiteral("VERGI")).displayFormat(), QStringLiteral("#,###,##0.00"));
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());

    // Each showing loads again.
    s.sekmeler.setCurrentIndex(0);
    // Switching to tab 0 and back shows the page again, which must start a second load and bring
    // the signal count to 2.
    s.sekmeler.setCurrentIndex(1);
    QVERIFY(bitti.count() == 2 || bitti.wait(20000));
    QCOMPARE(s.idnolar(), beklenen);
}

void TestOncekiSiparisler::yuklemeSurerkenIkinciGosterim()
{
    Sayfa s(m_ortam);
    QSignalSpy bitti(s.sayfa, &TOncekiSiparislerSayfasi::yuklemeBitti);
    // Calling the show handler directly starts a load that runs asynchronously. While it runs, the
    // page reports yukleniyor, the grid is disabled and the indicator shows.
    s.sayfa->soncekiShow();
    QVERIFY(s.sayfa->yukleniyor());
    QVERIFY(!s.grid()->isEnabled());
    QVERIFY(!s.gif.isHidden());
    // A second show during the load must not start another. The extra 300 ms wait gives any second
    // load time to signal before the count is checked.
    s.sayfa->soncekiShow();
    QVERIFY(bitti.wait(20000));
    QTest::qWait(300);
    QCOMPARE(bitti.count(), 1);
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.tablo.recordCount() > 0);

    // Once it has ended, showing the page loads again.
    QVERIFY(s.yukle());
    QCOMPARE(bitti.count(), 2);
}

void TestOncekiSiparisler::yuklemeBasarisiz()
{
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    const QList<qint32> once = s.idnolar();
    QVERIFY(!once.isEmpty());

    // With the server stopped, the reload fails.
    m_ortam.sunucu.stop();
    QVERIFY(s.yukle());
    // Every attempt's own message, then the page's one.
    QCOMPARE(m_seams->messages().size(), 11);
    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    // Exactly one dialog appears: the error-kind no-connection message with a single Tamam button.
    QCOMPARE(d.first().text, BaglantiYok);
    QCOMPARE(d.first().kind, int(mtHata));
    QCOMPARE(d.first().buttonCaptions(), QStringList({QStringLiteral("Tamam")}));
    // The list the user had is back on screen and usable.
    QCOMPARE(s.idnolar(), once);
    QCOMPARE(s.grid()->table(), &s.tablo);
    QCOMPARE(s.grid()->model()->rowCount(), once.size());
    QVERIFY(s.grid()->isEnabled());
    QVERIFY(s.gif.isHidden());
    QVERIFY(!s.sayfa->yukleniyor());
}

void TestOncekiSiparisler::menu()
{
    Sayfa s(m_ortam);
    QMenu *m = s.sayfa->popupMenu();
    QStringList ogeler;
    for (const QAction *a : m->actions())
        ogeler.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(ogeler, QStringList({QStringLiteral("Siparişi İncele"), QStringLiteral("-"),
                                  QStringLiteral("Sipariş Bakiyeleriniz"), QStringLiteral("-"),
                                  QStringLiteral("Tüm Siparişler")}));

    QSignalSpy bakiyeler(s.sayfa, &TOncekiSiparislerSayfasi::bakiyelerIstendi);
    QSignalSpy tumu(s.sayfa, &TOncekiSiparislerSayfasi::tumSiparislerIstendi);
    // Each action is found by object name and must emit only its own signal: SiparisBakiyeleriniz1
    // emits bakiyelerIstendi and T1 emits tumSiparislerIstendi.
    m->findChild<QAction *>(QStringLiteral("SiparisBakiyeleriniz1"))->trigger();
    QCOMPARE(bakiyeler.count(), 1);
    QCOMPARE(tumu.count(), 0);
    m->findChild<QAction *>(QStringLiteral("T1"))->trigger();
    QCOMPARE(bakiyeler.count(), 1);
    QCOMPARE(tumu.count(), 1);
}

void TestOncekiSiparisler::odakYokkenHicbirSeyOlmaz()
{
    Sayfa s(m_ortam);
    PencereGozcusu gozcu;
    // Before any load there is no row at all.
    s.sayfa->SiparisiIncele1Click();
    QVERIFY(s.yukle());
    // An invalid current index leaves no focused row, so focusedTableRow gives -1.
    s.grid()->view()->setCurrentIndex(QModelIndex());
    QCOMPARE(s.grid()->focusedTableRow(), -1);
    // Neither the slot nor the menu action may open a window or raise a dialog, message or error
    // without a focused row.
    s.sayfa->SiparisiIncele1Click();
    s.sayfa->popupMenu()->findChild<QAction *>(QStringLiteral("SiparisiIncele1"))->trigger();
    QVERIFY(gozcu.acilanlar.isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestOncekiSiparisler::siparisiAcar_data()
{
    QTest::addColumn<bool>("ciftTiklama");
    QTest::newRow("double-click") << true;
    QTest::newRow("Siparişi İncele") << false;
}

void TestOncekiSiparisler::siparisiAcar()
{
    QFETCH(bool, ciftTiklama);
    Sayfa s(m_ortam);
    QVERIFY(s.sekmedeGoster());
    QVERIFY(s.tablo.recordCount() > 2);
    // Row 1 is used instead of row 0, so opening the first order by mistake would not pass.
    const qint32 idno = s.idno(1);
    const int satirlar = satirSayisi(m_ortam.sunucu, idno);
    QVERIFY(satirlar > 0);

    PencereGozcusu gozcu;
    QTableView *view = s.grid()->view();
    if (ciftTiklama) {
        // The pointer aims at the centre of the VEREN cell in row 1. A single click comes first,
        // then the double click at the same point.
        const QModelIndex hucre = view->model()->index(1, s.grid()->columnOf(QStringLiteral("VEREN")));
        const QPoint yer = view->visualRect(hucre).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, yer);
    } else {
        s.odakla(1);
        s.sayfa->popupMenu()->findChild<QAction *>(QStringLiteral("SiparisiIncele1"))->trigger();
    }
    QCOMPARE(gozcu.acilanlar.size(), 1);
    const PencereGozcusu::Acilan &a = gozcu.acilanlar.first();
    QCOMPARE(a.sahip, &s.sekmeler);
    QCOMPARE(a.satir, satirlar);
    // This builds a list of satirlar copies of idno, so every line in the window must belong to
    // the opened order.
    QCOMPARE(a.siparisNolari, QList<qint32>(satirlar, idno));
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestOncekiSiparisler::satirlarYuklenemezsePencereYok()
{
    Sayfa s(m_ortam);
    QVERIFY(s.yukle());
    // The list loads and row 0 is focused while the server is still up. Then the server is
    // stopped, so only fetching the order's lines fails.
    s.odakla(0);
    m_ortam.sunucu.stop();
    PencereGozcusu gozcu;
    s.sayfa->SiparisiIncele1Click();
    QVERIFY(gozcu.acilanlar.isEmpty());
    // The failure gives the same 11 messages and one no-connection dialog as a failed list load,
    // opens no window and records no error.
    QCOMPARE(m_seams->messages().size(), 11);
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().first().text, BaglantiYok);
    QVERIFY(m_seams->errors().isEmpty());
}

QTEST_MAIN(TestOncekiSiparisler)
#include "tst_oncekisiparisler.moc"
