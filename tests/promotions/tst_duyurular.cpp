// The announcements page against a real server: the rows and their
// pictures, a failed load, what each kind of link asks of the main window,
// and a link searched for in the stock list as the main window wires it.
// How pictures that cannot be read are turned into rows is tested on
// entries built here, since the server only sends good ones.
#include "catalogue/stoklistesi.h"
#include "promotions/duyurular.h"
#include "service/mesajistegi.h"
#include "table/table.h"
#include "ui/mesgulgostergesi.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include "../account/hesaptesti.h"

#include <QBuffer>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zelvora;

namespace {

// Dialog text the stock list is expected to raise when a link is too short to search;
// aramaStokListesindeYapilir compares against it for the rows that start no search.
const QString EnAz3Harf = QStringLiteral("Lütfen en az 3 harf giriniz !");

// What the page needs of the main window: the search bar, the stock list
// as the first tab and the announcements as the second, the signals of the
// page written down as they come.
struct Pencere
{
    // Wires a context the way the main window would: the test environment's connection and
    // session, this object's stok table as the target of stock searches (checked through
    // stok.recordCount() after a link), the customer kind under test and the tab widget. Declaring
    // stok and baglam before ana means both are destroyed after ana, so they stay alive while ana
    // and the widgets under it go away.
    Pencere(BakiyeOrtami &ortam, int tip)
    {
        baglam.bagc = &ortam.bagc;
        baglam.sbilgi = &ortam.sbilgi;
        baglam.stok = &stok;
        baglam.MusteriTipi = tip;
        // sekmeler is already allocated by its member initializer at this point, so the context
        // gets a live pointer even before any tab is added.
        baglam.sayfalar = sekmeler;

        // The search box, its two buttons and the busy widget are all children of ana, but only
        // the box and the tab widget go into the layout; the other three reach the stock list
        // through AramaCubugu.
        auto *dikey = new QVBoxLayout(&ana);
        araedit = new QLineEdit(&ana);
        arabuton = new QToolButton(&ana);
        temizlebuton = new QToolButton(&ana);
        gifstokara = new QWidget(&ana);
        dikey->addWidget(araedit);
        dikey->addWidget(sekmeler);
        // From here ana owns the tab widget, so every tab, the stock list and the page are deleted
        // with ana and none of the raw pointers below is deleted by hand.
        sekmeler->setParent(&ana);

        auto *stokSekmesi = new QWidget;
        // Tab 0 is the stock list; aramaStokListesindeYapilir relies on this index when it expects
        // a link to bring the stock list to the front.
        sekmeler->addTab(stokSekmesi, QStringLiteral("Stok Listesi"));
        liste =
            new TStokListesi(baglam, AramaCubugu{araedit, arabuton, temizlebuton, gifstokara}, stokSekmesi);
        (new QVBoxLayout(stokSekmesi))->addWidget(liste);

        auto *duyuruSekmesi = new QWidget;
        // Tab 1 holds the page; ciftTiklamaBaglantiyiIzler makes index 1 current so that showing
        // ana is what loads it.
        sekmeler->addTab(duyuruSekmesi, QStringLiteral("Duyurular"));
        // The page gets gifduyuru as its busy indicator, which the tests expect to be shown while
        // loading and hidden afterwards.
        sayfa = new TDuyurularSayfasi(baglam, &gifduyuru, duyuruSekmesi);
        (new QVBoxLayout(duyuruSekmesi))->addWidget(sayfa);
        ana.resize(1400, 900);

        // Each request to the main window is written to olaylar as one word, in arrival order; a
        // search keeps its text unchanged after "arama:", so " BALATA" becomes "arama: BALATA" and
        // leading blanks stay visible.
        QObject::connect(sayfa, &TDuyurularSayfasi::kampanyaIstendi, &ana,
                         [this] { olaylar << QStringLiteral("kampanya"); });
        QObject::connect(sayfa, &TDuyurularSayfasi::yenilerIstendi, &ana,
                         [this] { olaylar << QStringLiteral("yeniler"); });
        QObject::connect(sayfa, &TDuyurularSayfasi::aramaIstendi, &ana,
                         [this](const QString &metin) { olaylar << QStringLiteral("arama:") + metin; });
    }

    // As the main window does it: the link into the search box, then the
    // search button.
    void aramayiBagla()
    {
        // A second receiver of aramaIstendi next to the recording one from the constructor, so
        // olaylar still gets its entry; the text goes into the box before the button click, which
        // starts the search on what the box holds.
        QObject::connect(sayfa, &TDuyurularSayfasi::aramaIstendi, liste, [this](const QString &metin) {
            araedit->setText(metin);
            liste->SpeedButton2Click();
        });
    }

    bool yukle()
    {
        // The spy is made before the call because the load may end within sTabSheetduyuruShow
        // itself; a signal already counted returns at once, otherwise it waits up to 30 seconds
        // and false means a timeout.
        QSignalSpy bitti(sayfa, &TDuyurularSayfasi::yuklemeBitti);
        sayfa->sTabSheetduyuruShow();
        return bitti.count() > 0 || bitti.wait(30000);
    }

    // The announcements table; the trailing underscore keeps it apart from the member liste, which
    // is the stock list widget.
    QTableWidget *liste_() const { return sayfa->cxGridduyuru(); }
    int satirSayisi() const { return liste_()->rowCount(); }
    QString hucre(int satir, int kolon) const
    {
        const QTableWidgetItem *h = liste_()->item(satir, kolon);
        // A missing item reads as "<yok>" rather than an empty string, so a row without items
        // cannot pass for one with an empty link, such as the "empty" row of baglantilar.
        return h ? h->text() : QStringLiteral("<yok>");
    }
    QVariant resimRolu(int satir, int rol) const
    {
        // Reads role data from the picture column; a missing item gives an invalid QVariant, which
        // converts to an empty byte array and a null image.
        const QTableWidgetItem *h = liste_()->item(satir, TDuyurularSayfasi::duyuruKolonu);
        return h ? h->data(rol) : QVariant();
    }

    Table stok;
    SayfaBaglami baglam;
    QWidget ana;
    // Created by the member initializer, before the constructor body copies it into
    // baglam.sayfalar.
    QTabWidget *sekmeler = new QTabWidget;
    QLineEdit *araedit = nullptr;
    QToolButton *arabuton = nullptr;
    QToolButton *temizlebuton = nullptr;
    QWidget *gifstokara = nullptr;
    MesgulGostergesi gifduyuru;
    TStokListesi *liste = nullptr;
    TDuyurularSayfasi *sayfa = nullptr;
    // Requests from the page in arrival order, as "kampanya", "yeniler" or "arama:" followed by
    // the text.
    QStringList olaylar;
};

// Saves the image in format tur into memory and returns those bytes as hexadecimal text, lower
// case as toHex writes it, the form the picture field is filled with below.
QString hexResim(const QImage &resim, const char *tur)
{
    QByteArray bayt;
    QBuffer tampon(&bayt);
    tampon.open(QIODevice::WriteOnly);
    resim.save(&tampon, tur);
    return QString::fromLatin1(bayt.toHex());
}

// One wire entry with the given picture text, title and link, owned by the list it is pushed into.
std::unique_ptr<TAcilisEkran> ekran(const QString &resim, const QString &baslik, const QString &arama)
{
    auto e = std::make_unique<TAcilisEkran>();
    e->setResim(resim);
    e->setBaslik(baslik);
    e->setArama(arama);
    return e;
}

} // namespace

class TestDuyurular : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { hesabiAc(); }
    void init() { testBasi(); }
    void cleanup() { testSonu(); }

    void resimlerCozulur();
    void gosterilinceYuklenir();
    void gorunum();
    void yuklemeSurerkenIkinciGosterim();
    void yuklemeBasarisizsaSatirlarKalir();
    void baglantilar_data();
    void baglantilar();
    void odakYokkenHicbirSeyOlmaz();
    void ciftTiklamaBaglantiyiIzler();
    void aramaStokListesindeYapilir_data();
    void aramaStokListesindeYapilir();
};

// Six entries go in and five rows come out: the null entry is dropped, while entries whose picture
// is empty, not hexadecimal, or hexadecimal but not an image keep their title and link with no
// bytes and no image.
void TestDuyurular::resimlerCozulur()
{
    QImage kucuk(20, 10, QImage::Format_RGB32);
    kucuk.fill(Qt::red);
    QImage buyuk(800, 450, QImage::Format_RGB32);
    buyuk.fill(Qt::blue);
    const QString kucukHex = hexResim(kucuk, "PNG");

    TAcilisEkranlariki ekranlar;
    ekranlar.Ekranlar().push_back(ekran(kucukHex, QStringLiteral("küçük"), QStringLiteral("#YENİ#")));
    ekranlar.Ekranlar().push_back(ekran(QString(), QStringLiteral("resimsiz"), QStringLiteral("BALATA")));
    ekranlar.Ekranlar().push_back(nullptr); // missing on the wire
    // Characters 8 and 9, the two digits of the fifth byte, become "ZZ", so the text is no longer
    // hexadecimal.
    ekranlar.Ekranlar().push_back(ekran(kucukHex.left(8) + QStringLiteral("ZZ") + kucukHex.mid(10),
                                        QStringLiteral("bozuk onaltılık"), QStringLiteral("TRIGER")));
    // Odd length is still valid for HexCoz, so this entry gives bytes that decode but are not a
    // picture.
    ekranlar.Ekranlar().push_back(ekran(QStringLiteral("0102030"), QStringLiteral("resim değil"), QString()));
    ekranlar.Ekranlar().push_back(ekran(hexResim(buyuk, "JPEG"), QStringLiteral("büyük"), QString()));

    const QList<Duyuru> d = DuyurulariCoz(ekranlar);
    QCOMPARE(d.size(), 5);
    const QStringList basliklar{QStringLiteral("küçük"), QStringLiteral("resimsiz"),
                                QStringLiteral("bozuk onaltılık"), QStringLiteral("resim değil"),
                                QStringLiteral("büyük")};
    const QStringList aramalar{QStringLiteral("#YENİ#"), QStringLiteral("BALATA"), QStringLiteral("TRIGER"),
                               QString(), QString()};
    for (int i = 0; i < d.size(); ++i) {
        QCOMPARE(d.at(i).baslik, basliklar.at(i));
        QCOMPARE(d.at(i).arama, aramalar.at(i));
    }
    // The decoded bytes are kept next to the image.
    QCOMPARE(d.at(0).resim, QByteArray::fromHex(kucukHex.toLatin1()));
    QCOMPARE(d.at(0).goruntu.size(), QSize(20, 10)); // smaller than the cell: as it is
    for (int i : {1, 2, 3}) {
        QVERIFY2(d.at(i).resim.isEmpty(), qPrintable(d.at(i).baslik));
        QVERIFY2(d.at(i).goruntu.isNull(), qPrintable(d.at(i).baslik));
    }
    // 800 × 450 into 605 × 405: the width decides, 450 × 605 / 800 = 340.
    QCOMPARE(d.at(4).goruntu.size(), QSize(605, 340));
    // resim still holds the JPEG data, starting with its FF D8 marker, while goruntu is the scaled
    // copy.
    QVERIFY(d.at(4).resim.startsWith("\xFF\xD8"));
}

void TestDuyurular::gosterilinceYuklenir()
{
    Pencere p(m_ortam, 0);
    QVERIFY(p.yukle());
    // Each output line is one notice as title|link in SIRA order, matching the way the two hidden
    // cells are joined below.
    const QStringList beklenen =
        m_ortam.sql(QStringLiteral("SELECT BASLIK || '|' || ARAMA FROM DUYURU ORDER BY SIRA"))
            .split(QLatin1Char('\n'));
    // RESIMLI gives "0" for a notice without a picture, line by line in the same order.
    const QStringList resimli =
        m_ortam.sql(QStringLiteral("SELECT RESIMLI FROM DUYURU ORDER BY SIRA")).split(QLatin1Char('\n'));
    QVERIFY(beklenen.size() >= 3);
    QCOMPARE(p.satirSayisi(), beklenen.size());
    for (int i = 0; i < p.satirSayisi(); ++i) {
        QCOMPARE(p.hucre(i, TDuyurularSayfasi::baslikKolonu) + QLatin1Char('|') +
                     p.hucre(i, TDuyurularSayfasi::aramaKolonu),
                 beklenen.at(i));
        if (resimli.at(i) == QLatin1String("0")) {
            // A notice without a picture keeps its row and its link.
            QVERIFY(p.resimRolu(i, TDuyurularSayfasi::resimVerisiRolu).toByteArray().isEmpty());
            QVERIFY(p.resimRolu(i, TDuyurularSayfasi::goruntuRolu).value<QImage>().isNull());
            continue;
        }
        // The server draws its announcements 800 × 450 as JPEG.
        QVERIFY(p.resimRolu(i, TDuyurularSayfasi::resimVerisiRolu).toByteArray().startsWith("\xFF\xD8\xFF"));
        // Scaled into 605 × 405 as traced in resimlerCozulur: 800 × 450 becomes 605 × 340.
        QCOMPARE(p.resimRolu(i, TDuyurularSayfasi::goruntuRolu).value<QImage>().size(), QSize(605, 340));
    }
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(p.liste_()->isEnabled());
    QVERIFY(p.gifduyuru.isHidden());
    // A page shown again brings the same rows, not twice as many.
    QVERIFY(p.yukle());
    QCOMPARE(p.satirSayisi(), beklenen.size());
}

// Checks the table's fixed layout before any load: only the picture column shows, 605 wide, and
// once loaded each row is 405 high, the box pictures are scaled into.
void TestDuyurular::gorunum()
{
    Pencere p(m_ortam, 0);
    QTableWidget *l = p.liste_();
    QCOMPARE(l->objectName(), QStringLiteral("cxGridduyuru"));
    QCOMPARE(l->columnCount(), 3);
    QVERIFY(!l->isColumnHidden(TDuyurularSayfasi::duyuruKolonu));
    QVERIFY(l->isColumnHidden(TDuyurularSayfasi::baslikKolonu));
    QVERIFY(l->isColumnHidden(TDuyurularSayfasi::aramaKolonu));
    QCOMPARE(l->columnWidth(TDuyurularSayfasi::duyuruKolonu), 605);
    QVERIFY(l->horizontalHeader()->isHidden());
    QVERIFY(l->verticalHeader()->isHidden());
    QCOMPARE(l->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(!l->horizontalHeader()->sectionsMovable());
    QVERIFY(!l->isSortingEnabled());
    QCOMPARE(l->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(l->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QVERIFY(p.gifduyuru.isHidden());
    QVERIFY(p.yukle());
    QVERIFY(p.satirSayisi() > 0);
    for (int i = 0; i < p.satirSayisi(); ++i)
        QCOMPARE(l->rowHeight(i), 405);
}

// A second show while the first load runs must not start another: exactly one yuklemeBitti
// arrives, the short wait after it gives any second one time to show up, and the row count then
// equals the store's count, not double.
void TestDuyurular::yuklemeSurerkenIkinciGosterim()
{
    Pencere p(m_ortam, 0);
    QSignalSpy bitti(p.sayfa, &TDuyurularSayfasi::yuklemeBitti);
    p.sayfa->sTabSheetduyuruShow();
    // Right after the call the page is still loading, with the list disabled and the indicator
    // shown, so the next call lands mid-load.
    QVERIFY(p.sayfa->yukleniyor());
    QVERIFY(!p.liste_()->isEnabled());
    QVERIFY(!p.gifduyuru.isHidden());
    p.sayfa->sTabSheetduyuruShow();
    QVERIFY(bitti.wait(30000));
    QTest::qWait(200);
    QCOMPARE(bitti.count(), 1);
    QCOMPARE(p.satirSayisi(), int(m_ortam.sunucu.tamsayi(QStringLiteral("SELECT COUNT(*) FROM DUYURU"))));
}

// With the server stopped the load still ends with yuklemeBitti, so yukle returns true; the
// failure shows one error dialog and leaves the earlier rows, titles and pictures in place, with
// the list enabled and the indicator hidden.
void TestDuyurular::yuklemeBasarisizsaSatirlarKalir()
{
    Pencere p(m_ortam, 0);
    QVERIFY(p.yukle());
    const int satir = p.satirSayisi();
    QVERIFY(satir > 0);
    const QString ilkBaslik = p.hucre(0, TDuyurularSayfasi::baslikKolonu);

    m_ortam.sunucu.stop();
    QVERIFY(p.yukle());
    const QList<MesajIstegi> d = m_seams->dialogs();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.at(0).text, BaglantiYok);
    QCOMPARE(d.at(0).kind, int(mtHata));
    QCOMPARE(p.satirSayisi(), satir);
    QCOMPARE(p.hucre(0, TDuyurularSayfasi::baslikKolonu), ilkBaslik);
    QVERIFY(!p.resimRolu(0, TDuyurularSayfasi::goruntuRolu).value<QImage>().isNull());
    QVERIFY(p.liste_()->isEnabled());
    QVERIFY(p.gifduyuru.isHidden());
}

void TestDuyurular::baglantilar_data()
{
    // Each row sets the first notice's link, loads the page for a customer kind and double-clicks
    // row 0; beklenen is the single entry expected in olaylar.
    QTest::addColumn<QString>("baglanti");
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("beklenen"); // empty: nothing asked of the main window

    // "#KAMPANYA#" asks for the campaign page for kinds 0 and 2 but nothing for kind 4, while
    // "#YENİ#" asks for new items for both kinds tried; only the exact keyword counts, and a
    // leading blank or lower case turns it into search text.
    QTest::newRow("campaign, kind 0") << QStringLiteral("#KAMPANYA#") << 0 << QStringLiteral("kampanya");
    QTest::newRow("campaign, kind 2") << QStringLiteral("#KAMPANYA#") << 2 << QStringLiteral("kampanya");
    QTest::newRow("campaign, kind 4 has no such page") << QStringLiteral("#KAMPANYA#") << 4 << QString();
    QTest::newRow("new items, kind 0") << QStringLiteral("#YENİ#") << 0 << QStringLiteral("yeniler");
    QTest::newRow("new items, kind 4") << QStringLiteral("#YENİ#") << 4 << QStringLiteral("yeniler");
    // Two letters are still passed on; any length limit is left to the receiver, as
    // aramaStokListesindeYapilir shows.
    QTest::newRow("two letters") << QStringLiteral("BA") << 0 << QStringLiteral("arama:BA");
    QTest::newRow("blank before a word") << QStringLiteral(" BALATA") << 0 << QStringLiteral("arama: BALATA");
    QTest::newRow("blank before the keyword")
        << QStringLiteral(" #KAMPANYA#") << 0 << QStringLiteral("arama: #KAMPANYA#");
    QTest::newRow("keyword in lower case") << QStringLiteral("#yeni#") << 0 << QStringLiteral("arama:#yeni#");
    // An empty or blank-only link asks nothing of the main window.
    QTest::newRow("empty") << QString() << 0 << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ") << 0 << QString();
}

void TestDuyurular::baglantilar()
{
    QFETCH(QString, baglanti);
    QFETCH(int, tip);
    QFETCH(QString, beklenen);

    // The first notice by SIRA loads as row 0; the UPDATE prints nothing, so an empty result is
    // expected.
    QCOMPARE(m_ortam.sql(
                 QStringLiteral("UPDATE DUYURU SET ARAMA = '%1' WHERE SIRA = (SELECT MIN(SIRA) FROM DUYURU)")
                     .arg(baglanti)),
             QString());
    Pencere p(m_ortam, tip);
    QVERIFY(p.yukle());
    QCOMPARE(p.hucre(0, TDuyurularSayfasi::aramaKolonu), baglanti);
    // The double-click handler works on the current cell, which loading does not set (see
    // odakYokkenHicbirSeyOlmaz), so it is set here.
    p.liste_()->setCurrentCell(0, TDuyurularSayfasi::duyuruKolonu);
    p.sayfa->cxGridduyuruBandedDuyuruDblClick();
    QCOMPARE(p.olaylar, beklenen.isEmpty() ? QStringList() : QStringList{beklenen});
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestDuyurular::odakYokkenHicbirSeyOlmaz()
{
    QCOMPARE(m_ortam.sql(QStringLiteral(
                 "UPDATE DUYURU SET ARAMA = 'BALATA' WHERE SIRA = (SELECT MIN(SIRA) FROM DUYURU)")),
             QString());
    Pencere p(m_ortam, 0);
    // Before loading there are no rows at all; the handler must cope with that as well as with
    // rows and no current one.
    p.sayfa->cxGridduyuruBandedDuyuruDblClick(); // no rows yet
    QVERIFY(p.yukle());
    QVERIFY(p.satirSayisi() > 0);
    QCOMPARE(p.liste_()->currentRow(), -1);
    p.sayfa->cxGridduyuruBandedDuyuruDblClick();
    QVERIFY(p.olaylar.isEmpty());
}

void TestDuyurular::ciftTiklamaBaglantiyiIzler()
{
    QCOMPARE(m_ortam.sql(QStringLiteral(
                 "UPDATE DUYURU SET ARAMA = '#YENİ#' WHERE SIRA = (SELECT MIN(SIRA) FROM DUYURU)")),
             QString());
    Pencere p(m_ortam, 0);
    QSignalSpy bitti(p.sayfa, &TDuyurularSayfasi::yuklemeBitti);
    // Tab 1 is made current before ana is shown, so showing the window brings the page to the
    // front and starts its load; the spy exists first in case the load ends during show.
    p.sekmeler->setCurrentIndex(1);
    p.ana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.ana));
    // Bringing the page to the front is what loads it.
    QVERIFY(bitti.count() == 1 || bitti.wait(30000));
    QCOMPARE(bitti.count(), 1);
    QWidget *alan = p.liste_()->viewport();
    const QPoint ilkSatir = p.liste_()->visualRect(p.liste_()->model()->index(0, 0)).center();
    // The single click makes row 0 current before the double click, whose handler reads the
    // current cell.
    QTest::mouseClick(alan, Qt::LeftButton, {}, ilkSatir);
    QTest::mouseDClick(alan, Qt::LeftButton, {}, ilkSatir);
    QCOMPARE(p.olaylar, QStringList{QStringLiteral("yeniler")});
}

void TestDuyurular::aramaStokListesindeYapilir_data()
{
    QTest::addColumn<QString>("baglanti");
    QTest::addColumn<bool>("aranir");

    // Blanks around two letters are still too short, so the stock list refuses with a dialog,
    // while " BALATA" is searched; either way the box gets the link exactly as stored.
    QTest::newRow("two letters") << QStringLiteral("BA") << false;
    QTest::newRow("blank and two letters") << QStringLiteral(" BA ") << false;
    QTest::newRow("blank before a word") << QStringLiteral(" BALATA") << true;
}

void TestDuyurular::aramaStokListesindeYapilir()
{
    QFETCH(QString, baglanti);
    QFETCH(bool, aranir);

    QCOMPARE(m_ortam.sql(
                 QStringLiteral("UPDATE DUYURU SET ARAMA = '%1' WHERE SIRA = (SELECT MIN(SIRA) FROM DUYURU)")
                     .arg(baglanti)),
             QString());
    Pencere p(m_ortam, 0);
    p.aramayiBagla();
    QVERIFY(p.yukle());
    p.sekmeler->setCurrentIndex(1);
    p.liste_()->setCurrentCell(0, TDuyurularSayfasi::duyuruKolonu);

    // Made before the double click since the search may end within it; a count of 1 means it
    // already has.
    QSignalSpy aramaBitti(p.liste, &TStokListesi::aramaBittiChanged);
    p.sayfa->cxGridduyuruBandedDuyuruDblClick();
    QCOMPARE(p.araedit->text(), baglanti);
    QCOMPARE(p.sekmeler->currentIndex(), 0); // the stock list in front either way
    if (aranir) {
        QVERIFY(aramaBitti.count() == 1 || aramaBitti.wait(30000));
        QVERIFY(m_seams->dialogs().isEmpty());
        // Results land in p.stok through baglam.stok.
        QVERIFY(p.stok.recordCount() > 0);
    } else {
        const QList<MesajIstegi> d = m_seams->dialogs();
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.at(0).text, EnAz3Harf);
        // A refused search starts nothing and leaves stok empty.
        QVERIFY(!p.liste->aramaSuruyor());
        QCOMPARE(p.stok.recordCount(), 0);
    }
}

QTEST_MAIN(TestDuyurular)
#include "tst_duyurular.moc"
