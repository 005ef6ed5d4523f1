// The order pages as the main window holds them, against a real server: the
// previous orders loading in their tab, the balances built into their tab
// only while it is in front, and the windows the two menus open over the
// main window.
#include "account/bakiyesiparisler.h"
#include "account/oncekisiparisler.h"
#include "app/form1.h"
#include "app/zirconstyle.h"
#include "catalogue/stoklistesi.h"
#include "catalogue/tumsiparisler.h"
#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "ui/mesgulgostergesi.h"
#include "wire/objects.h"

#include "modalda.h"
#include "scriptedseams.h"
#include "testserver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace zelvora;

namespace {

// The login as the server answers it for this workstation: the demo server
// gives an unknown one the DEMO dealer. The window's connection carries the
// DEMO session from then on, as after the login window.
TForm1::GirisPenceresi sunucudanGiris(const TestServer &sunucu)
{
    return [&sunucu](Connection &bagc, TSonucBilgisi &sbilgi) {
        if (!sunucu.oturumAc(bagc, QStringLiteral("DEMO")))
            return false;
        std::unique_ptr<Connection> baglanti = bagc.clone();
        baglanti->open();
        TServerMethods1Client istemci(baglanti.get());
        TSonucBilgisi *kayit = istemci.BuyukGetir(sbilgi.BILGISAYARID());
        if (!kayit)
            return false;
        const QString bilgisayar = sbilgi.BilgiSayarAdi();
        sbilgi.Kopyala(*kayit);
        sbilgi.setBilgiSayarAdi(bilgisayar);
        return true;
    };
}

Tbakiyesiparisler *gomulu(const TForm1 &form)
{
    return qobject_cast<Tbakiyesiparisler *>(form.benimbakiyesiparisler.data());
}

// Waits for the load a balances window has under way, or has just ended.
bool yuklendi(Tbakiyesiparisler *pencere, QSignalSpy &bitti)
{
    return !bitti.isEmpty() || !pencere->yukleniyor() || bitti.wait(20000);
}

// What a modal balances window showed while it was up.
struct BakiyePenceresi
{
    bool acildi = false;
    QPointer<Tbakiyesiparisler> pencere;
    QString baslik;
    QWidget *sahip = nullptr;
    bool kendiPenceresi = false;
    bool modal = false;
    bool gomulu = true;
    bool kapatGorunur = false;
    qsizetype satir = -1;
};

} // namespace

class TestSiparisSayfalari : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void oncekiSiparisler();
    void bakiyelerSekmesi();
    void bakiyelerYuklenirkenAyrilinca();
    void bakiyePenceresi_data();
    void bakiyePenceresi();
    void tumSiparisler();

private:
    qint32 carino() const { return m_form->sbilgi->CARINO(); }
    qsizetype acikBakiyeler() const
    {
        return m_server.tamsayi(
            QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = %1 AND KALAN > 0")
                .arg(carino()));
    }
    void hataYok() const;

    TestServer m_server;
    std::unique_ptr<ScriptedSeams> m_seams;
    std::unique_ptr<TForm1> m_form;
};

void TestSiparisSayfalari::initTestCase()
{
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
    auto *stil = new ZirconStyle;
    QApplication::setStyle(stil);
    QApplication::setPalette(stil->standardPalette());
}

void TestSiparisSayfalari::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
    m_seams->workstation = QStringLiteral("TEST-ISTASYON");
    m_seams->deployment.sunucuPortu = m_server.port();
    m_seams->deployment.webAdresi = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.httpPort());

    // The window as the user gets it: logged in, its start-up done, on screen
    // with the stock list in front.
    m_form = std::make_unique<TForm1>(sunucudanGiris(m_server));
    m_form->_acilisgoruldu = true; // the opening advertisement would stop the start-up here
    QTRY_VERIFY_WITH_TIMEOUT(m_form->baslangicBitti(), 30000);
    QVERIFY(carino() > 0);
    m_form->resize(1300, 760);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(m_form->sayfalar->currentWidget(), m_form->sstoklistesi);
    QVERIFY(!m_form->benimbakiyesiparisler);
}

void TestSiparisSayfalari::cleanup()
{
    m_form.reset();
    m_seams.reset();
}

void TestSiparisSayfalari::hataYok() const
{
    QCOMPARE(m_seams->dialogs().size(), 0);
    QCOMPARE(m_seams->messages(), QStringList());
    QCOMPARE(m_seams->errors(), QStringList());
}

// ------------------------------------------------------------ previous orders

void TestSiparisSayfalari::oncekiSiparisler()
{
    const qsizetype siparisler =
        m_server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE CARINO = %1").arg(carino()));
    QVERIFY(siparisler > 2);

    TOncekiSiparislerSayfasi *sayfa = m_form->oncekisayfasi;
    QVERIFY(sayfa);
    QVERIFY(m_form->sonceki->isAncestorOf(sayfa));
    QVERIFY(!m_form->ONCEKILER.active() || m_form->ONCEKILER.recordCount() == 0);

    QSignalSpy bitti(sayfa, &TOncekiSiparislerSayfasi::yuklemeBitti);
    m_form->sayfalar->setCurrentWidget(m_form->sonceki);
    QVERIFY(!bitti.isEmpty() || bitti.wait(20000));
    QCOMPARE(bitti.size(), 1);

    grid::Grid *grid = sayfa->cxGridDBTableView2();
    QCOMPARE(grid->table(), &m_form->ONCEKILER);
    QCOMPARE(m_form->ONCEKILER.recordCount(), siparisler);
    QCOMPARE(qsizetype(grid->model()->rowCount()), siparisler);
    QVERIFY(grid->isEnabled());
    // The busy indicator is the window's own, in its search bar.
    QVERIFY(m_form->gifoncekiler->isHidden());
    hataYok();
}

// ------------------------------------------------------------------ balances

void TestSiparisSayfalari::bakiyelerSekmesi()
{
    const qsizetype acik = acikBakiyeler();
    QVERIFY(acik > 0);
    QWidget *sekme = m_form->sTabbakiyeler;

    m_form->sayfalar->setCurrentWidget(sekme);
    const QPointer<Tbakiyesiparisler> ilk = gomulu(*m_form);
    QVERIFY(ilk);
    QSignalSpy ilkBitti(ilk.data(), &Tbakiyesiparisler::yuklemeBitti);
    // Inside the tab, not a window of its own, and without "Kapat".
    QCOMPARE(ilk->parentWidget(), sekme);
    QVERIFY(!ilk->isWindow());
    QVERIFY(ilk->gomulu());
    QVERIFY(ilk->isVisible());
    QVERIFY(!ilk->Button1->isVisible());
    QVERIFY(!QApplication::topLevelWidgets().contains(ilk.data()));
    QVERIFY(yuklendi(ilk, ilkBitti));
    QCOMPARE(ilk->bakiyesepet.recordCount(), acik);
    QCOMPARE(qsizetype(ilk->cxGridDBTableView1()->model()->rowCount()), acik);
    QTRY_COMPARE(ilk->geometry(), sekme->rect());

    // Another page in front: the window is gone, not merely hidden.
    m_form->sayfalar->setCurrentWidget(m_form->ssepet);
    QVERIFY(ilk.isNull());
    QVERIFY(m_form->benimbakiyesiparisler.isNull());
    QVERIFY(sekme->findChildren<Tbakiyesiparisler *>().isEmpty());

    // Back again: a new window, loading anew, and filling the tab as the first did.
    m_form->sayfalar->setCurrentWidget(sekme);
    Tbakiyesiparisler *ikinci = gomulu(*m_form);
    QVERIFY(ikinci);
    QVERIFY(ilk.isNull());
    QSignalSpy ikinciBitti(ikinci, &Tbakiyesiparisler::yuklemeBitti);
    QCOMPARE(sekme->findChildren<Tbakiyesiparisler *>(), QList<Tbakiyesiparisler *>{ikinci});
    QCOMPARE(ikinci->parentWidget(), sekme);
    QVERIFY(!ikinci->isWindow());
    QVERIFY(!ikinci->Button1->isVisible());
    QVERIFY(yuklendi(ikinci, ikinciBitti));
    QCOMPARE(ikinci->bakiyesepet.recordCount(), acik);
    QTRY_COMPARE(ikinci->geometry(), sekme->rect());
    hataYok();
}

void TestSiparisSayfalari::bakiyelerYuklenirkenAyrilinca()
{
    // The user passes over the tab before its balances have arrived.
    m_form->sayfalar->setCurrentWidget(m_form->sTabbakiyeler);
    const QPointer<Tbakiyesiparisler> pencere = gomulu(*m_form);
    QVERIFY(pencere);
    QVERIFY(pencere->yukleniyor());
    m_form->sayfalar->setCurrentWidget(m_form->sstoklistesi);
    QVERIFY(pencere.isNull());

    // The load ends with nobody to take it: nothing is shown and nothing breaks.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(m_form->benimbakiyesiparisler.isNull());
    QCOMPARE(m_form->sayfalar->currentWidget(), m_form->sstoklistesi);
    hataYok();

    // ... and the tab works as before.
    m_form->sayfalar->setCurrentWidget(m_form->sTabbakiyeler);
    Tbakiyesiparisler *yeni = gomulu(*m_form);
    QVERIFY(yeni);
    QSignalSpy bitti(yeni, &Tbakiyesiparisler::yuklemeBitti);
    QVERIFY(yuklendi(yeni, bitti));
    QCOMPARE(yeni->bakiyesepet.recordCount(), acikBakiyeler());
}

void TestSiparisSayfalari::bakiyePenceresi_data()
{
    QTest::addColumn<bool>("stokListesinden");
    QTest::newRow("previous orders menu") << false;
    QTest::newRow("stock list menu") << true;
}

void TestSiparisSayfalari::bakiyePenceresi()
{
    QFETCH(bool, stokListesinden);
    const qsizetype acik = acikBakiyeler();
    QVERIFY(acik > 0);

    QMenu *menu = stokListesinden ? m_form->stoklistesi->popupMenu() : m_form->oncekisayfasi->popupMenu();
    QAction *eylem = menu->findChild<QAction *>(stokListesinden ? QStringLiteral("SipariBakiyeleriniz1")
                                                                : QStringLiteral("SiparisBakiyeleriniz1"));
    QVERIFY(eylem);
    QCOMPARE(eylem->text(), QStringLiteral("Sipariş Bakiyeleriniz"));

    BakiyePenceresi g;
    ModaldaYap<Tbakiyesiparisler>([&g](Tbakiyesiparisler *p) {
        g.acildi = true;
        g.pencere = p;
        g.baslik = p->windowTitle();
        g.sahip = p->parentWidget();
        g.kendiPenceresi = p->isWindow();
        g.modal = p->isModal();
        g.gomulu = p->gomulu();
        g.kapatGorunur = p->Button1->isVisible();
        auto kapat = [&g, p] {
            g.satir = p->bakiyesepet.recordCount();
            p->Button1->click();
        };
        if (p->yukleniyor())
            QObject::connect(p, &Tbakiyesiparisler::yuklemeBitti, p, kapat);
        else
            kapat();
    });
    eylem->trigger();

    QVERIFY(g.acildi);
    QCOMPARE(g.baslik, QStringLiteral("Bakiye Siparişler"));
    QCOMPARE(g.sahip, static_cast<QWidget *>(m_form.get()));
    QVERIFY(g.kendiPenceresi);
    QVERIFY(g.modal);
    QVERIFY(!g.gomulu);
    QVERIFY(g.kapatGorunur);
    QCOMPARE(g.satir, acik);
    // Closed, it is freed; the tab's window was never built for it.
    QVERIFY(g.pencere.isNull());
    QVERIFY(m_form->benimbakiyesiparisler.isNull());
    QVERIFY(!QApplication::activeModalWidget());
    hataYok();
}

// ------------------------------------------------------------ all order lines

void TestSiparisSayfalari::tumSiparisler()
{
    const qsizetype satirlar =
        m_server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = %1").arg(carino()));
    QVERIFY(satirlar > 0);

    QAction *T1 = m_form->oncekisayfasi->popupMenu()->findChild<QAction *>(QStringLiteral("T1"));
    QVERIFY(T1);
    QCOMPARE(T1->text(), QStringLiteral("Tüm Siparişler"));

    bool acildi = false;
    QString baslik;
    QWidget *sahip = nullptr;
    qint32 stokno = -1;
    qsizetype kayit = -1;
    int gridSatiri = -1;
    ModaldaYap<Ttumsiparisler>([&](Ttumsiparisler *p) {
        acildi = true;
        baslik = p->windowTitle();
        sahip = p->parentWidget();
        stokno = p->stokno;
        kayit = p->bakiyesepet.recordCount();
        gridSatiri = p->cxGridDBTableView1->model()->rowCount();
        p->Button1->click();
    });
    T1->trigger();

    QVERIFY(acildi);
    QCOMPARE(baslik, QStringLiteral("Sipariş Hareketleri"));
    QCOMPARE(sahip, static_cast<QWidget *>(m_form.get()));
    QCOMPARE(stokno, 0);
    QCOMPARE(kayit, satirlar);
    QCOMPARE(qsizetype(gridSatiri), satirlar);
    QVERIFY(!QApplication::activeModalWidget());
    hataYok();
}

QTEST_MAIN(TestSiparisSayfalari)
#include "tst_siparissayfalari.moc"
