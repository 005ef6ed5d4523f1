// The collection window against a real server: its make-up and columns, a
// collection with and without a card payment, and the card-payment receipt
// into the documents folder with the stream rule.
#include "account/ayrintitahsilat.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "service/belgekaydet.h"
#include "service/servermethods.h"

#include "hesaptesti.h"
#include "pencereyakalayici.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace zelvora;

namespace {

const QString KlasorYok = QStringLiteral("Belgeler klasörü bulunamadı; belge kaydedilemedi.");

// What the window showed while it was up, read before it closes.
struct Gorulen
{
    bool acildi = false;
    QWidget *sahip = nullptr;
    int satir = 0;
    QString evrakNo, tutar;
    bool pdfAl = false;
    qint32 sirano = 0;
    const Connection *con = nullptr;
};

// Watches for the collection window: notes what it shows, presses "PDF Al"
// when asked to and it is there, and closes it.
struct PencereGozcusu
{
    explicit PencereGozcusu(bool pdfAlBas = false) : m_pdfAlBas(pdfAlBas) {}

    Gorulen gorulen;

private:
    bool m_pdfAlBas;
    PencereYakalayici<Tayrinti_tahsilat> m_yakalayici{
        [this](Tayrinti_tahsilat *w) {
            Gorulen &g = gorulen;
            g.acildi = true;
            g.sahip = w->parentWidget();
            const grid::Grid *grid = w->cxGridDBTableView1();
            const QAbstractItemModel *m = grid->model();
            g.satir = m->rowCount();
            if (g.satir > 0) {
                g.evrakNo = m->index(0, grid->columnOf(QStringLiteral("EvrakNo"))).data().toString();
                g.tutar = m->index(0, grid->columnOf(QStringLiteral("Tutar"))).data().toString();
            }
            g.pdfAl = !w->belgeyaz->isHidden();
            g.sirano = w->sirano;
            g.con = w->con;
        },
        [bas = m_pdfAlBas](Tayrinti_tahsilat *w) {
            if (bas && w->belgeyaz->isVisible())
                w->belgeyaz->click();
            w->Button1Click();
        }};
};

// What was handed to the desktop, in order.
QStringList acilanlar(const ScriptedSeams &seams)
{
    QStringList acilan;
    for (const QString &olay : seams.events()) {
        if (olay.startsWith(QLatin1String("open:")))
            acilan << olay.mid(5);
    }
    return acilan;
}

QByteArray oku(const QString &yol)
{
    QFile dosya(yol);
    return dosya.open(QIODevice::ReadOnly) ? dosya.readAll() : QByteArray();
}

bool yaz(const QString &yol, const QByteArray &veri)
{
    QFile dosya(yol);
    return dosya.open(QIODevice::WriteOnly) && dosya.write(veri) == veri.size();
}

} // namespace

class TestAyrintiTahsilat : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { hesabiAc(); }
    void init();
    void cleanup();

    void pencere();
    void kolonlar_data();
    void kolonlar();
    void tahsilat_data();
    void tahsilat();
    void baglantiYoksaBosAcilir();
    void makbuzIner();
    void makbuzAlinamazsaDosyaKalmaz();
    void belgelerKlasoruYok();
    void baglantiAcilamazsa();
    void akis_data();
    void akis();

private:
    // The demo dealer's first collection with a card payment, and its
    // payment's number; 0 when the store has none.
    qint32 kartliTahsilat(qint32 *sirano = nullptr) const;
    QString makbuzYolu(qint32 sirano) const;

    std::unique_ptr<QTemporaryDir> m_ev;
    QByteArray m_eskiEv;
};

void TestAyrintiTahsilat::init()
{
    testBasi();
    m_ev = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ev->isValid());
    m_eskiEv = qgetenv("HOME");
    // The documents folder is the XDG one under the home folder.
    qputenv("HOME", m_ev->path().toUtf8());
    QVERIFY(QDir(m_ev->path()).mkpath(QStringLiteral("Documents")));
}

void TestAyrintiTahsilat::cleanup()
{
    qputenv("HOME", m_eskiEv);
    testSonu();
    m_ev.reset();
}

qint32 TestAyrintiTahsilat::kartliTahsilat(qint32 *sirano) const
{
    const QStringList k =
        m_ortam
            .sql(QStringLiteral("SELECT t.IDNO, p.SIRANO FROM TAHSILAT t JOIN SANALPOS p ON "
                                "p.TAHSILATIDNO = t.IDNO WHERE t.CARINO = 1 ORDER BY t.IDNO, "
                                "p.SIRANO LIMIT 1"))
            .split(QLatin1Char('|'));
    if (k.size() != 2)
        return 0;
    if (sirano)
        *sirano = k.at(1).toInt();
    return k.at(0).toInt();
}

QString TestAyrintiTahsilat::makbuzYolu(qint32 sirano) const
{
    return m_ev->filePath(QStringLiteral("Documents/sanalposodeme%1.pdf").arg(sirano));
}

void TestAyrintiTahsilat::pencere()
{
    Tayrinti_tahsilat w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Evrak Ayrıntı"));
    QCOMPARE(w.size(), QSize(1064, 529));
    grid::Grid *g = w.cxGridDBTableView1();
    QCOMPARE(g->table(), &w.TAH);
    QCOMPARE(g->rowHeight(), 40);
    QCOMPARE(w.belgeyaz->text(), QStringLiteral("PDF Al"));
    QCOMPARE(w.Button1->text(), QStringLiteral("Kapat"));
    QCOMPARE(w.Button2->text(), QStringLiteral("Excel Kaydet"));
    QVERIFY(w.belgeyaz->isHidden());
    QCOMPARE(w.sirano, 0);

    // One strip under the grid: "PDF Al" on the left, the other two on the right.
    w.belgeyaz->show();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int gridAlti = g->geometry().bottom();
    for (const QPushButton *b : {w.belgeyaz, w.Button1, w.Button2})
        QVERIFY(b->geometry().top() > gridAlti);
    QVERIFY(w.belgeyaz->geometry().right() < w.width() / 2);
    QVERIFY(w.Button1->geometry().left() > w.width() / 2);
    QVERIFY(w.Button2->geometry().left() > w.Button1->geometry().right());
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TestAyrintiTahsilat::kolonlar_data()
{
    QTest::addColumn<QString>("alan");
    QTest::addColumn<bool>("gorunur");
    QTest::addColumn<bool>("sunulur"); // offered in the column chooser

    auto satir = [](const char *alan, bool gorunur, bool sunulur) {
        QTest::newRow(alan) << QString::fromUtf8(alan) << gorunur << sunulur;
    };
    satir("Tarih", true, true);
    satir("Türü", true, true);
    satir("Cins", true, true);
    satir("Vade", true, true);
    satir("Tutar", true, true);
    satir("Açıklama", true, true);
    satir("EvrakNo", false, true);
    satir("Ref", false, true);
    satir("Saat", false, true);
    satir("Kur", false, false);
    satir("KurTL", false, false);
    satir("Döviz Tutar", false, false);
}

void TestAyrintiTahsilat::kolonlar()
{
    QFETCH(QString, alan);
    QFETCH(bool, gorunur);
    QFETCH(bool, sunulur);
    Tayrinti_tahsilat w;
    grid::Grid *g = w.cxGridDBTableView1();
    const int sutun = g->columnOf(alan);
    QVERIFY(sutun >= 0);
    // The server's column names are the headers.
    const grid::ColumnDef &k = g->columns().at(sutun);
    QCOMPARE(k.shownCaption(), alan);
    QCOMPARE(g->isColumnVisible(alan), gorunur);
    QCOMPARE(k.customizable, sunulur);
    const QStringList sira =
        QStringLiteral("Tarih|Türü|Cins|Vade|Tutar|Açıklama|EvrakNo|Ref|Saat|Kur|KurTL|Döviz Tutar")
            .split(QLatin1Char('|'));
    QCOMPARE(sutun, sira.indexOf(alan));
}

void TestAyrintiTahsilat::tahsilat_data()
{
    QTest::addColumn<bool>("kartli");
    QTest::newRow("card payment") << true;
    QTest::newRow("cash") << false;
}

void TestAyrintiTahsilat::tahsilat()
{
    QFETCH(bool, kartli);
    qint32 sirano = 0;
    qint32 idno = 0;
    if (kartli) {
        idno = kartliTahsilat(&sirano);
    } else {
        idno = qint32(m_ortam.sunucu.tamsayi(
            QStringLiteral("SELECT MIN(IDNO) FROM TAHSILAT t WHERE CARINO = 1 AND NOT EXISTS "
                           "(SELECT 1 FROM SANALPOS p WHERE p.TAHSILATIDNO = t.IDNO)")));
    }
    QVERIFY(idno > 0);
    QVERIFY(kartli == (sirano > 0));
    const QStringList satir =
        m_ortam.sql(QStringLiteral("SELECT EVRAKNO, TUTAR FROM TAHSILAT WHERE IDNO = %1").arg(idno))
            .split(QLatin1Char('|'));
    QCOMPARE(satir.size(), 2);

    QWidget sahip;
    PencereGozcusu gozcu;
    QVERIFY(TahsilatGoster(m_baglam, idno, &sahip));
    const Gorulen &g = gozcu.gorulen;
    QVERIFY(g.acildi);
    QCOMPARE(g.sahip, &sahip);
    QCOMPARE(g.satir, 1);
    QCOMPARE(g.evrakNo, satir.at(0));
    QCOMPARE(g.tutar, QLocale().toString(satir.at(1).toDouble(), 'f', 2));
    QCOMPARE(g.pdfAl, kartli);
    QCOMPARE(g.sirano, sirano);
    QCOMPARE(g.con, &m_ortam.bagc);
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
    QVERIFY(acilanlar(*m_seams).isEmpty());
}

void TestAyrintiTahsilat::baglantiYoksaBosAcilir()
{
    const qint32 idno = kartliTahsilat();
    QVERIFY(idno > 0);
    m_ortam.sunucu.stop();
    PencereGozcusu gozcu;
    QVERIFY(TahsilatGoster(m_baglam, idno, nullptr));
    const Gorulen &g = gozcu.gorulen;
    QVERIFY(g.acildi);
    QCOMPARE(g.satir, 0);
    QVERIFY(!g.pdfAl);
    QCOMPARE(g.sirano, 0);
    QCOMPARE(m_seams->messages().size(), 11);
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().first().text, BaglantiYok);
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiTahsilat::makbuzIner()
{
    qint32 sirano = 0;
    const qint32 idno = kartliTahsilat(&sirano);
    QVERIFY(idno > 0 && sirano > 0);
    // What the server sends for this payment, taken straight off the wire.
    QByteArray pdf;
    {
        auto c = m_ortam.sunucu.openConnection();
        TServerMethods1Client istemci(c.get());
        qint64 boy = 0;
        QIODevice *akis = istemci.SAnalPosPdfVer(sirano, boy);
        pdf = akis->readAll();
        QCOMPARE(qint64(pdf.size()), boy);
    }
    QVERIFY(pdf.startsWith("%PDF-"));
    // Last time's receipt is replaced.
    const QString yol = makbuzYolu(sirano);
    QVERIFY(yaz(yol, QByteArray("eski makbuz")));

    // "PDF Al" in the window that the collection opens.
    PencereGozcusu gozcu(true);
    QVERIFY(TahsilatGoster(m_baglam, idno, nullptr));
    QVERIFY(gozcu.gorulen.pdfAl);
    QCOMPARE(oku(yol), pdf);
    QCOMPARE(acilanlar(*m_seams), QStringList{QUrl::fromLocalFile(yol).toString()});
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiTahsilat::makbuzAlinamazsaDosyaKalmaz()
{
    // A payment number the store does not have: the server sends nothing.
    const qint64 sirano = m_ortam.sunucu.tamsayi(QStringLiteral("SELECT MAX(SIRANO) + 100 FROM SANALPOS"));
    QVERIFY(sirano > 100);
    const QString yol = makbuzYolu(qint32(sirano));
    QVERIFY(yaz(yol, QByteArray("eski makbuz")));
    Tayrinti_tahsilat w;
    w.con = &m_ortam.bagc;
    w.sirano = qint32(sirano);
    w.belgeyazClick();
    QVERIFY(!QFile::exists(yol));
    QVERIFY(acilanlar(*m_seams).isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiTahsilat::belgelerKlasoruYok()
{
    qint32 sirano = 0;
    QVERIFY(kartliTahsilat(&sirano) > 0);
    QVERIFY(QDir(m_ev->path()).rmdir(QStringLiteral("Documents")));
    // A home under a plain file: no documents folder can be made there.
    QFile engel(m_ev->filePath(QStringLiteral("dosya")));
    QVERIFY(engel.open(QIODevice::WriteOnly));
    engel.close();
    qputenv("HOME", m_ev->filePath(QStringLiteral("dosya/ev")).toUtf8());
    QVERIFY(!SanalPosMakbuzuAl(m_ortam.bagc, sirano));
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().first().text, KlasorYok);
    // Never a file at the root of the file system, nor anywhere else.
    QVERIFY(!QFile::exists(QStringLiteral("/sanalposodeme%1.pdf").arg(sirano)));
    QCOMPARE(QDir(m_ev->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("dosya")});
    QVERIFY(acilanlar(*m_seams).isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
}

void TestAyrintiTahsilat::baglantiAcilamazsa()
{
    qint32 sirano = 0;
    QVERIFY(kartliTahsilat(&sirano) > 0);
    const QString yol = makbuzYolu(sirano);
    QVERIFY(yaz(yol, QByteArray("eski makbuz")));
    m_ortam.sunucu.stop();
    QVERIFY(!SanalPosMakbuzuAl(m_ortam.bagc, sirano));
    // One try, its error in the general error box; the old receipt is gone.
    QCOMPARE(m_seams->errors().size(), 1);
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(!QFile::exists(yol));
    QVERIFY(acilanlar(*m_seams).isEmpty());
}

// The server always announces the length of what it sends, so a receipt
// that arrives short cannot be had from it; the rule is checked here on
// streams of our own making.
void TestAyrintiTahsilat::akis_data()
{
    QTest::addColumn<int>("gelen");     // bytes in the stream
    QTest::addColumn<qint64>("duyuru"); // the announced size
    QTest::addColumn<bool>("yazilir");

    QTest::newRow("exactly 1024 bytes") << 1024 << qint64(1024) << true;
    QTest::newRow("two chunks and a bit") << 2100 << qint64(2100) << true;
    QTest::newRow("shorter than announced") << 1000 << qint64(1024) << false;
    QTest::newRow("a chunk short") << 1024 << qint64(2048) << false;
    QTest::newRow("longer than announced") << 1500 << qint64(1024) << false;
    QTest::newRow("announced empty") << 100 << qint64(0) << false;
}

void TestAyrintiTahsilat::akis()
{
    QFETCH(int, gelen);
    QFETCH(qint64, duyuru);
    QFETCH(bool, yazilir);
    QByteArray veri(gelen, '\0');
    for (int i = 0; i < gelen; ++i)
        veri[i] = char(i * 7 + 3);
    QBuffer akis(&veri);
    QVERIFY(akis.open(QIODevice::ReadOnly));
    // The stream is read from its start whatever was read of it before.
    akis.seek(gelen / 2);

    const QString yol = BelgeYolunuHazirla(MakbuzDosyaAdi(9));
    QCOMPARE(yol, makbuzYolu(9));
    QCOMPARE(MakbuzuYazVeAc(yol, &akis, duyuru), yazilir);
    if (yazilir) {
        QCOMPARE(oku(yol), veri);
        QCOMPARE(acilanlar(*m_seams), QStringList{QUrl::fromLocalFile(yol).toString()});
    } else {
        QVERIFY(!QFile::exists(yol));
        QVERIFY(acilanlar(*m_seams).isEmpty());
    }
}

QTEST_MAIN(TestAyrintiTahsilat)
#include "tst_ayrintitahsilat.moc"
