// The order confirmation and the sending from the basket page, against a
// real server: the summary, the kind lists, the firm list of a cargo kind,
// the checks in their order, the saved order and a refused one.
#include "basket/onaysip.h"
#include "basket/sepetsayfasi.h"
#include "modalda.h"
#include "scriptedseams.h"
#include "sepetortami.h"
#include "testserver.h"
#include "ui/radyogrubu.h"
#include "ui/sayfabaglami.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvora;

namespace {

// Texts of the three warnings, one per missing choice. Checks compare them as exact strings, so
// the double space in KargoSeciniz must match character for character.
const QString TeslimSeciniz = QStringLiteral("Lütfen Teslim Durumu Seçiniz !");
const QString KargoTuruSeciniz = QStringLiteral("Lütfen Kargo Türünü Seçiniz !");
const QString KargoSeciniz = QStringLiteral("Lütfen Kargo  Seçiniz !");

// A click on a radio item, as the user makes it.
void tikla(RadyoGrubu *grup, int sira)
{
    // Uses the button's own click() rather than setting the group's index, so that whatever
    // follows a user's click also runs here. For boxkargo, that is the refill of the firm combo
    // and the note that the later checks rely on.
    grup->dugme(sira)->click();
}

} // namespace

// The server and the DEMO login from initTestCase are shared by every test, so basket and order
// changes made by one test stay on the server. Tests that need a known basket call hazirla first.
// The seams are rebuilt per test, so dialogs() holds only the current test's messages.
class TestOnaySip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ozetVeTurler();
    void kontrollerSirayla_data();
    void kontrollerSirayla();
    void tekFirmaKendiligindenSecilir();
    void tekTeslimTuruSecilir();
    void firmasizKargoTuru();
    void sunucuYokken();
    void siparisGonderilir();
    void sunucuKabulEtmezse();
    void vazgecilirse();

private:
    // Opens the confirmation dialog on the shared connection and login, with an optional message
    // and total. The caller owns the dialog.
    std::unique_ptr<TONAYSIP> ac(const QString &mesaj = QString(), const QString &toplam = QString())
    {
        return TONAYSIP::Ac(nullptr, m_ortam.bagc, mesaj, m_ortam.sbilgi, toplam);
    }
    // Collects the texts of the recorded message requests in order, so a whole sequence can be
    // compared with one QStringList.
    QStringList diyaloglar() const
    {
        QStringList metinler;
        for (const MesajIstegi &d : m_seams->dialogs())
            metinler.append(d.text);
        return metinler;
    }

    SepetOrtami m_ortam;
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestOnaySip::initTestCase()
{
    // The Turkish locale gives a comma for decimals and a dot for thousands, which the "12.345,67"
    // and "0,00" texts expect.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QString hata;
    // A failure here stops the run before any test function, since every test needs the server and
    // the login.
    QVERIFY2(m_ortam.baslat(&hata), qPrintable(hata));
}

void TestOnaySip::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestOnaySip::cleanup()
{
    m_seams.reset();
}

void TestOnaySip::ozetVeTurler()
{
    // The total is passed as preformatted text, and toplam keeps it verbatim.
    auto d = ac(QStringLiteral("Vadesi geçmiş borcunuz var"), QStringLiteral("12.345,67"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Sipariş Onay"));
    QCOMPARE(d->size(), QSize(894, 526));
    // The labels are padded with spaces so the colons line up under each other, which only works
    // in the fixed-pitch font checked next.
    QCOMPARE(d->Label2->text(), QStringLiteral("Kullanıcı: ") + m_ortam.sbilgi.ADI() +
                                    QStringLiteral("\r\nCari     : ") + m_ortam.sbilgi.CariAdi() +
                                    QStringLiteral("\r\nTutar    : 12.345,67"));
    QVERIFY(QFontInfo(d->Label2->font()).fixedPitch());
    QCOMPARE(d->Label3->text(), QStringLiteral("Vadesi geçmiş borcunuz var"));
    QCOMPARE(d->toplam, QStringLiteral("12.345,67"));

    // The demo store has four of each; the usual delivery kind comes second.
    QCOMPARE(d->teslimbox->adet(), 4);
    QCOMPARE(d->teslimbox->secili(), 1);
    QCOMPARE(d->teslimbox->seciliDeger(), 2);
    QCOMPARE(d->boxkargo->adet(), 4);
    // With no cargo kind chosen at open, the firm combo stays empty until a kind is clicked.
    QCOMPARE(d->boxkargo->secili(), -1);
    QCOMPARE(d->kargocombo->count(), 0);
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestOnaySip::kontrollerSirayla_data()
{
    QTest::addColumn<int>("teslim");    // index, -1 none
    QTest::addColumn<int>("kargoTuru"); // index, -1 none
    QTest::addColumn<int>("firma");     // combo index, -1 untouched
    QTest::addColumn<QString>("uyari"); // empty: accepted
    // The rows fix the order of the checks: delivery kind, then cargo kind, then firm. The second
    // row proves the delivery check comes first even when everything else is filled in.
    QTest::newRow("nothing chosen") << -1 << -1 << -1 << TeslimSeciniz;
    QTest::newRow("no delivery kind, the rest chosen") << -1 << 0 << 1 << TeslimSeciniz;
    QTest::newRow("no cargo kind") << 1 << -1 << -1 << KargoTuruSeciniz;
    QTest::newRow("no firm") << 1 << 0 << -1 << KargoSeciniz;
    // Combo index 0 is a blank " " entry and counts as no firm.
    QTest::newRow("the blank firm") << 1 << 0 << 0 << KargoSeciniz;
    QTest::newRow("all three") << 0 << 0 << 2 << QString();
}

void TestOnaySip::kontrollerSirayla()
{
    QFETCH(int, teslim);
    QFETCH(int, kargoTuru);
    QFETCH(int, firma);
    QFETCH(QString, uyari);
    auto d = ac();
    // Called even for -1, because the dialog preselects a delivery kind (index 1 in ozetVeTurler);
    // -1 clears that choice.
    d->teslimbox->setSecili(teslim);
    if (kargoTuru >= 0)
        tikla(d->boxkargo, kargoTuru);
    if (firma >= 0)
        d->kargocombo->setCurrentIndex(firma);
    // Only one warning is ever shown: the first check that fails ends the confirmation.
    QTest::mouseClick(d->evetbuton, Qt::LeftButton);

    if (uyari.isEmpty()) {
        QVERIFY(m_seams->dialogs().isEmpty());
        // Combo index 2 is the second firm, because index 0 is the blank entry, hence KN 2.
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // The second firm of the first cargo kind in the demo store.
        QCOMPARE(d->KN, 2);
        QCOMPARE(d->kt, 1);
        QCOMPARE(d->td, 1);
    } else {
        QCOMPARE(diyaloglar(), QStringList({uyari}));
        QCOMPARE(m_seams->dialogs().first().kind, int(mtUyari));
        // A warning leaves the dialog unaccepted, so result() keeps QDialog's Rejected.
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }
}

void TestOnaySip::tekFirmaKendiligindenSecilir()
{
    auto d = ac();
    // "Şehir İçi Kurye" has one firm.
    tikla(d->boxkargo, 3);
    // Two entries: the blank one and the kind's single firm. With one firm, it is chosen at once
    // at index 1.
    QCOMPARE(d->kargocombo->count(), 2);
    QCOMPARE(d->kargocombo->itemText(0), QStringLiteral(" "));
    QCOMPARE(d->kargocombo->currentIndex(), 1);
    QCOMPARE(d->kargocombo->currentText(), QStringLiteral("ZELVORA MOTO KURYE"));
    QCOMPARE(d->uyarikargo->text(), QStringLiteral("Yalnızca İstanbul içi, 3 saat içinde teslim."));

    // Another kind: the note goes, the list is refilled and nothing is chosen.
    tikla(d->boxkargo, 0);
    QCOMPARE(d->uyarikargo->text(), QString());
    // Kind 0 has four firms plus the blank entry: 5.
    QCOMPARE(d->kargocombo->count(), 5);
    QCOMPARE(d->kargocombo->currentIndex(), -1);
    // The note follows the chosen firm, and the blank entry at index 0 clears it.
    d->kargocombo->setCurrentIndex(1);
    QCOMPARE(d->uyarikargo->text(),
             QStringLiteral("Saat 16:00'ya kadar verilen siparişler aynı gün kargoya teslim edilir."));
    d->kargocombo->setCurrentIndex(0);
    QCOMPARE(d->uyarikargo->text(), QString());
}

void TestOnaySip::tekTeslimTuruSecilir()
{
    // Saves TESLIMCINSI aside and keeps only TESLIMID 1, so the dialog sees a single delivery
    // kind.
    QVERIFY(m_ortam.sql("CREATE TABLE TESLIMYEDEK AS SELECT * FROM TESLIMCINSI;"
                        "DELETE FROM TESLIMCINSI WHERE TESLIMID <> 1"));
    // The guard puts the table back even when a check returns early, because later tests share the
    // same database.
    const auto geriKoy = qScopeGuard([this] {
        m_ortam.sql("DELETE FROM TESLIMCINSI; INSERT INTO TESLIMCINSI SELECT * FROM TESLIMYEDEK;"
                    "DROP TABLE TESLIMYEDEK");
    });
    auto d = ac();
    QCOMPARE(d->teslimbox->adet(), 1);
    // A single delivery kind is chosen on its own, at index 0.
    QCOMPARE(d->teslimbox->secili(), 0);
    QCOMPARE(d->teslimbox->seciliDeger(), 1);
    tikla(d->boxkargo, 0);
    d->kargocombo->setCurrentIndex(2);
    QTest::mouseClick(d->evetbuton, Qt::LeftButton);
    QVERIFY(m_seams->dialogs().isEmpty());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->td, 1);
}

void TestOnaySip::firmasizKargoTuru()
{
    // A cargo kind with no firms, which only a direct insert can make.
    QVERIFY(m_ortam.sql("INSERT INTO KARGOCINSI (KARGOID, ADI) VALUES (90, 'Firmasız Tür')"));
    auto d = ac();
    // Removed right after the dialog opened. The dialog has already read its lists, so it still
    // offers the kind, while later tests see the store as before.
    QVERIFY(m_ortam.sql("DELETE FROM KARGOCINSI WHERE KARGOID = 90"));
    QCOMPARE(d->boxkargo->adet(), 5);
    tikla(d->boxkargo, 4);
    // Only the blank entry, and nothing chosen, so the firm check refuses.
    QCOMPARE(d->kargocombo->count(), 1);
    QCOMPARE(d->kargocombo->currentIndex(), -1);
    QTest::mouseClick(d->evetbuton, Qt::LeftButton);
    QCOMPARE(diyaloglar(), QStringList({KargoSeciniz}));
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

void TestOnaySip::sunucuYokken()
{
    Connection kapali;
    kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    kapali.setParam(QStringLiteral("Port"), QString::number(KapaliPort()));
    // The connection fails, yet the dialog still opens with empty lists and reports the failure
    // once.
    auto d = TONAYSIP::Ac(nullptr, kapali, QString(), m_ortam.sbilgi, QStringLiteral("0,00"));
    QCOMPARE(diyaloglar(), QStringList({QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")}));
    QCOMPARE(d->teslimbox->adet(), 0);
    QCOMPARE(d->boxkargo->adet(), 0);
    QTest::mouseClick(d->evetbuton, Qt::LeftButton);
    // last(), because the connection message comes first.
    QCOMPARE(diyaloglar().last(), TeslimSeciniz);
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

namespace {

// Hosts the basket page inside a tab, with the shared connection and login and its own table. No
// busy indicator is given, unlike Sayfa in the page tests.
struct GonderSayfasi
{
    explicit GonderSayfasi(SepetOrtami &ortam)
    {
        baglam.bagc = &ortam.bagc;
        baglam.sbilgi = &ortam.sbilgi;
        baglam.sepet = &sepet;
        baglam.sayfalar = &sekmeler;
        auto *kap = new QWidget;
        sekmeler.addTab(kap, QStringLiteral("Sepet"));
        sayfa = new TSepetSayfasi(baglam, &araedit, nullptr, kap);
        (new QVBoxLayout(kap))->addWidget(sayfa);
    }
    bool yukle()
    {
        // Both workers of the load: the basket and the account warning,
        // which may end in either order.
        QSignalSpy bitti(sayfa, &TSepetSayfasi::yuklemeBitti);
        QSignalSpy uyari(sayfa, &TSepetSayfasi::uyariBitti);
        sayfa->ssepetShow();
        // The count is checked before waiting because a signal may already have fired, during
        // ssepetShow or while waiting for the other one; wait() alone would then time out.
        return (bitti.count() > 0 || bitti.wait(20000)) && (uyari.count() > 0 || uyari.wait(20000));
    }
    int sec(qsizetype satir) const
    {
        // Reads SEC from the page's own table, not from the server.
        return sepet.value(satir, sepet.indexOf(QStringLiteral("SEC"))).toInt();
    }

    SayfaBaglami baglam;
    Table sepet;
    QTabWidget sekmeler;
    QLineEdit araedit;
    TSepetSayfasi *sayfa = nullptr;
};

} // namespace

void TestOnaySip::siparisGonderilir()
{
    m_ortam.hazirla(2);
    const QList<qint32> satirlar = m_ortam.siranolar();
    // Unmarks the second line on the server, so only the first line is marked for the order.
    m_ortam.isaretle(satirlar.at(1), 0);
    const qsizetype siparislerOnce = m_ortam.oncekiSiparisSayisi();

    GonderSayfasi s(m_ortam);
    QVERIFY(s.yukle());
    // Set after the load so that the load's own warning cannot overwrite it; the dialog's message
    // must then equal this text (checked below).
    s.sayfa->lbluyarbakiye->setText(QStringLiteral("Vadesi geçmiş 10,00 TL borcunuz bulunmaktadır !"));
    QString ozet;
    QString uyari;
    // Registered before the click that opens the dialog, since these steps act inside the dialog
    // while it is open.
    ModaldaYap<TONAYSIP>([&](TONAYSIP *d) {
        ozet = d->Label2->text();
        uyari = d->Label3->text();
        // Kind 3 has a single firm that is chosen on its own, and the delivery kind is
        // preselected, so all three checks pass.
        tikla(d->boxkargo, 3);
        d->aciklamagir->setPlainText(QStringLiteral("Öğleden önce lütfen"));
        QTest::mouseClick(d->evetbuton, Qt::LeftButton);
    });
    QTest::mouseClick(s.sayfa->Button1, Qt::LeftButton);

    // The summary's amount is the page's grand total label, formatted the same way.
    QVERIFY(ozet.endsWith(QStringLiteral("Tutar    : ") + s.sayfa->geneltoplaml->text()));
    QVERIFY(s.sayfa->geneltoplaml->text() != QStringLiteral("0,00"));
    QCOMPARE(uyari, s.sayfa->lbluyarbakiye->text());
    QCOMPARE(diyaloglar(), QStringList({QStringLiteral("Siparişiniz Gönderildi !")}));
    QCOMPARE(m_seams->dialogs().first().kind, int(mtBilgi));

    // The marked line became the order; the unmarked one waits in the basket.
    QCOMPARE(m_ortam.siranolar(), QList<qint32>({satirlar.at(1)}));
    QCOMPARE(s.sepet.recordCount(), 1);
    QCOMPARE(m_ortam.oncekiSiparisSayisi(), siparislerOnce + 1);
}

void TestOnaySip::sunucuKabulEtmezse()
{
    // The server holds no mark while the table shows one: the server finds
    // nothing to order and answers false.
    m_ortam.hazirla(2);
    // Every line is unmarked on the server. Only the page's own table is marked below, so the page
    // sees something to send.
    for (qint32 sirano : m_ortam.siranolar())
        m_ortam.isaretle(sirano, 0);
    const qsizetype siparislerOnce = m_ortam.oncekiSiparisSayisi();
    GonderSayfasi s(m_ortam);
    QVERIFY(s.yukle());
    s.sepet.setRecNo(0);
    s.sepet.edit();
    s.sepet.fieldByName(QStringLiteral("SEC")).setValue(1);
    s.sepet.post();

    ModaldaYap<TONAYSIP>([](TONAYSIP *d) {
        tikla(d->boxkargo, 3);
        QTest::mouseClick(d->evetbuton, Qt::LeftButton);
    });
    // Calls the slot directly; it takes the same path as the button click in siparisGonderilir.
    s.sayfa->Button1Click();

    QCOMPARE(diyaloglar(), QStringList({QStringLiteral("Sipariş Göndermede Hata")}));
    QCOMPARE(m_seams->dialogs().first().kind, int(mtHata));
    // Not reloaded: the marks stay as they were.
    QCOMPARE(s.sec(0), 1);
    QCOMPARE(m_ortam.siranolar().size(), 2);
    QCOMPARE(m_ortam.oncekiSiparisSayisi(), siparislerOnce);
}

void TestOnaySip::vazgecilirse()
{
    m_ortam.hazirla(1);
    const qsizetype siparislerOnce = m_ortam.oncekiSiparisSayisi();
    GonderSayfasi s(m_ortam);
    QVERIFY(s.yukle());
    // Hayır closes the dialog: no message, the basket kept and no order added.
    ModaldaYap<TONAYSIP>([](TONAYSIP *d) { QTest::mouseClick(d->hayirbuton, Qt::LeftButton); });
    s.sayfa->Button1Click();
    QVERIFY(m_seams->dialogs().isEmpty());
    QCOMPARE(m_ortam.siranolar().size(), 1);
    QCOMPARE(m_ortam.oncekiSiparisSayisi(), siparislerOnce);
}

QTEST_MAIN(TestOnaySip)
#include "tst_onaysip.moc"
