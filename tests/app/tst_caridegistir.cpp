// "Başka Cari Seç" in the main window against a real server: after the
// customer selection the header, the basket and the stock list's prices are
// those of the customer now acted for, and a selection closed without a pick
// keeps the customer but still reloads the basket and empties the list.
#include "scriptedseams.h"
#include "testserver.h"

#include "app/form1.h"
#include "basket/sepetsayfasi.h"
#include "catalogue/stoklistesi.h"
#include "grid/grid.h"
#include "representative/seccari.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "wire/objects.h"

#include "modalda.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace zelvora;

namespace {

// AHMET, a representative (kind 1) bound to workstation ZLVDEMO10, and two of
// his customers with their own discounts: YÜKSEL none, ASLAN 10 % and 3 % more.
const QString Ahmet = QStringLiteral("AHMET");
constexpr qint32 Yuksel = 15;
constexpr qint32 Aslan = 12;
const QString AslanAdi = QStringLiteral("ASLAN OTOMOTİV LTD. ŞTİ.");
const QString YukselAdi = QStringLiteral("YÜKSEL OTO YEDEK PARÇA SAN. VE TİC. LTD. ŞTİ.");

// Item 1 (DLPLP92700): list price 979,90 with the item's own 20 % and 3 %; the
// customer's discounts come third and fourth. Worked by hand:
//   YÜKSEL: 979,90 × 0,80 × 0,97               = 760,4024    → 760,40
//   ASLAN:  979,90 × 0,80 × 0,97 × 0,90 × 0,97 = 663,8312952 → 663,83
constexpr qint64 YukselNetKurus = 76040;
constexpr qint64 AslanNetKurus = 66383;

QList<qint32> stokNolari(const Table &t, const char *alan)
{
    QList<qint32> nolar;
    const int kolon = t.indexOf(QString::fromLatin1(alan));
    for (qsizetype r = 0; t.active() && kolon >= 0 && r < t.recordCount(); ++r)
        nolar << t.value(r, kolon).toInt();
    std::sort(nolar.begin(), nolar.end());
    return nolar;
}

QList<qint32> carileri(const Table &t)
{
    QList<qint32> nolar;
    const int kolon = t.indexOf(QStringLiteral("CARINO"));
    for (qsizetype r = 0; t.active() && kolon >= 0 && r < t.recordCount(); ++r) {
        if (!nolar.contains(t.value(r, kolon).toInt()))
            nolar << t.value(r, kolon).toInt();
    }
    return nolar;
}

} // namespace

class TestCariDegistir : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cariDegisir_data();
    void cariDegisir();

private:
    std::unique_ptr<TSonucBilgisi> ahmet(qint32 carino) const;
    void sepetiKur(qint32 carino, const QList<qint32> &stoknolar, bool bosalt = true) const;
    // Enter in the main window's search box; the net price of item 1 in kuruş.
    qint64 netFiyatKurus(TForm1 &form) const;

    TestServer m_server{400};
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestCariDegistir::initTestCase()
{
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // What the prices above were worked from.
    QCOMPARE(m_server.sql(QStringLiteral(
                 "SELECT BARKOD, LISTEFIYAT1, IND1, IND2, IND3, IND4, K FROM STOK WHERE STOKNO = 1")),
             QStringLiteral("DLPLP92700|979.9|20.0|3.0|0.0|0.0|0"));
    QCOMPARE(m_server.sql(QStringLiteral("SELECT CARINO, INDIRIM, EKINDIRIM, SATICINO FROM CARI "
                                         "WHERE CARINO IN (12, 15) ORDER BY CARINO")),
             QStringLiteral("12|10.0|3.0|1\n15|0.0|0.0|1"));
}

void TestCariDegistir::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
    m_seams->deployment.sunucuAdresi = QStringLiteral("127.0.0.1");
    m_seams->deployment.sunucuPortu = m_server.port();
    m_seams->deployment.webAdresi = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.httpPort());
}

void TestCariDegistir::cleanup()
{
    m_seams.reset();
}

std::unique_ptr<TSonucBilgisi> TestCariDegistir::ahmet(qint32 carino) const
{
    auto baglanti = m_server.openConnection(Ahmet);
    TServerMethods1Client istemci(baglanti.get());
    auto bilgi = std::make_unique<TSonucBilgisi>();
    if (const TSonucBilgisi *kayit = istemci.BuyukGetir(m_server.istasyon(Ahmet)))
        bilgi->Kopyala(*kayit);
    const QStringList cari =
        m_server.sql(QStringLiteral("SELECT CARIKOD, CARIADI FROM CARI WHERE CARINO = %1").arg(carino))
            .split(QLatin1Char('|'));
    bilgi->setCARINO(carino);
    bilgi->setcarikod(cari.value(0));
    bilgi->setCariAdi(cari.value(1));
    return bilgi;
}

void TestCariDegistir::sepetiKur(qint32 carino, const QList<qint32> &stoknolar, bool bosalt) const
{
    const std::unique_ptr<TSonucBilgisi> bilgi = ahmet(carino);
    // His customers' baskets are his session's to change.
    auto baglanti = m_server.openConnection(Ahmet);
    TServerMethods1Client istemci(baglanti.get());
    if (bosalt)
        istemci.SepetHepsiniSil(GirisKopyasi(*bilgi));
    for (qint32 stokno : stoknolar) {
        const QStringList s =
            m_server
                .sql(QStringLiteral("SELECT BARKOD, ADI, KDV, LISTEFIYAT1 FROM STOK WHERE STOKNO = %1")
                         .arg(stokno))
                .split(QLatin1Char('|'));
        QCOMPARE(s.size(), 4);
        QCOMPARE(istemci.SepetEkle2(GirisKopyasi(*bilgi), carino, stokno, s.at(0), s.at(1), 1,
                                    s.at(2).toDouble(), s.at(3).toDouble(), 0, bilgi->Sirano(), 0, 0, 0, 0),
                 1);
    }
}

qint64 TestCariDegistir::netFiyatKurus(TForm1 &form) const
{
    form.araedit->setText(QStringLiteral("DLPLP92700"));
    QSignalSpy bitti(form.stoklistesi, &TStokListesi::aramaBittiChanged);
    QTest::keyClick(form.araedit, Qt::Key_Return);
    if (!bitti.wait(30000))
        return -1;
    const int no = form.stok.indexOf(QStringLiteral("STOK_STOKNO"));
    const int net = form.stok.indexOf(QStringLiteral("NETFIYAT"));
    for (qsizetype r = 0; r < form.stok.recordCount(); ++r) {
        if (form.stok.value(r, no).toInt() == 1)
            return qRound64(form.stok.value(r, net).toDouble() * 100);
    }
    return -2;
}

void TestCariDegistir::cariDegisir_data()
{
    QTest::addColumn<bool>("sec");
    QTest::addColumn<qint32>("yeniCari");
    QTest::addColumn<QString>("yeniAdi");
    QTest::addColumn<QList<qint32>>("sepet");
    QTest::addColumn<qint64>("netKurus");
    QTest::newRow("another customer picked")
        << true << Aslan << AslanAdi << QList<qint32>{1, 2} << AslanNetKurus;
    // The basket is read again: the line added on the server meanwhile shows.
    QTest::newRow("closed without a pick")
        << false << Yuksel << YukselAdi << QList<qint32>{3, 4} << YukselNetKurus;
}

void TestCariDegistir::cariDegisir()
{
    QFETCH(bool, sec);
    QFETCH(qint32, yeniCari);
    QFETCH(QString, yeniAdi);
    QFETCH(QList<qint32>, sepet);
    QFETCH(qint64, netKurus);

    sepetiKur(Yuksel, {3});
    sepetiKur(Aslan, {1, 2});

    TForm1 form([this](Connection &bagc, TSonucBilgisi &sbilgi) {
        if (!m_server.oturumAc(bagc, Ahmet))
            return false;
        sbilgi.Kopyala(*ahmet(Yuksel));
        return sbilgi.MusteriTipi() == 1;
    });
    form._acilisgoruldu = true; // the opening advertisement would stop the start-up here
    // Connecting twice must not open the selection twice.
    form.CariDegistirmeyiBagla();
    form.CariDegistirmeyiBagla();
    form.resize(1280, 800);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(form.baslangicBitti(), 30000);
    QVERIFY(form.musteritus->isVisible());
    QCOMPARE(form.musteritus->text(), QStringLiteral("Başka Cari Seç"));
    QCOMPARE(form.cariadilbl->text(), YukselAdi);

    // YÜKSEL's prices, and his basket on its page.
    QCOMPARE(netFiyatKurus(form), YukselNetKurus);
    QVERIFY(form.stok.recordCount() > 0);
    form.sayfalar->setCurrentWidget(form.ssepet);
    QTRY_VERIFY_WITH_TIMEOUT(!form.sepetsayfasi->yukleniyor() && form.sepet.active(), 30000);
    QCOMPARE(stokNolari(form.sepet, "STOKNO"), QList<qint32>{3});
    sepetiKur(Yuksel, {4}, false);

    int acildi = 0;
    ModaldaYap<Tseccari>([&](Tseccari *w) {
        ++acildi;
        if (!sec) {
            w->close();
            return;
        }
        auto *kutu = w->findChild<QLineEdit *>(QStringLiteral("NEdit1"));
        auto *grid = w->findChild<grid::Grid *>(QStringLiteral("cxGrid1"));
        kutu->setText(QStringLiteral("ASLAN"));
        QTest::keyClick(kutu, Qt::Key_Return);
        auto *yoklama = new QTimer(w);
        yoklama->setInterval(20);
        QObject::connect(yoklama, &QTimer::timeout, w, [w, grid, yoklama, yeniCari] {
            const Table *t = grid->table();
            if (!t)
                return;
            const int kolon = t->indexOf(QStringLiteral("CARINO"));
            for (qsizetype r = 0; r < t->recordCount(); ++r) {
                if (t->value(r, kolon).toInt() != yeniCari)
                    continue;
                yoklama->stop();
                grid->focusTableRow(r);
                w->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
                return;
            }
        });
        yoklama->start();
    });
    form.sayfalar->setTabText(form.sayfalar->indexOf(form.sTabbakiyeler), QStringLiteral("99=Bakiyeler"));
    form.musteritus->click();
    QCOMPARE(acildi, 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // The header.
    QCOMPARE(form.sbilgi->CARINO(), yeniCari);
    QCOMPARE(form.cariadilbl->text(), yeniAdi);
    QCOMPARE(form.kullanicilbl->text(), QStringLiteral("AHMET"));
    QCOMPARE(form.saticilbl->text(),
             QStringLiteral("AHMET YILMAZ Telefonu: 0532 411 20 01 email: ahmet.yilmaz@zelvora.com.tr"));
    // The basket, read before the window returned.
    QCOMPARE(stokNolari(form.sepet, "STOKNO"), sepet);
    QCOMPARE(carileri(form.sepet), QList<qint32>{yeniCari});
    // The stock list: emptied, on its page, the search text ready to retype.
    QCOMPARE(form.stok.recordCount(), qsizetype(0));
    QCOMPARE(form.sayfalar->currentWidget(), form.sstoklistesi);
    QCOMPARE(form.sayfalar->tabText(form.sayfalar->indexOf(form.sstoklistesi)),
             QStringLiteral("0=Stok Listesi"));
    QCOMPARE(form.araedit->selectedText(), QStringLiteral("DLPLP92700"));
    // The balances tab counts the open lines of the customer now acted for,
    // not what it said before the change.
    const QString bakiyeler = m_server.sql(
        QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = %1 AND KALAN > 0").arg(yeniCari));
    QTRY_COMPARE_WITH_TIMEOUT(form.sayfalar->tabText(form.sayfalar->indexOf(form.sTabbakiyeler)),
                              bakiyeler + QStringLiteral("=Bakiyeler"), 30000);
    // The next search is priced for the customer now acted for.
    QCOMPARE(netFiyatKurus(form), netKurus);
    QVERIFY(m_seams->errors().isEmpty());
}

QTEST_MAIN(TestCariDegistir)
#include "tst_caridegistir.moc"
