// The "Sanal Pos" page: the payment page's address for names with blanks,
// "&" and Turkish letters, the page against a real server and its web host,
// a balance that does not come, and the desktop's browser where the embedded
// one is missing.
#include "promotions/sanalpos.h"

#include "../account/hesaptesti.h"
#include "service/baglantiac.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace zelvora;

namespace {

// This is compared verbatim, \r\n included, with the dialog shown when the balance cannot be
// fetched.
const QString baglantiHatasi = QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !");
// This is compared verbatim with the warning shown when neither the embedded view nor the desktop
// can open the payment page.
const QString guvenliDegil =
    QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz");

// A desktop without a browser to hand the page to.
class TarayicisizSeams final : public ScriptedSeams
{
public:
    // The request still passes through the base class, so the attempt stays in the recorded
    // events. Returning false reports that no browser took the address.
    bool openUrl(const QUrl &url) override
    {
        ScriptedSeams::openUrl(url);
        return false;
    }
};

// The page as the main window holds it: a tab after "Stok Listesi".
struct SanalPosSekmesi
{
    // The first tab becomes current as soon as it is added, so the Sanal Pos tab sits behind it.
    // The page therefore starts its work only when goster switches to it. The resize and show give
    // the web view a real window to load into.
    explicit SanalPosSekmesi(SayfaBaglami &baglam)
    {
        sekmeler.addTab(new QWidget, QStringLiteral("Stok Listesi"));
        sayfa = new TSanalPosSayfasi(baglam);
        sekmeler.addTab(sayfa, QStringLiteral("Sanal Pos"));
        sekmeler.resize(1000, 700);
        sekmeler.show();
    }

    // Brings the page forward and waits until its showing has ended.
    bool goster()
    {
        // The spy is set up before the switch. count()>0 covers a showing that ended inside
        // setCurrentWidget. A timeout after 20 s returns false, which the callers' QVERIFY turns
        // into a failure.
        QSignalSpy bitti(sayfa, &TSanalPosSayfasi::yuklemeBitti);
        sekmeler.setCurrentWidget(sayfa);
        return bitti.count() > 0 || bitti.wait(20000);
    }

    QTabWidget sekmeler;
    // After addTab the tab widget owns the page and deletes it with itself.
    TSanalPosSayfasi *sayfa = nullptr;
};

} // namespace

class TestSanalPos : public QObject, private HesapTesti
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void adres_data();
    void adres();
    void odemeSayfasiAcilir();
    void herGosterimdeSorulur();
    void bakiyeGelmezse();
    void gomuluTarayiciYoksa();
    void hicTarayiciYoksa();

private:
    QString webAdresi() const;
    QString bakiye() const;

    // This is the page's login record, a copy of the real one. Tests change its customer name, and
    // the page reads it through m_baglam.
    TSonucBilgisi m_bilgi;
    // This keeps the caller's QtWebEngine process path, so cleanup can undo the bogus paths that
    // some tests set. A null value means the variable was not set at all.
    QByteArray m_sureclerYolu;
};

void TestSanalPos::initTestCase()
{
    hesabiAc();
    // qgetenv returns a null array when the variable is absent, and a non-null array when it is
    // set, even to nothing.
    m_sureclerYolu = qgetenv("QTWEBENGINEPROCESS_PATH");
}

void TestSanalPos::init()
{
    testBasi();
    // The deployment's web address points at the test server's HTTP port, so the payment page is
    // fetched from it.
    m_seams->deployment.webAdresi = webAdresi();
    // The customer as the login record has it, with a name that needs
    // encoding in an address.
    m_bilgi.Kopyala(m_ortam.sbilgi);
    m_bilgi.setCariAdi(QStringLiteral("Demir & Eş Oto Yedek"));
    m_baglam.sbilgi = &m_bilgi;
}

void TestSanalPos::cleanup()
{
    // Restores the process path exactly as it was at start, either unset or set back to the saved
    // value.
    if (m_sureclerYolu.isNull())
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    else
        qputenv("QTWEBENGINEPROCESS_PATH", m_sureclerYolu);
    testSonu();
}

QString TestSanalPos::webAdresi() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_ortam.sunucu.httpPort()) +
           QLatin1Char('/');
}

// What the server answers for the customer, asked directly.
QString TestSanalPos::bakiye() const
{
    // A connection of its own, outside the page, gives the figure the page is expected to put in
    // the address.
    auto c = m_ortam.sunucu.openConnection();
    TServerMethods1Client istemci(c.get());
    return istemci.CariDurumVer(m_ortam.sbilgi.CARINO());
}

void TestSanalPos::adres_data()
{
    QTest::addColumn<QString>("web");
    QTest::addColumn<int>("carino");
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QString>("bakiye");
    QTest::addColumn<QString>("beklenen");
    // ş is C5 9F in UTF-8, Ş C5 9E; "," is 2C, "&" 26, a blank 20.
    QTest::newRow("blanks, & and ş") << QStringLiteral("http://127.0.0.1:8080/") << 1
                                     << QStringLiteral("Demir & Eş Oto Yedek") << QStringLiteral("1234,56B")
                                     << QStringLiteral(
                                            "http://127.0.0.1:8080/dravello.html?carino=1&sube=MERKEZ"
                                            "&firmasi=Demir%20%26%20E%C5%9F%20Oto%20Yedek"
                                            "&bakiye=1234%2C56B");
    // The expected address keeps the scheme, host and port but drops the "/b2b/" folder, so the
    // page is placed at the site root.
    QTest::newRow("https, port and a folder of its own")
        << QStringLiteral("https://odeme.zelvora.test:8443/b2b/") << 120 << QStringLiteral("Şahin&Ortak")
        << QStringLiteral("0,00")
        << QStringLiteral("https://odeme.zelvora.test:8443/dravello.html?carino=120&sube=MERKEZ"
                          "&firmasi=%C5%9Eahin%26Ortak&bakiye=0%2C00");
    // Without a port in the input, none appears in the result.
    QTest::newRow("no port given") << QStringLiteral("https://www.zelvora.test/") << 7
                                   << QStringLiteral("Kaya Oto") << QStringLiteral("10,00A")
                                   << QStringLiteral(
                                          "https://www.zelvora.test/dravello.html?carino=7&sube=MERKEZ"
                                          "&firmasi=Kaya%20Oto&bakiye=10%2C00A");
}

void TestSanalPos::adres()
{
    QFETCH(QString, web);
    QFETCH(int, carino);
    QFETCH(QString, firma);
    QFETCH(QString, bakiye);
    QFETCH(QString, beklenen);
    // In every row the result carries sube=MERKEZ whatever the inputs are.
    const QUrl adres = OdemeSayfasiAdresi(web, carino, firma, bakiye);
    // FullyEncoded is used so that the exact percent escapes are compared, not a decoded form.
    QCOMPARE(adres.toString(QUrl::FullyEncoded), beklenen);
    QVERIFY(adres.isValid());
    // The web host reads back what was put in.
    const QUrlQuery sorgu(adres);
    // Decoding each query item must give back the input unchanged, including "&" and Turkish
    // letters that were escaped on the way in.
    QCOMPARE(sorgu.queryItemValue(QStringLiteral("carino"), QUrl::FullyDecoded), QString::number(carino));
    QCOMPARE(sorgu.queryItemValue(QStringLiteral("sube"), QUrl::FullyDecoded), QStringLiteral("MERKEZ"));
    QCOMPARE(sorgu.queryItemValue(QStringLiteral("firmasi"), QUrl::FullyDecoded), firma);
    QCOMPARE(sorgu.queryItemValue(QStringLiteral("bakiye"), QUrl::FullyDecoded), bakiye);
}

void TestSanalPos::odemeSayfasiAcilir()
{
    // The balance is asked for before the page, and it must not be empty for the text check at the
    // end to mean anything.
    const QString beklenenBakiye = bakiye();
    QVERIFY(!beklenenBakiye.isEmpty());
    SanalPosSekmesi s(m_baglam);
    // On success the page must not ask to go back to the stock list.
    QSignalSpy geriDon(s.sayfa, &TSanalPosSayfasi::stokListesiIstendi);
    QVERIFY(s.goster());

    // The balance is escaped with QUrl::toPercentEncoding, matching the data rows where ","
    // becomes %2C.
    const QString beklenen = webAdresi() + QStringLiteral("dravello.html?carino=1&sube=MERKEZ") +
                             QStringLiteral("&firmasi=Demir%20%26%20E%C5%9F%20Oto%20Yedek&bakiye=") +
                             QString::fromLatin1(QUrl::toPercentEncoding(beklenenBakiye));
    QCOMPARE(s.sayfa->adres().toString(QUrl::FullyEncoded), beklenen);
    QCOMPARE(geriDon.count(), 0);
    QVERIFY(m_seams->dialogs().isEmpty());
    // No "open:" event means the desktop browser was not used, because the embedded view handled
    // the address.
    QVERIFY(!m_seams->events().join(QLatin1Char('\n')).contains(QStringLiteral("open:")));

    auto *sitem = s.sayfa->findChild<QWebEngineView *>(QStringLiteral("sitem"));
    QVERIFY(sitem);
    QCOMPARE(sitem->url(), s.sayfa->adres());

    // The web host shows the customer's name and balance as they were.
    QSignalSpy yuklendi(sitem, &QWebEngineView::loadFinished);
    // The address checks above already ran, so a platform where WebEngine never finishes loading
    // only skips the part about rendered content.
    if (!yuklendi.wait(30000))
        QSKIP("Qt WebEngine did not finish loading under this platform; the address is covered above");
    QCOMPARE(yuklendi.first().first().toBool(), true);
    QString metin;
    bool cevaplandi = false;
    // toPlainText answers asynchronously. The callback stores the text and sets a flag, and
    // QTRY_VERIFY_WITH_TIMEOUT keeps the event loop running until the flag is set.
    sitem->page()->toPlainText([&](const QString &m) {
        metin = m;
        cevaplandi = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(cevaplandi, 15000);
    // The name must appear decoded, with "&" and "ş" intact.
    QVERIFY2(metin.contains(QStringLiteral("Demir & Eş Oto Yedek")), qPrintable(metin));
    QVERIFY2(metin.contains(beklenenBakiye), qPrintable(metin));
}

void TestSanalPos::herGosterimdeSorulur()
{
    SanalPosSekmesi s(m_baglam);
    QVERIFY(s.goster());
    const QUrl ilk = s.sayfa->adres();
    QVERIFY(!ilk.isEmpty());

    // Every showing asks anew and builds the address from the login record
    // as it is then.
    m_bilgi.setCariAdi(QStringLiteral("Yeni Ad"));
    // Switching to the first tab and back makes the second goster a real new showing.
    s.sekmeler.setCurrentIndex(0);
    QVERIFY(s.goster());
    QCOMPARE(QUrlQuery(s.sayfa->adres()).queryItemValue(QStringLiteral("firmasi"), QUrl::FullyDecoded),
             QStringLiteral("Yeni Ad"));
    // The second showing reuses the view instead of adding another one.
    QCOMPARE(s.sayfa->findChildren<QWebEngineView *>().size(), 1);
}

void TestSanalPos::bakiyeGelmezse()
{
    SanalPosSekmesi s(m_baglam);
    // The server is stopped after the tab is built but before showing, so it is the balance
    // request that fails.
    m_ortam.sunucu.stop();
    QSignalSpy geriDon(s.sayfa, &TSanalPosSayfasi::stokListesiIstendi);
    QVERIFY(s.goster());

    const QList<MesajIstegi> diyaloglar = m_seams->dialogs();
    QCOMPARE(diyaloglar.size(), 1);
    QCOMPARE(diyaloglar.first().text, baglantiHatasi);
    QCOMPARE(diyaloglar.first().kind, int(mtHata));
    // The error dialog offers a single "Tamam" button.
    QCOMPARE(diyaloglar.first().buttonCaptions(), QStringList{QStringLiteral("Tamam")});
    // After the error the page asks once to return to the stock list.
    QCOMPARE(geriDon.count(), 1);
    // No address is built and no web view is created when the balance is missing.
    QVERIFY(s.sayfa->adres().isEmpty());
    QVERIFY(!s.sayfa->findChild<QWebEngineView *>());
    // Every attempt of the quiet opening told its own reason first.
    QCOMPARE(m_seams->messages().size(), BaglantiDenemeSayisi);
}

void TestSanalPos::gomuluTarayiciYoksa()
{
    // A process path that does not exist makes GomuluTarayiciVar report no embedded browser.
    qputenv("QTWEBENGINEPROCESS_PATH", QByteArrayLiteral("/nonexistent/QtWebEngineProcess"));
    QVERIFY(!GomuluTarayiciVar());
    SanalPosSekmesi s(m_baglam);
    QVERIFY(s.goster());
    QVERIFY(!s.sayfa->adres().isEmpty());
    // The address is still built and handed to the desktop, which the seams record as "open:"
    // followed by the address.
    QVERIFY(m_seams->events().contains(QStringLiteral("open:") + s.sayfa->adres().toString()));
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(!s.sayfa->findChild<QWebEngineView *>());
}

void TestSanalPos::hicTarayiciYoksa()
{
    m_seams.reset();
    auto *seams = new TarayicisizSeams;
    m_seams.reset(seams);
    // The web address has to be set again, because it belonged to the seams object just replaced.
    m_seams->deployment.webAdresi = webAdresi();
    qputenv("QTWEBENGINEPROCESS_PATH", QByteArrayLiteral("/nonexistent/QtWebEngineProcess"));
    SanalPosSekmesi s(m_baglam);
    QSignalSpy geriDon(s.sayfa, &TSanalPosSayfasi::stokListesiIstendi);
    QVERIFY(s.goster());
    const QList<MesajIstegi> diyaloglar = m_seams->dialogs();
    QCOMPARE(diyaloglar.size(), 1);
    // The warning is of kind mtUyari, and unlike a missing balance it does not send the user back
    // to the stock list.
    QCOMPARE(diyaloglar.first().text, guvenliDegil);
    QCOMPARE(diyaloglar.first().kind, int(mtUyari));
    QCOMPARE(geriDon.count(), 0);
}

QTEST_MAIN(TestSanalPos)
#include "tst_sanalpos.moc"
