// The order balances window against a real server: the columns and menu by
// user kind in both forms, the load with its totals, the focused order's
// footer, closing and changing a balance, repricing a line, the widths, the
// two forms as the main window opens them, and a load without a server.
#include "account/bakiyedegistir.h"
#include "account/bakiyesiparisler.h"
#include "account/fiyatdegistir.h"
#include "account/siparisozeti.h"
#include "bakiyeortami.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "modalda.h"
#include "scriptedseams.h"
#include "ui/sayfabaglami.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace zelvora;

namespace {

// These texts are compared verbatim with what the seams record, so any change in the window's
// wording must be made here too.
const QString SilSorusu = QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?");
const QString DegistirSorusu = QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?");
const QString BakiyeRed = QStringLiteral("Bakiye değiştirilemedi: sunucu değişikliği kabul etmedi.");
const QString FiyatRed = QStringLiteral("Fiyat değiştirilemedi: sunucu değişikliği kabul etmedi.");
// This marker is noted in the seams' event log on every reload, so its position can be compared
// with the message that follows.
const QString Yuklendi = QStringLiteral("yüklendi");

// The window as the tab "Bakiyeler" holds it, or the modal form, for a
// login of the given kind.
struct Pencere
{
    // With ortam null there is no server or session. Only the columns and buttons can then be
    // checked, as turKurallari does.
    Pencere(BakiyeOrtami *ortam, int tip, bool gomulu = true)
    {
        if (ortam) {
            // A representative or the sales manager acts for the dealer
            // from his own login; the server takes the kind from it.
            if (tip == 1 || tip == 2)
                girisli = ortam->temsilciOlarak(tip == 1 ? QStringLiteral("AHMET") : QStringLiteral("AYSE"));
            ortam->sbilgi.setMusteriTipi(tip);
            baglam.bagc = &ortam->bagc;
            baglam.sbilgi = &ortam->sbilgi;
        }
        baglam.MusteriTipi = tip;
        sayfa.resize(1400, 800);
        // Embedded, the window is a child of sayfa and sits in its layout. Modal, it has no
        // parent, and sahip owns it. sahip is declared last, so the window is destroyed before
        // sayfa and baglam.
        pencere = new Tbakiyesiparisler(baglam, gomulu, gomulu ? &sayfa : nullptr);
        if (gomulu)
            (new QVBoxLayout(&sayfa))->addWidget(pencere);
        else
            sahip.reset(pencere);
    }

    bool yukle()
    {
        // The spy exists before BakiyeAlalim is called, so an early emission is not missed. wait
        // returns false after 20 s with no signal.
        QSignalSpy bitti(pencere, &Tbakiyesiparisler::yuklemeBitti);
        pencere->BakiyeAlalim();
        return bitti.wait(20000);
    }

    grid::Grid *grid() const { return pencere->cxGridDBTableView1(); }
    Table &tablo() const { return pencere->bakiyesepet; }

    // This is a linear search over the loaded rows for the given STOKHAR_NO, since the row order
    // is not assumed. It returns -1 when the line is absent, for example after a balance is
    // closed.
    qsizetype satirOf(qint32 stokharNo) const
    {
        const int kolon = tablo().indexOf(QStringLiteral("STOKHAR_NO"));
        for (qsizetype r = 0; r < tablo().recordCount(); ++r)
            if (tablo().value(r, kolon).toInt() == stokharNo)
                return r;
        return -1;
    }
    QString yazi(qint32 stokharNo, const QString &alan) const
    {
        // displayText gives the value formatted as the grid shows it, for example "2,00".
        return tablo().displayText(satirOf(stokharNo), tablo().indexOf(alan));
    }
    // The index is the table row from satirOf, which focusTableRow maps onto the grid.
    void odakla(qint32 stokharNo) { grid()->focusTableRow(satirOf(stokharNo)); }

    bool girisli = true;
    SayfaBaglami baglam;
    QWidget sayfa;
    Tbakiyesiparisler *pencere = nullptr;
    std::unique_ptr<Tbakiyesiparisler> sahip;
};

// Every footer asked for so far has arrived and its continuation has run.
void isciler()
{
    // First the pool's tasks are allowed to finish. Then the events they posted back to this
    // thread are delivered, and then whatever those events trigger is run. Reversing the steps
    // could leave a footer continuation still queued.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestBakiyeSiparisler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void turKurallari_data();
    void turKurallari();
    void yuklemeVeToplamlar();
    void siparisBilgileri();
    void bakiyeSil_data();
    void bakiyeSil();
    void bakiyeDegistir_data();
    void bakiyeDegistir();
    void bakiyeDegistirPenceresi_data();
    void bakiyeDegistirPenceresi();
    void bakiyeDegistirHayir();
    void fiyatDegistir();
    void fiyatDegistirReddedildi();
    void fiyatDegistirYalnizMudureAcik();
    void kolonGenislikleri_data();
    void kolonGenislikleri();
    void sekmede();
    void pencerede();
    void excelKaydet();
    void sunucusuzYukleme();

private:
    BakiyeOrtami &ortam();

    std::unique_ptr<BakiyeOrtami> m_ortam;
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestBakiyeSiparisler::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TestBakiyeSiparisler::init()
{
    // Each test gets a new set of seams. The seams record dialogs, errors, events and waits, and
    // answer questions with dialogAnswer.
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestBakiyeSiparisler::cleanup()
{
    // Workers are drained before the server and database go away, so no footer request is still
    // running against them.
    isciler();
    m_ortam.reset();
    m_seams.reset();
}

// A fresh server and database for each test that changes balances.
BakiyeOrtami &TestBakiyeSiparisler::ortam()
{
    // The environment is created only on first use, so tests that never call ortam() start no
    // server. cleanup resets it, so each test gets a fresh one.
    if (!m_ortam) {
        m_ortam = std::make_unique<BakiyeOrtami>();
        QString hata;
        // If the server cannot start, qFatal aborts the whole run instead of failing one test.
        if (!m_ortam->baslat(&hata))
            qFatal("test server: %s", qPrintable(hata));
    }
    return *m_ortam;
}

// ------------------------------------------------------------ kind rules

void TestBakiyeSiparisler::turKurallari_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("gomulu");
    QTest::addColumn<bool>("durum");
    QTest::addColumn<bool>("ilkFiyat");
    QTest::addColumn<bool>("eldeki");
    QTest::addColumn<bool>("siparisMiktarlari");

    // Each kind runs once in the tab and once modal. Row names are formed like "dealer, modal".
    for (bool gomulu : {true, false}) {
        const QString bicim = gomulu ? QStringLiteral("in the tab") : QStringLiteral("modal");
        auto ad = [&](const char *tur) {
            return (QLatin1String(tur) + QStringLiteral(", ") + bicim).toUtf8();
        };
        QTest::newRow(ad("dealer").constData()) << 0 << gomulu << true << false << false << false;
        // A representative also sees ELDEKI, and sees the order quantities only in the tab.
        QTest::newRow(ad("representative").constData()) << 1 << gomulu << true << false << true << gomulu;
        // The sales manager alone adds ILKFIYAT to the representative's columns.
        QTest::newRow(ad("sales manager").constData()) << 2 << gomulu << true << true << true << gomulu;
        // Kind 3 is the only kind without the DURUM column.
        QTest::newRow(ad("kind 3").constData()) << 3 << gomulu << false << false << false << false;
        QTest::newRow(ad("fleet").constData()) << 4 << gomulu << true << false << false << false;
    }
}

void TestBakiyeSiparisler::turKurallari()
{
    QFETCH(int, tip);
    QFETCH(bool, gomulu);
    QFETCH(bool, durum);
    QFETCH(bool, ilkFiyat);
    QFETCH(bool, eldeki);
    QFETCH(bool, siparisMiktarlari);

    // The window is built without a server or a load, so only its columns and buttons are checked.
    Pencere p(nullptr, tip, gomulu);
    grid::Grid *g = p.grid();
    auto kontrol = [&](const char *alan, bool beklenen) {
        const QString ad = QLatin1String(alan);
        // The column must exist even when it is hidden. The key columns STOKHAR_NO and IDNO are
        // checked this way and must be both hidden and not customizable.
        const int sutun = g->columnOf(ad);
        QVERIFY2(sutun >= 0, alan);
        QVERIFY2(g->isColumnVisible(ad) == beklenen, alan);
        // Offered in the column customisation exactly when shown.
        QVERIFY2(g->columns().at(sutun).customizable == beklenen, alan);
    };
    kontrol("DURUM", durum);
    kontrol("ILKFIYAT", ilkFiyat);
    kontrol("ELDEKI", eldeki);
    kontrol("ALINANSIPARIS", siparisMiktarlari);
    kontrol("VERILENSIPARIS", siparisMiktarlari);
    kontrol("STOKHAR_NO", false);
    kontrol("IDNO", false);
    QCOMPARE(g->columns().at(g->columnOf(QStringLiteral("ILKFIYAT"))).shownCaption(),
             QStringLiteral("İlk Fiyat"));
    QCOMPARE(g->columns().at(g->columnOf(QStringLiteral("ELDEKI"))).shownCaption(), QStringLiteral("Eldeki"));
    // "Durum" stands right after "Kalan Bakiye".
    QCOMPARE(g->columnOf(QStringLiteral("DURUM")), g->columnOf(QStringLiteral("KALAN")) + 1);

    // F1, the price change, is expected only for kind 2. The delete and change buttons are
    // expected for every kind.
    QCOMPARE(p.pencere->F1->isVisible(), tip == 2);
    QVERIFY(p.pencere->B1->isVisible());
    QVERIFY(p.pencere->B2->isVisible());
    QCOMPARE(p.pencere->F1->text(), QStringLiteral("Fiyat Değiştir"));
    // isVisibleTo checks the close button relative to the window itself, whether or not the window
    // is on screen. It is expected only in the modal form.
    QCOMPARE(p.pencere->Button1->isVisibleTo(p.pencere), !gomulu);
    QCOMPARE(p.pencere->windowTitle(), QStringLiteral("Bakiye Siparişler"));
}

// ------------------------------------------------------------- load, totals

void TestBakiyeSiparisler::yuklemeVeToplamlar()
{
    // Two open lines, a and b, are seeded. The later tests take line a as 2 ordered with a balance
    // of 2, and line b as 5 ordered, 1 delivered, with a balance of 2.
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    QVERIFY(s.a > 0 && s.b > 0);
    Pencere p(&ortam(), 0);
    QVERIFY(p.yukle());
    QVERIFY(p.grid()->isEnabled());
    QVERIFY(!p.pencere->yukleniyor());
    QCOMPARE(p.tablo().recordCount(), 2);
    // Line b's balance of 2 is shown with two decimals, and its VAT amount of 25 comes from the
    // line itself.
    QCOMPARE(p.yazi(s.b, QStringLiteral("KALAN")), QStringLiteral("2,00"));
    QCOMPARE(p.yazi(s.b, QStringLiteral("VERGITUTARI")), QStringLiteral("25,00"));

    // 200 + 250; 20 + 0; 450 − 20; VAT 36 + 25 as the lines carry it (a flat
    // 20 % would say 86,00); 430 + 61.
    const TSiparisOzeti *o = p.pencere->ozet;
    QCOMPARE(o->aratoplaml->text(), QStringLiteral("450,00"));
    QCOMPARE(o->indiriml->text(), QStringLiteral("20,00"));
    QCOMPARE(o->nettutarl->text(), QStringLiteral("430,00"));
    QCOMPARE(o->vergil->text(), QStringLiteral("61,00"));
    QCOMPARE(o->geneltoplaml->text(), QStringLiteral("491,00"));

    grid::GridModel *model = p.grid()->model();
    // The date column's footer counts rows: 2. MIKTAR sums to 2 + 5 = 7, and KALAN to 2 + 2 = 4.
    QCOMPARE(model->footerValue(p.grid()->columnOf(QStringLiteral("VERILISTARIHI"))).toInt(), 2);
    QCOMPARE(model->footerValue(p.grid()->columnOf(QStringLiteral("MIKTAR"))).toDouble(), 7.0);
    QCOMPARE(model->footerValue(p.grid()->columnOf(QStringLiteral("KALAN"))).toDouble(), 4.0);
    // No error reached the general handler during the load.
    QVERIFY(m_seams->errors().isEmpty());
}

void TestBakiyeSiparisler::siparisBilgileri()
{
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    // Distinct marks are written into the order header that each line belongs to, found through
    // SIPARISSATIR.IDNO. Line a then gets "… A" and line b gets "… B".
    auto siparisiYaz = [&](qint32 stokharNo, const QString &ek) {
        ortam().sql(
            QStringLiteral("UPDATE SIPARIS SET DURUM = 'Durum %1', VEREN = 'Veren %1',"
                           " VERENINNOTU = 'Bizden %1', ALANNOTU = 'Alan %1', SATICINOTU = 'Satıcı %1'"
                           " WHERE IDNO = (SELECT IDNO FROM SIPARISSATIR WHERE STOKHAR_NO = %2)")
                .arg(ek)
                .arg(stokharNo));
    };
    siparisiYaz(s.a, QStringLiteral("A"));
    siparisiYaz(s.b, QStringLiteral("B"));
    // The delivery kind's name is read back from the database rather than assumed. COALESCE turns
    // a missing kind into an empty string.
    const QString teslimA = ortam().sql(
        QStringLiteral("SELECT COALESCE(TC.ADI, '') FROM SIPARIS S LEFT JOIN TESLIMCINSI TC ON TC.TESLIMID ="
                       " S.TESLIMID WHERE S.IDNO = (SELECT IDNO FROM SIPARISSATIR WHERE STOKHAR_NO = %1)")
            .arg(s.a));

    Pencere p(&ortam(), 0);
    QSignalSpy dip(p.pencere, &Tbakiyesiparisler::dipYazildi);
    QVERIFY(p.yukle());
    p.odakla(s.a);
    // The footer arrives from a worker, so the label is polled until it changes or 20 s pass.
    QTRY_COMPARE_WITH_TIMEOUT(p.pencere->ozet->_sipdurun->text(), QStringLiteral("Durum A"), 20000);
    const TSiparisOzeti *o = p.pencere->ozet;
    QCOMPARE(o->_veren->text(), QStringLiteral("Veren A"));
    QCOMPARE(o->_teslimcinsi->text(), teslimA);
    QCOMPARE(o->_sizin->toPlainText(), QStringLiteral("Bizden A"));
    // No seller note here, unlike the order detail.
    QCOMPARE(o->_bizim->toPlainText(), QStringLiteral("Alan A"));

    // The focus moves on before the first footer can arrive: whatever order
    // the two answers come in, the labels end with the order now focused.
    p.odakla(s.b);
    p.odakla(s.a);
    p.odakla(s.b);
    isciler();
    QCOMPARE(o->_sipdurun->text(), QStringLiteral("Durum B"));
    QCOMPARE(o->_bizim->toPlainText(), QStringLiteral("Alan B"));
    // asagi() holds the footer data behind the labels, and it too must belong to the last focused
    // order.
    QCOMPARE(p.pencere->asagi().Durumu(), QStringLiteral("Durum B"));
    QVERIFY(m_seams->errors().isEmpty());
}

// ------------------------------------------------------------------ delete

void TestBakiyeSiparisler::bakiyeSil_data()
{
    QTest::addColumn<int>("cevap");
    QTest::addColumn<bool>("silinir");
    // The scripted answer is what the seams return when the window asks its question.
    QTest::newRow("Evet closes the balance") << int(mrYes) << true;
    QTest::newRow("Hayır sends nothing") << int(mrNo) << false;
}

void TestBakiyeSiparisler::bakiyeSil()
{
    QFETCH(int, cevap);
    QFETCH(bool, silinir);
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    Pencere p(&ortam(), 0);
    QVERIFY(p.yukle());
    p.odakla(s.a);
    // The answer is set before the click because the question is asked and answered within
    // B1Click.
    m_seams->dialogAnswer = cevap;
    QSignalSpy bitti(p.pencere, &Tbakiyesiparisler::yuklemeBitti);
    p.pencere->B1Click();

    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().text, SilSorusu);
    QCOMPARE(d.first().kind, int(mtSoru));
    QCOMPARE(d.first().buttonCaptions(), QStringList({QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    // The delete question defaults to Hayır, so a stray Enter closes nothing.
    QCOMPARE(d.first().focusButton, int(mbNo));

    if (silinir) {
        // Evet reloads the list. Line a then drops out because its balance is set to 0.
        QVERIFY(bitti.wait(20000));
        QCOMPARE(p.tablo().recordCount(), 1);
        QCOMPARE(p.satirOf(s.a), -1);
        QCOMPARE(
            ortam().sayi(QStringLiteral("SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(s.a)),
            0.0);
        // The line stays in its order.
        QCOMPARE(
            ortam().sayi(QStringLiteral("SELECT MIKTAR FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(s.a)),
            2.0);
        // No message follows.
        QCOMPARE(m_seams->dialogs().size(), 1);
    } else {
        // Hayır sends nothing and starts no reload.
        QCOMPARE(bitti.count(), 0);
        QVERIFY(!p.pencere->yukleniyor());
        QCOMPARE(p.tablo().recordCount(), 2);
        QCOMPARE(
            ortam().sayi(QStringLiteral("SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(s.a)),
            2.0);
    }
    QVERIFY(m_seams->errors().isEmpty());
}

// ------------------------------------------------------------------ change

void TestBakiyeSiparisler::bakiyeDegistir_data()
{
    QTest::addColumn<int>("yeni");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("kabul");
    // Line b: 5 ordered, 1 delivered, so at most 4 may stay open.
    QTest::newRow("more than ordered less delivered: refused") << 5 << false << false;
    QTest::newRow("less: taken") << 1 << false << true;
    QTest::newRow("more, up to the rest, with Enter: taken") << 4 << true << true;
}

void TestBakiyeSiparisler::bakiyeDegistir()
{
    QFETCH(int, yeni);
    QFETCH(bool, enter);
    QFETCH(bool, kabul);
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    // The stock's ordered count is recorded beforehand, so a refused change can be shown to have
    // left it alone.
    const QString alinanOnce = ortam().sql(
        QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = (SELECT STOKNO FROM SIPARISSATIR"
                       " WHERE STOKHAR_NO = %1)")
            .arg(s.b));
    Pencere p(&ortam(), 0);
    QVERIFY(p.yukle());
    p.odakla(s.b);
    // Each reload leaves a marker in the event log, so it can be ordered against the closing
    // message.
    QObject::connect(p.pencere, &Tbakiyesiparisler::yuklemeBitti, p.pencere,
                     [this] { m_seams->note(Yuklendi); });

    bool acildi = false;
    // The handler is arranged before B2Click because the dialog runs modally inside that call. The
    // handler types the new balance and confirms with Enter or Button1.
    ModaldaYap<Tbakiyedegistir>([&](Tbakiyedegistir *d) {
        acildi = true;
        d->adet->setFocus();
        // Selecting all makes the typed number replace the dialog's starting value of 1.
        d->adet->selectAll();
        QTest::keyClicks(d->adet, QString::number(yeni));
        if (enter)
            QTest::keyClick(d->adet, Qt::Key_Return);
        else
            d->Button1->click();
    });
    QSignalSpy bitti(p.pencere, &Tbakiyesiparisler::yuklemeBitti);
    p.pencere->B2Click();
    // The handler has run, which proves the balance dialog opened.
    QVERIFY(acildi);
    QVERIFY(bitti.wait(20000));

    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 2);
    QCOMPARE(d.at(0).text, DegistirSorusu);
    QCOMPARE(d.at(0).kind, int(mtSoru));
    // Unlike the delete question, this question defaults to Evet.
    QCOMPARE(d.at(0).focusButton, int(mbYes));
    QCOMPARE(d.at(1).text, kabul ? QStringLiteral("Bakiye Değiştirildi !") : BakiyeRed);
    QCOMPARE(d.at(1).kind, kabul ? int(mtBilgi) : int(mtUyari));
    QCOMPARE(d.at(1).buttonCaptions(), QStringList({QStringLiteral("Tamam")}));
    // The reload comes first, the message after it, whatever the answer.
    const QStringList olaylar = m_seams->events();
    QVERIFY2(olaylar.indexOf(Yuklendi) >= 0 &&
                 olaylar.indexOf(Yuklendi) < olaylar.indexOf(QStringLiteral("dialog:") + d.at(1).text),
             qPrintable(olaylar.join(QLatin1Char(';'))));

    // A refusal leaves line b's balance at its seeded 2.
    const double kalan = kabul ? yeni : 2.0;
    QCOMPARE(ortam().sayi(QStringLiteral("SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(s.b)),
             kalan);
    // QString::arg(double) writes 1, 4 or 2 with no decimals, and ",00" completes the grid's form,
    // for example "4,00".
    QCOMPARE(p.yazi(s.b, QStringLiteral("KALAN")), QStringLiteral("%1,00").arg(kalan));
    // The user goes on from the line they changed, not from the top.
    QCOMPARE(p.grid()->focusedTableRow(), p.satirOf(s.b));
    if (!kabul) {
        QCOMPARE(
            ortam().sql(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = (SELECT STOKNO FROM"
                                       " SIPARISSATIR WHERE STOKHAR_NO = %1)")
                            .arg(s.b)),
            alinanOnce);
    }
    QVERIFY(m_seams->errors().isEmpty());
}

void TestBakiyeSiparisler::bakiyeDegistirPenceresi_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("elimizde");
    QTest::newRow("dealer: no stock at hand") << 0 << false;
    QTest::newRow("representative") << 1 << true;
    QTest::newRow("kind 3") << 3 << true;
}

void TestBakiyeSiparisler::bakiyeDegistirPenceresi()
{
    QFETCH(int, tip);
    QFETCH(bool, elimizde);
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    // A fractional stock amount checks that the dialog writes it as "12,5".
    ortam().sql(QStringLiteral("UPDATE STOK SET KALAN = 12.5 WHERE STOKNO = (SELECT STOKNO FROM SIPARISSATIR"
                               " WHERE STOKHAR_NO = %1)")
                    .arg(s.b));
    // satirda reads one SQL expression from line b's joined row, giving the texts the dialog
    // should show.
    const QString barkod = ortam().satirda(s.b, QStringLiteral("SS.BARKOD"));
    const QString adi = ortam().satirda(s.b, QStringLiteral("ST.ADI"));
    const QString finishkod = ortam().satirda(s.b, QStringLiteral("ST.FINISHKOD"));
    const QString marka = ortam().satirda(s.b, QStringLiteral("ST.MARKA"));
    const QString model = ortam().satirda(s.b, QStringLiteral("ST.MODEL"));
    QVERIFY(!barkod.isEmpty() && !adi.isEmpty());

    Pencere p(&ortam(), tip);
    QVERIFY(p.girisli);
    QVERIFY(p.yukle());
    p.odakla(s.b);
    QStringList gorulen;
    // gorunur starts opposite to the expectation, so the comparison fails if the handler never
    // runs.
    bool gorunur = !elimizde;
    QSize boyut;
    int adet = 0, enAz = 0, enCok = 0;
    ModaldaYap<Tbakiyedegistir>([&](Tbakiyedegistir *d) {
        gorulen = {d->barkod->text(),       d->adi->text(),      d->finishkod->text(),
                   d->marka->text(),        d->model->text(),    d->alinansiparis->text(),
                   d->teslimedilen->text(), d->elimizde->text(), d->eskibakiye->text(),
                   d->windowTitle()};
        gorunur = d->elimizde->isVisible();
        boyut = d->size();
        adet = d->adet->value();
        enAz = d->adet->minimum();
        enCok = d->adet->maximum();
        // Button2, "Vazgeç", cancels the dialog.
        d->Button2->click();
    });
    QSignalSpy bitti(p.pencere, &Tbakiyesiparisler::yuklemeBitti);
    p.pencere->B2Click();

    // The dialog is expected to show 5 ordered, 1 delivered, 12,5 at hand and the old balance of
    // 2.
    QCOMPARE(gorulen,
             QStringList({barkod, adi, finishkod, marka, model, QStringLiteral("5"), QStringLiteral("1"),
                          QStringLiteral("12,5"), QStringLiteral("2"), QStringLiteral("Bakiye Değiştir")}));
    QCOMPARE(gorunur, elimizde);
    QCOMPARE(boyut, QSize(545, 320));
    QCOMPARE(adet, 1);
    QCOMPARE(enAz, 1);
    QCOMPARE(enCok, 1000);
    // "Vazgeç": nothing sent, nothing said, nothing reloaded.
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(bitti.count(), 0);
    QCOMPARE(ortam().sayi(QStringLiteral("SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(s.b)),
             2.0);
}

void TestBakiyeSiparisler::bakiyeDegistirHayir()
{
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    Pencere p(&ortam(), 0);
    QVERIFY(p.yukle());
    p.odakla(s.b);
    // The change question is answered with Hayır.
    m_seams->dialogAnswer = mrNo;
    // Should the dialog open all the same, it is noted and closed.
    QTimer bekci;
    bool acildi = false;
    bekci.setInterval(20);
    QObject::connect(&bekci, &QTimer::timeout, &bekci, [&] {
        if (auto *d = qobject_cast<Tbakiyedegistir *>(QApplication::activeModalWidget())) {
            acildi = true;
            d->reject();
        }
    });
    bekci.start();
    p.pencere->B2Click();
    // After Hayır the balance dialog must never open.
    QVERIFY(!acildi);
    QCOMPARE(m_seams->dialogs().size(), 1);
    QVERIFY(!p.pencere->yukleniyor());

    // Nothing focused: nothing asked.
    p.grid()->view()->setCurrentIndex(QModelIndex());
    p.pencere->B2Click();
    p.pencere->B1Click();
    p.pencere->F1Click();
    QCOMPARE(m_seams->dialogs().size(), 1);
    QVERIFY(!acildi);
}

// ------------------------------------------------------------------- price

void TestBakiyeSiparisler::fiyatDegistir()
{
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    // A stored second rate of 5 % on line b is what the price dialog must chain after the typed
    // discount.
    ortam().sql(QStringLiteral("UPDATE SIPARISSATIR SET INDIRIMORANI2 = 5 WHERE STOKHAR_NO = %1").arg(s.b));
    // Only kind 2 is offered F1, so the sales manager is the login used here.
    Pencere p(&ortam(), 2);
    QVERIFY(p.girisli);
    QVERIFY(p.yukle());
    p.odakla(s.b);
    QObject::connect(p.pencere, &Tbakiyesiparisler::yuklemeBitti, p.pencere,
                     [this] { m_seams->note(Yuklendi); });

    QStringList once;
    QString net, kdvli;
    ModaldaYap<Tfiyatdegistir>([&](Tfiyatdegistir *d) {
        // Before typing, the boxes show line b's current price of 50,00 TL with no discount, and
        // both labels show their caption.
        once = {d->_fiyat->text(), d->_iskonto->text(), d->LBLNET->text(), d->LABELKDV->text()};
        d->_fiyat->setFocus();
        d->_fiyat->selectAll();
        QTest::keyClicks(d->_fiyat, QStringLiteral("1000"));
        d->_iskonto->setFocus();
        d->_iskonto->selectAll();
        QTest::keyClicks(d->_iskonto, QStringLiteral("10"));
        net = d->LBLNET->text();
        kdvli = d->LABELKDV->text();
        d->Button1->click();
    });
    QSignalSpy bitti(p.pencere, &Tbakiyesiparisler::yuklemeBitti);
    p.pencere->F1Click();
    QVERIFY(bitti.wait(20000));

    QCOMPARE(once, QStringList({QStringLiteral("50,00 TL"), QStringLiteral("0,00 TL"),
                                QStringLiteral("Net Fiyat:"), QStringLiteral("Net Fiyat:")}));
    // 1.000,00 less 10 % less the stored 5 %: 855,00; the line's own VAT of
    // 10 % makes it 940,50.
    QCOMPARE(net, QStringLiteral("855,00"));
    QCOMPARE(kdvli, QStringLiteral("940,50"));

    // No question before a price change; the message after the reload.
    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().text, QStringLiteral("Fiyat Değiştirildi !"));
    QCOMPARE(d.first().caption, QStringLiteral("Bilgi"));
    QCOMPARE(d.first().kind, int(mtBilgi));
    const QStringList olaylar = m_seams->events();
    QVERIFY(olaylar.indexOf(Yuklendi) >= 0 &&
            olaylar.indexOf(Yuklendi) < olaylar.indexOf(QStringLiteral("dialog:Fiyat Değiştirildi !")));

    // What the dialog said is what the server stored, for 5 pieces:
    // TUTAR 5.000,00, net 4.275,00, İndirim 725,00, VAT 427,50.
    QCOMPARE(p.yazi(s.b, QStringLiteral("NETBIRIMFIYAT")), QStringLiteral("855,00"));
    // BIRIMFIYAT is the typed gross price, and NETBIRIMFIYAT is after both discounts.
    QCOMPARE(p.yazi(s.b, QStringLiteral("BIRIMFIYAT")), QStringLiteral("1.000,00"));
    QCOMPARE(p.yazi(s.b, QStringLiteral("TUTAR")), QStringLiteral("5.000,00"));
    QCOMPARE(p.yazi(s.b, QStringLiteral("NETTUTAR")), QStringLiteral("4.275,00"));
    QCOMPARE(p.yazi(s.b, QStringLiteral("VERGITUTARI")), QStringLiteral("427,50"));
    // The two stored rates come back through SQL concatenation as "10.0|5.0".
    QCOMPARE(ortam().satirda(s.b, QStringLiteral("SS.INDIRIMORANI1 || '|' || SS.INDIRIMORANI2")),
             QStringLiteral("10.0|5.0"));
    // Totals with line a (200, 20, VAT 36): 5.200; 745; 4.455; 463,50; 4.918,50.
    const TSiparisOzeti *o = p.pencere->ozet;
    QCOMPARE(o->aratoplaml->text(), QStringLiteral("5.200,00"));
    QCOMPARE(o->indiriml->text(), QStringLiteral("745,00"));
    QCOMPARE(o->nettutarl->text(), QStringLiteral("4.455,00"));
    QCOMPARE(o->vergil->text(), QStringLiteral("463,50"));
    QCOMPARE(o->geneltoplaml->text(), QStringLiteral("4.918,50"));
    QVERIFY(m_seams->errors().isEmpty());
}

void TestBakiyeSiparisler::fiyatDegistirReddedildi()
{
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    Pencere p(&ortam(), 2);
    QVERIFY(p.girisli);
    QVERIFY(p.yukle());
    p.odakla(s.b);
    // Meanwhile the line went to another account: the server finds no such
    // line of this one and changes nothing.
    ortam().sql(QStringLiteral("UPDATE SIPARISSATIR SET CARINO = 2 WHERE STOKHAR_NO = %1").arg(s.b));

    ModaldaYap<Tfiyatdegistir>([](Tfiyatdegistir *d) {
        d->_fiyat->setFocus();
        d->_fiyat->selectAll();
        QTest::keyClicks(d->_fiyat, QStringLiteral("70"));
        d->Button1->click();
    });
    QSignalSpy bitti(p.pencere, &Tbakiyesiparisler::yuklemeBitti);
    p.pencere->F1Click();
    // The reload still runs after the server refuses.
    QVERIFY(bitti.wait(20000));

    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().text, FiyatRed);
    QCOMPARE(d.first().kind, int(mtUyari));
    // The reload ran all the same: the line is no longer this account's.
    QCOMPARE(p.tablo().recordCount(), 1);
    // The refused change left the price at its seeded 50.
    QCOMPARE(
        ortam().sayi(QStringLiteral("SELECT BIRIMFIYAT FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(s.b)),
        50.0);
}

void TestBakiyeSiparisler::fiyatDegistirYalnizMudureAcik()
{
    // A dealer's record claiming the sales manager's kind changes nothing:
    // the kind is the session's, not the record's.
    const BakiyeOrtami::Satirlar s = ortam().ikiSatirHazirla();
    // The copied session record is given kind 2 while the logged-in session stays a dealer's.
    auto sahte = ortam().kopya();
    sahte->setMusteriTipi(2);
    // The server method is called straight on a new connection, bypassing the window's own kind
    // rules.
    auto c = ortam().sunucu.openConnection(QStringLiteral("DEMO"));
    TServerMethods1Client istemci(c.get());
    const qint32 cevap = istemci.BakiyeFiyatDegistir(
        std::move(sahte), 0, 0, s.b, 5, 2, ortam().satirda(s.b, QStringLiteral("SS.BARKOD")), 70, 0);
    // The server answers 0, and the price stays at 50.
    QCOMPARE(cevap, 0);
    QCOMPARE(
        ortam().sayi(QStringLiteral("SELECT BIRIMFIYAT FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(s.b)),
        50.0);
}

// ------------------------------------------------------------------ widths

void TestBakiyeSiparisler::kolonGenislikleri_data()
{
    QTest::addColumn<int>("ekran");
    QTest::addColumn<bool>("agirlikli");
    // The threshold is exactly 1152: only wider screens use the weights.
    QTest::newRow("wider than 1152: by weight") << 1153 << true;
    QTest::newRow("1152: best fit") << 1152 << false;
}

void TestBakiyeSiparisler::kolonGenislikleri()
{
    QFETCH(int, ekran);
    QFETCH(bool, agirlikli);
    ortam().ikiSatirHazirla();
    Pencere p(&ortam(), 0);
    // Wide enough for every value: the weighted rule as it stands.
    p.sayfa.resize(2600, 800);
    p.sayfa.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.sayfa));
    QVERIFY(p.yukle());
    grid::Grid *g = p.grid();
    // The screen width is passed in directly, so both branches run on the same machine.
    p.pencere->KolonGenislikAyarla(ekran);

    QList<int> agirliklar;
    QList<bool> gorunur;
    for (const grid::ColumnDef &k : g->columns()) {
        agirliklar.append(k.weight);
        gorunur.append(g->isColumnVisible(k.field));
    }
    // The expected weighted widths are computed from the same weights and the same visibility the
    // grid uses.
    const QList<int> beklenen = grid::weightedWidths(g->width(), agirliklar, gorunur);
    const int barkod = g->columnOf(QStringLiteral("BARKOD"));
    const int stokadi = g->columnOf(QStringLiteral("STOKADI"));
    if (agirlikli) {
        QCOMPARE(g->columnWidth(QStringLiteral("BARKOD")), beklenen.at(barkod));
        QCOMPARE(g->columnWidth(QStringLiteral("STOKADI")), beklenen.at(stokadi));
        QCOMPARE(g->columnWidth(QStringLiteral("DURUM")), beklenen.at(g->columnOf(QStringLiteral("DURUM"))));
    } else {
        // Best fit is only required to differ from the weighted result in at least one of the two
        // columns.
        QVERIFY(g->columnWidth(QStringLiteral("BARKOD")) != beklenen.at(barkod) ||
                g->columnWidth(QStringLiteral("STOKADI")) != beklenen.at(stokadi));
    }
}

// --------------------------------------------------------------- the forms

void TestBakiyeSiparisler::sekmede()
{
    ortam().ikiSatirHazirla();
    // The tab is opened for representative AHMET, and baglam is given kind 1 to match.
    QVERIFY(ortam().temsilciOlarak(QStringLiteral("AHMET")));
    SayfaBaglami baglam;
    baglam.bagc = &ortam().bagc;
    baglam.sbilgi = &ortam().sbilgi;
    baglam.MusteriTipi = 1;
    QTabWidget sekmeler;
    sekmeler.addTab(new QWidget, QStringLiteral("Stok Listesi"));
    auto *sekme = new QWidget;
    sekmeler.addTab(sekme, QStringLiteral("Bakiyeler"));
    sekmeler.setCurrentIndex(1);
    sekmeler.resize(1300, 760);
    sekmeler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sekmeler));

    // BakiyelerGom embeds the window into the page and starts the load at once. Until
    // yuklemeBitti, the window reports loading and its grid is disabled.
    Tbakiyesiparisler *p = BakiyelerGom(baglam, sekme);
    QSignalSpy bitti(p, &Tbakiyesiparisler::yuklemeBitti);
    QVERIFY(p->yukleniyor());
    QVERIFY(!p->cxGridDBTableView1()->isEnabled());
    QVERIFY(bitti.wait(20000));
    QCOMPARE(p->bakiyesepet.recordCount(), 2);
    QVERIFY(!p->isWindow());
    QVERIFY(p->isVisible());
    QVERIFY(!p->Button1->isVisible());
    QVERIFY(p->Button2->isVisible());
    // The window fills the tab page. The value is polled because the layout takes effect later.
    QTRY_COMPARE(p->geometry(), sekme->rect());
    // As in turKurallari, a representative in the tab sees the order quantities.
    QVERIFY(p->cxGridDBTableView1()->isColumnVisible(QStringLiteral("ALINANSIPARIS")));

    // Escape belongs to the main window, not to a page inside it.
    QTest::keyClick(p->cxGridDBTableView1()->view(), Qt::Key_Escape);
    QVERIFY(p->isVisible());
    delete p;
}

void TestBakiyeSiparisler::pencerede()
{
    ortam().ikiSatirHazirla();
    SayfaBaglami baglam;
    baglam.bagc = &ortam().bagc;
    baglam.sbilgi = &ortam().sbilgi;
    QWidget ana;
    ana.resize(1000, 700);
    ana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ana));

    // The QPointer becomes null once the window is deleted, which shows that BakiyeleriGoster
    // deletes the window after it closes.
    QPointer<Tbakiyesiparisler> acilan;
    QRect yer;
    QRect ekran;
    int satirlar = -1;
    bool kapatGorunur = false;
    // The handler waits for the load when one is still running, records the row count, and then
    // closes the window with Button1.
    ModaldaYap<Tbakiyesiparisler>([&](Tbakiyesiparisler *p) {
        acilan = p;
        yer = QRect(p->pos(), p->size());
        ekran = p->screen()->geometry();
        kapatGorunur = p->Button1->isVisible();
        auto kapat = [&, p] {
            satirlar = int(p->bakiyesepet.recordCount());
            p->Button1->click();
        };
        if (p->yukleniyor())
            QObject::connect(p, &Tbakiyesiparisler::yuklemeBitti, p, kapat);
        else
            kapat();
    });
    // BakiyeleriGoster runs the window modally and returns only after the handler has closed it.
    BakiyeleriGoster(baglam, &ana);

    QVERIFY(acilan.isNull());
    QCOMPARE(satirlar, 2);
    QVERIFY(kapatGorunur);
    // On its screen the window sits 50 px from the left, with 100 px taken from its width and 150
    // px from its height.
    QCOMPARE(yer.left(), ekran.left() + 50);
    QCOMPARE(yer.width(), ekran.width() - 100);
    QCOMPARE(yer.height(), ekran.height() - 150);
}

void TestBakiyeSiparisler::excelKaydet()
{
    ortam().ikiSatirHazirla();
    Pencere p(&ortam(), 0);
    QVERIFY(p.yukle());
    QTemporaryDir dizin;
    // The scripted save path has no extension, and the file is expected with ".xlsx" added.
    m_seams->saveAs = dizin.filePath(QStringLiteral("bakiyeler"));
    QTest::mouseClick(p.pencere->Button2, Qt::LeftButton);
    QVERIFY(QFileInfo(dizin.filePath(QStringLiteral("bakiyeler.xlsx"))).size() > 0);
}

void TestBakiyeSiparisler::sunucusuzYukleme()
{
    // This environment is never started. Its port is one where no server listens.
    BakiyeOrtami kapali;
    kapali.sbilgi.setCARINO(1);
    kapali.bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    kapali.bagc.setParam(QStringLiteral("Port"), QString::number(KapaliPort()));
    Pencere p(&kapali, 0);
    QSignalSpy bitti(p.pencere, &Tbakiyesiparisler::yuklemeBitti);
    bool sonraCalisti = false;
    // This continuation must not run after a failed load.
    p.pencere->BakiyeAlalim([&] { sonraCalisti = true; });
    QVERIFY(bitti.wait(20000));
    isciler();

    // The error is told once, by the general handler; what was to follow
    // the load does not run, and the window stays usable.
    QCOMPARE(m_seams->errors().size(), 1);
    QVERIFY(!m_seams->errors().first().isEmpty());
    // No waits were recorded through the seams, so the load does not pause between attempts.
    QVERIFY(m_seams->sleeps().isEmpty());
    QVERIFY(!sonraCalisti);
    QVERIFY(p.grid()->isEnabled());
    QVERIFY(!p.pencere->yukleniyor());
    // The table stays inactive, so no stale or partial rows are shown.
    QVERIFY(!p.tablo().active());
    // With nothing loaded, the delete action asks nothing.
    p.pencere->B1Click();
    QVERIFY(m_seams->dialogs().isEmpty());
}

QTEST_MAIN(TestBakiyeSiparisler)
#include "tst_bakiyesiparisler.moc"
