// The customer selection against a real server: the details panel of the
// focused customer, the printed reports of the list's menu with their files
// in the documents folder, and the open balances of the focused customer.
#include "account/bakiyesiparisler.h"
#include "grid/grid.h"
#include "modalbekcisi.h"
#include "modalda.h"
#include "representative/seccari.h"
#include "representative/tarihsec.h"
#include "scriptedseams.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "table/table.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zelvora;

namespace {

// The exact dialog text that belgelerKlasoruYok expects from the window when no documents folder
// can be made. It is compared whole, so any change to the window's wording must be mirrored here.
const QString BelgelerYok = QStringLiteral("Belgeler klasörü bulunamadı; belge kaydedilemedi.");

// The demo store's representatives, each bound to a workstation of his own.
const QString Ahmet = QStringLiteral("AHMET"); // ZLVDEMO10, kind 1, AHMET YILMAZ's customers
// Both names go to giris and raporBoyu as login names. The tests check that the returned record's
// ADI echoes the name, and that MusteriTipi is 1 for AHMET and 2 for AYSE.
const QString Ayse = QStringLiteral("AYSE");   // ZLVDEMO12, kind 2, every customer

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

QByteArray dosyaIcerigi(const QString &yol)
{
    QFile f(yol);
    // A file that cannot be opened reads as an empty array, so a missing report fails the
    // startsWith("%PDF") checks instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool dosyaYaz(const QString &yol, const QByteArray &icerik)
{
    QFile f(yol);
    // True only when the file opened truncated and every byte was written. The tests use it to
    // plant a stale "eski" report that the window must replace or remove.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(icerik) == icerik.size();
}

// The selection window over a login record, shown as the opener shows it.
struct Secim
{
    Secim(Connection *bag, TSonucBilgisi *bilgi)
    {
        // Owned through pencere, so the window is destroyed when the Secim goes out of scope at
        // the end of each test.
        pencere = std::make_unique<Tseccari>();
        pencere->bag = bag;
        pencere->bilgim = bilgi;
        pencere->show();
    }

    template<typename T> T *bul(const char *ad) const
    {
        // Looks a child up by object name and gives null when no child of that type has the name,
        // which is why the panel() and menu() results are checked with QVERIFY before use.
        return pencere->findChild<T *>(QString::fromLatin1(ad));
    }
    grid::Grid *grid() const { return bul<grid::Grid>("cxGrid1"); }
    QGroupBox *panel() const { return bul<QGroupBox>("cariBilgileri"); }
    QString etiket(const char *ad) const
    {
        auto *l = bul<QLabel>(ad);
        // A missing label comes back as "<yok:name>" rather than a null dereference, so QCOMPARE's
        // failure message shows which label was absent.
        return l ? l->text() : QStringLiteral("<yok:%1>").arg(QLatin1String(ad));
    }
    QAction *menu(const char *ad) const { return bul<QAction>(ad); }

    // The table row of customer `carino` in the list; -1 when not listed.
    qsizetype satiri(qint32 carino) const
    {
        const Table *t = grid()->table();
        // The grid has no table before the first search, so the customer then counts as unlisted.
        if (!t)
            return -1;
        const int kolon = t->indexOf(QStringLiteral("CARINO"));
        // A linear scan over the CARINO column in which the first matching row wins.
        for (qsizetype r = 0; r < t->recordCount(); ++r) {
            if (t->value(r, kolon).toInt() == carino)
                return r;
        }
        return -1;
    }

    // Enter in the search box; true once customer `carino` is listed and
    // focused.
    bool ara(const QString &metin, qint32 carino)
    {
        auto *kutu = bul<QLineEdit>("NEdit1");
        kutu->setText(metin);
        // Return in the box starts the search, but the result arrives later, so the list is polled
        // for up to 30 seconds.
        QTest::keyClick(kutu, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return satiri(carino) >= 0; }, 30000))
            return false;
        // The row is looked up again and the focus is read back, so false also covers a focus the
        // grid did not take.
        grid()->focusTableRow(satiri(carino));
        return grid()->focusedTableRow() == satiri(carino);
    }

    std::unique_ptr<Tseccari> pencere;
};

// Fills in "Tarih Seç" when it comes up and notes whether it asked for one
// day or two.
struct TarihPenceresi
{
    // The defaults give a three-year range ending today, and both pickers are set even when only
    // one is shown.
    QDate ilk = QDate::currentDate().addYears(-3);
    QDate son = QDate::currentDate();
    // Counts how often the dialog came up, so a test can tell that exactly one menu action asked
    // for dates.
    int acildi = 0;
    // True when the second picker was visible, that is, when the report asked for a range rather
    // than a single day.
    bool ikinciGorunur = false;

    void bekle()
    {
        // Each test calls bekle before triggering the menu action that brings the dialog up. The
        // handler fills both pickers and then clicks Button1.
        ModaldaYap<Ttarihsec>([this](Ttarihsec *t) {
            ++acildi;
            ikinciGorunur = !t->DateTimePicker2->isHidden();
            t->DateTimePicker1->setDate(ilk);
            t->DateTimePicker2->setDate(son);
            t->Button1->click();
        });
    }
};

} // namespace

// QtTest runs initTestCase once, then init, each slot and cleanup in turn, so every test gets a
// fresh home folder, fresh seams and a running server.
class TestSeccari : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cariBilgileri_data();
    void cariBilgileri();
    void menuOdakliSatirIster();
    void rapor7OdaktakiCariyeAit_data();
    void rapor7OdaktakiCariyeAit();
    void raporYalnizKendiOturumuna();
    void raporAdlariCakismaz();
    void belgelerKlasoruYok();
    void alinamayanRaporDosyaBirakmaz();
    void bakiyeleriGoster_data();
    void bakiyeleriGoster();

private:
    // Logs the window's connection in as `kullanici` and gives the record
    // his workstation gets; an empty one when the login was refused.
    std::unique_ptr<TSonucBilgisi> giris(const QString &kullanici);
    // Follows the current m_ev, so it points into each test's own temporary home.
    QString belgeler() const { return m_ev->path() + QStringLiteral("/Documents"); }
    QStringList belgeDosyalari() const
    {
        // Returns names only, sorted by name. raporAdlariCakismaz relies on this order when it
        // compares against its sorted list.
        return QDir(belgeler()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The size of a report asked for directly on a session of `kullanici`.
    qint64 raporBoyu(const QString &kullanici, qint32 idno, int raporno, qint32 carino) const;

    // Started once in initTestCase; init restarts it when an earlier test left it stopped.
    TestServer m_server{400};
    // The window's connection. initTestCase points it at the local server and giris logs it in.
    Connection m_bag;
    // Recreated in init, so the events, dialogs, messages and errors a test sees come from that
    // test alone.
    std::unique_ptr<ScriptedSeams> m_seams;
    std::unique_ptr<QTemporaryDir> m_ev;
    // HOME as it was before init changed it; cleanup puts it back.
    QByteArray m_eskiEv;
};

void TestSeccari::initTestCase()
{
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
    m_bag.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    m_bag.setParam(QStringLiteral("Port"), QString::number(m_server.port()));
    // The expected label texts, such as the discount "7,5" and the balance amount, are written in
    // this locale's number format.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TestSeccari::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
    m_ev = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ev->isValid());
    // HOME must be saved before it is pointed at the temporary folder.
    m_eskiEv = qgetenv("HOME");
    // The documents folder is the XDG one under the home folder.
    qputenv("HOME", m_ev->path().toUtf8());
    // Without this folder the reports have nowhere to go; belgelerKlasoruYok removes it on
    // purpose.
    QVERIFY(QDir(m_ev->path()).mkpath(QStringLiteral("Documents")));
    // alinamayanRaporDosyaBirakmaz stops the server and restarts it only at its very end, so a
    // failure in between would leave it stopped for the next test.
    if (!m_server.running()) {
        QString hata;
        QVERIFY2(m_server.restart(&hata), qPrintable(hata));
    }
}

void TestSeccari::cleanup()
{
    // HOME is restored before the temporary folder is deleted, so it never names a folder that is
    // gone.
    qputenv("HOME", m_eskiEv);
    m_seams.reset();
    m_ev.reset();
}

std::unique_ptr<TSonucBilgisi> TestSeccari::giris(const QString &kullanici)
{
    auto bilgi = std::make_unique<TSonucBilgisi>();
    // A refused login returns the empty record, so the caller's ADI comparison fails instead of
    // the test crashing.
    if (!m_server.oturumAc(m_bag, kullanici))
        return bilgi;
    // The record is fetched on a second connection for the same user. Kopyala copies it into the
    // record this function owns, so it outlives that connection, which closes on return.
    auto baglanti = m_server.openConnection(kullanici);
    TServerMethods1Client istemci(baglanti.get());
    // A null answer leaves the record empty.
    if (const TSonucBilgisi *kayit = istemci.BuyukGetir(m_server.istasyon(kullanici)))
        bilgi->Kopyala(*kayit);
    return bilgi;
}

qint64 TestSeccari::raporBoyu(const QString &kullanici, qint32 idno, int raporno, qint32 carino) const
{
    auto baglanti = m_server.openConnection(kullanici);
    TServerMethods1Client istemci(baglanti.get());
    qint64 boy = -1;
    // Dates go over as day counts from 30 December 1899, so 1 January 2000 would be 36526. The
    // range sent covers the last 1000 days up to today.
    const double bugun = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    istemci.RaporGetir(raporno, raporno, idno, carino, QStringLiteral("."), bugun - 1000, bugun, boy);
    return boy;
}

// ------------------------------------------------------------ the panel

void TestSeccari::cariBilgileri_data()
{
    // Each row gives the search text, the customer it should find and the expected texts of the
    // value labels.
    QTest::addColumn<QString>("arama");
    QTest::addColumn<qint32>("carino");
    QTest::addColumn<QStringList>("beklenen"); // name=value of every value label

    // Each expected entry is the label's object name, then '=', then its text. An empty text after
    // '=' means the label must be blank.
    QTest::newRow("second address line, fax and 5 %")
        << QStringLiteral("ULUDAG") << 6
        << QStringList{QStringLiteral("carikod=120.16.0006"),
                       QStringLiteral("cariadi=ULUDAĞ OTO YEDEK PARÇA"),
                       QStringLiteral("yetkili=Cem Uludağ"),
                       QStringLiteral("ozelkod=BAYİ"),
                       QStringLiteral("anagrup=BAYİLER"),
                       QStringLiteral("altgrup=BURSA"),
                       QStringLiteral("adres1=BEŞEVLER OTO SANAYİ 11. BLOK NO:3"),
                       QStringLiteral("adres2=DÜKKAN 2"),
                       QStringLiteral("ilce=OSMANGAZİ/BURSA"),
                       QStringLiteral("telefon1=0224 443 16 16"),
                       QStringLiteral("telefon2=0224 773 02 92"),
                       QStringLiteral("fax1=0224 443 16 19"),
                       QStringLiteral("fax2="),
                       QStringLiteral("gsm=0532 700 16 16"),
                       QStringLiteral("vergi=OSMANGAZİ V.D./8890331245"),
                       QStringLiteral("email=siparis@uludagoto.com.tr"),
                       QStringLiteral("indirim=5"),
                       QStringLiteral("vade=60")};
    QTest::newRow("no second address line, 7.5 %")
        << QStringLiteral("YILDIZ OTOMOT") << 3
        << QStringList{QStringLiteral("carikod=120.35.0003"),
                       QStringLiteral("cariadi=YILDIZ OTOMOTİV SAN. VE TİC. A.Ş."),
                       QStringLiteral("yetkili=Elif Yıldız"),
                       QStringLiteral("ozelkod=BAYİ"),
                       QStringLiteral("anagrup=BAYİLER"),
                       QStringLiteral("altgrup=İZMİR"),
                       QStringLiteral("adres1=IŞIKKENT SANAYİ 3. BLOK NO:41"),
                       QStringLiteral("adres2="),
                       QStringLiteral("ilce=BORNOVA/İZMİR"),
                       QStringLiteral("telefon1=0232 472 55 60"),
                       QStringLiteral("telefon2=0232 577 99 74"),
                       QStringLiteral("fax1=0232 472 55 69"),
                       QStringLiteral("fax2="),
                       QStringLiteral("gsm=0542 318 90 44"),
                       QStringLiteral("vergi=BORNOVA V.D./9680221437"),
                       QStringLiteral("email=info@yildizotomotiv.com.tr"),
                       QStringLiteral("indirim=7,5"),
                       QStringLiteral("vade=60")};
}

void TestSeccari::cariBilgileri()
{
    QFETCH(QString, arama);
    QFETCH(qint32, carino);
    QFETCH(QStringList, beklenen);

    // AYSE is kind 2 and may see every customer, so both rows' customers can be found.
    auto bilgi = giris(Ayse);
    QCOMPARE(bilgi->ADI(), Ayse);
    QCOMPARE(bilgi->MusteriTipi(), 2);
    Secim s(&m_bag, bilgi.get());
    QVERIFY(s.panel());
    QCOMPARE(s.panel()->title(), QStringLiteral("Cari Bilgileri"));
    // Nothing is listed yet, so there is nothing to show.
    QVERIFY(s.panel()->isHidden());

    // ara fails the test if the customer is never listed or cannot be focused.
    QVERIFY(s.ara(arama, carino));
    QTRY_VERIFY(!s.panel()->isHidden());
    for (const QString &ikili : beklenen) {
        // The name is everything before the first '='. section(..., 1) keeps everything after it,
        // so an entry such as "fax2=" compares against an empty label.
        const QString ad = ikili.section(QLatin1Char('='), 0, 0);
        QCOMPARE(s.etiket(ad.toLatin1().constData()), ikili.section(QLatin1Char('='), 1));
    }

    // The balance: its size in the money format and the side it is on.
    const QString toplam = m_server.sql(
        QStringLiteral("SELECT printf('%.2f', SUM(BORC - ALACAK)) FROM CARIHAREKET WHERE CARINO = %1")
            .arg(carino));
    QVERIFY(!toplam.isEmpty());
    const double bakiye = toplam.toDouble();
    // A positive balance is on the debit side and a negative one on the credit side. Zero has no
    // side and leaves a trailing space after the amount. For example, -1234.5 expects "1.234,50
    // Alacaklı".
    const QString taraf = bakiye > 0   ? QStringLiteral("Borçlu")
                          : bakiye < 0 ? QStringLiteral("Alacaklı")
                                       : QString();
    QCOMPARE(s.etiket("bakiye"), QLocale(QLocale::Turkish, QLocale::Turkey).toString(qAbs(bakiye), 'f', 2) +
                                     QLatin1Char(' ') + taraf);

    // A search that finds nobody leaves no customer to show.
    s.bul<QLineEdit>("NEdit1")->setText(QStringLiteral("HIC BOYLE BIR CARI YOK"));
    QTest::keyClick(s.bul<QLineEdit>("NEdit1"), Qt::Key_Return);
    // The emptied list is awaited for up to 30 seconds before the panel is checked.
    QTRY_COMPARE_WITH_TIMEOUT(s.grid()->table()->recordCount(), qsizetype(0), 30000);
    QTRY_VERIFY(s.panel()->isHidden());
}

// ------------------------------------------------------------ the menu

void TestSeccari::menuOdakliSatirIster()
{
    auto bilgi = giris(Ahmet);
    QCOMPARE(bilgi->ADI(), Ahmet);
    Secim s(&m_bag, bilgi.get());
    // The spy is attached before any action, so any download attempt would be recorded.
    QSignalSpy indirildi(s.pencere.get(), &Tseccari::raporIndirildi);
    // Records the modal windows that come up while it lives; none may appear here.
    ModalBekcisi bekci;
    // The customer reports and the balances are for the focused customer:
    // without one nothing opens.
    for (const char *oge : {"C1", "B1", "CariAlSatTablosuSatcl1"}) {
        // QVERIFY2 names the action that was not found.
        QAction *a = s.menu(oge);
        QVERIFY2(a, oge);
        a->trigger();
    }
    // Gives any queued reaction 200 ms to show up before asserting that nothing happened.
    QTest::qWait(200);
    QVERIFY(bekci.gorulen().isEmpty());
    QVERIFY(indirildi.isEmpty());
    QVERIFY(belgeDosyalari().isEmpty());

    QCOMPARE(s.menu("C1")->text(), QStringLiteral("Cari Özeti Göster"));
    QCOMPARE(s.menu("B1")->text(), QStringLiteral("Bakiyelerini Göster"));
    QCOMPARE(s.menu("CariAlSatTablosuSatcl1")->text(), QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    // Only its text is checked here. It needs no focused customer and is triggered in
    // raporAdlariCakismaz.
    QCOMPARE(s.menu("CariTopluAlacakVadeleri1")->text(), QStringLiteral("Cari Toplu Alacak Vadeleri"));
}

void TestSeccari::rapor7OdaktakiCariyeAit_data()
{
    // The customer number written into the login record before the window opens.
    QTest::addColumn<qint32>("girisCarisi");
    // Right after the login no customer is acted for yet.
    QTest::newRow("login record without a customer") << 0;
    // Another representative's customer: the server gives AHMET nothing for it.
    QTest::newRow("login record on a customer out of reach") << 3;
}

void TestSeccari::rapor7OdaktakiCariyeAit()
{
    QFETCH(qint32, girisCarisi);
    auto bilgi = giris(Ahmet);
    QCOMPARE(bilgi->ADI(), Ahmet);
    QCOMPARE(bilgi->MusteriTipi(), 1);
    // Set on the login record so the test can show that the report ignores it.
    bilgi->setCARINO(girisCarisi);
    // The login record's customer has no such report for this login.
    QCOMPARE(raporBoyu(Ahmet, bilgi->Sirano(), 7, girisCarisi), qint64(0));

    Secim s(&m_bag, bilgi.get());
    QVERIFY(s.ara(QStringLiteral("ULUDAG"), 6));
    QSignalSpy indirildi(s.pencere.get(), &Tseccari::raporIndirildi);
    TarihPenceresi tarih;
    tarih.bekle();
    s.menu("CariAlSatTablosuSatcl1")->trigger();
    QCOMPARE(tarih.acildi, 1);
    // This report asks for a date range.
    QVERIFY(tarih.ikinciGorunur);
    QVERIFY(indirildi.wait(30000));
    // The signal's first argument is true on success.
    QCOMPARE(indirildi.constFirst().constFirst().toBool(), true);

    // Files are named rapor<report>_<customer>.pdf, here report 7 for customer 6.
    const QString yol = belgeler() + QStringLiteral("/rapor7_6.pdf");
    QCOMPARE(belgeDosyalari(), QStringList{QStringLiteral("rapor7_6.pdf")});
    QVERIFY(dosyaIcerigi(yol).startsWith("%PDF"));
    // The saved file is handed to the desktop exactly once, as a file URL.
    QCOMPARE(acilanlar(*m_seams), QStringList{QUrl::fromLocalFile(yol).toString()});
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
    // The report asked for nobody to be acted for.
    QCOMPARE(bilgi->CARINO(), girisCarisi);
}

void TestSeccari::raporYalnizKendiOturumuna()
{
    auto ahmet = giris(Ahmet);
    auto ayse = giris(Ayse);
    QCOMPARE(ahmet->ADI(), Ahmet);
    QCOMPARE(ayse->ADI(), Ayse);
    // Both may see customer 6, each under his own login number.
    QVERIFY(raporBoyu(Ahmet, ahmet->Sirano(), 7, 6) > 0);
    QVERIFY(raporBoyu(Ayse, ayse->Sirano(), 7, 6) > 0);
    // A login number that is not the session's own opens nothing, in either
    // direction: the scope is the session's, never the number sent.
    QCOMPARE(raporBoyu(Ayse, ahmet->Sirano(), 7, 6), qint64(0));
    QCOMPARE(raporBoyu(Ahmet, ayse->Sirano(), 7, 6), qint64(0));
}

void TestSeccari::raporAdlariCakismaz()
{
    auto bilgi = giris(Ahmet);
    QCOMPARE(bilgi->ADI(), Ahmet);
    Secim s(&m_bag, bilgi.get());
    QSignalSpy indirildi(s.pencere.get(), &Tseccari::raporIndirildi);
    // Last time's summary of customer 15 is replaced, not kept.
    QVERIFY(dosyaYaz(belgeler() + QStringLiteral("/rapor6_15.pdf"), "eski"));

    // Report 6 of customer 15 and report 7 of customer 14 once shared rapor21.pdf.
    QVERIFY(s.ara(QStringLiteral("YUKSEL OTO"), 15));
    TarihPenceresi bir;
    bir.bekle();
    s.menu("C1")->trigger();
    QCOMPARE(bir.acildi, 1);
    // The summary asks for a single day.
    QVERIFY(!bir.ikinciGorunur);
    QVERIFY(indirildi.wait(30000));

    QVERIFY(s.ara(QStringLiteral("ATLAS OTO"), 14));
    TarihPenceresi iki;
    iki.bekle();
    s.menu("CariAlSatTablosuSatcl1")->trigger();
    QCOMPARE(iki.acildi, 1);
    QVERIFY(iki.ikinciGorunur);
    QVERIFY(indirildi.wait(30000));

    // Every customer's receivables: no focused customer needed.
    TarihPenceresi uc;
    uc.bekle();
    s.menu("CariTopluAlacakVadeleri1")->trigger();
    QCOMPARE(uc.acildi, 1);
    QVERIFY(!uc.ikinciGorunur);
    QVERIFY(indirildi.wait(30000));

    // Three actions give three signals, and all of them must report success.
    QCOMPARE(indirildi.size(), 3);
    for (const QList<QVariant> &sinyal : indirildi)
        QCOMPARE(sinyal.constFirst().toBool(), true);
    const QStringList beklenen{QStringLiteral("rapor6_0.pdf"), QStringLiteral("rapor6_15.pdf"),
                               QStringLiteral("rapor7_14.pdf")};
    // Report 6 with customer 0 is the receivables list for every customer. This listing is sorted
    // by name, while the opens checked below follow trigger order.
    QCOMPARE(belgeDosyalari(), beklenen);
    for (const QString &ad : beklenen)
        QVERIFY2(dosyaIcerigi(belgeler() + QLatin1Char('/') + ad).startsWith("%PDF"), qPrintable(ad));
    // Different contents show that the two customer reports were not written to the same file.
    QVERIFY(dosyaIcerigi(belgeler() + QStringLiteral("/rapor6_15.pdf")) !=
            dosyaIcerigi(belgeler() + QStringLiteral("/rapor7_14.pdf")));
    QCOMPARE(acilanlar(*m_seams),
             (QStringList{QUrl::fromLocalFile(belgeler() + QStringLiteral("/rapor6_15.pdf")).toString(),
                          QUrl::fromLocalFile(belgeler() + QStringLiteral("/rapor7_14.pdf")).toString(),
                          QUrl::fromLocalFile(belgeler() + QStringLiteral("/rapor6_0.pdf")).toString()}));
    QVERIFY(m_seams->dialogs().isEmpty());
}

void TestSeccari::belgelerKlasoruYok()
{
    auto bilgi = giris(Ahmet);
    QCOMPARE(bilgi->ADI(), Ahmet);
    Secim s(&m_bag, bilgi.get());
    QVERIFY(s.ara(QStringLiteral("ULUDAG"), 6));
    QSignalSpy indirildi(s.pencere.get(), &Tseccari::raporIndirildi);

    // Removed after the search, so only the report step meets the missing folder.
    QVERIFY(QDir(belgeler()).removeRecursively());
    // A home under a plain file: no documents folder can be made there.
    QFile engel(m_ev->filePath(QStringLiteral("dosya")));
    QVERIFY(engel.open(QIODevice::WriteOnly));
    engel.close();
    // HOME now lies beneath a regular file, so no folder can be created there.
    qputenv("HOME", m_ev->filePath(QStringLiteral("dosya/ev")).toUtf8());
    TarihPenceresi tarih;
    tarih.bekle();
    s.menu("C1")->trigger();
    QCOMPARE(tarih.acildi, 1);
    // Told at once, and nothing is fetched or written.
    QCOMPARE(indirildi.size(), 1);
    QCOMPARE(indirildi.constFirst().constFirst().toBool(), false);
    QCOMPARE(m_seams->dialogs().size(), 1);
    QCOMPARE(m_seams->dialogs().constFirst().text, BelgelerYok);
    QVERIFY(acilanlar(*m_seams).isEmpty());
    // The temporary folder holds only the blocking file, so nothing was created beneath it.
    QCOMPARE(QDir(m_ev->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("dosya")});
    // A report path built on an empty folder would land at the filesystem root; nothing may be
    // written there either.
    QVERIFY(!QFile::exists(QStringLiteral("/rapor6_6.pdf")));
}

void TestSeccari::alinamayanRaporDosyaBirakmaz()
{
    auto bilgi = giris(Ahmet);
    QCOMPARE(bilgi->ADI(), Ahmet);
    Secim s(&m_bag, bilgi.get());
    QVERIFY(s.ara(QStringLiteral("ULUDAG"), 6));
    QSignalSpy indirildi(s.pencere.get(), &Tseccari::raporIndirildi);
    // Plants a stale file under the name that the summary of customer 6 gets.
    QVERIFY(dosyaYaz(belgeler() + QStringLiteral("/rapor6_6.pdf"), "eski"));

    // Stopped after the search, so the list is already there but the report request cannot reach
    // the server.
    m_server.stop();
    TarihPenceresi tarih;
    tarih.bekle();
    s.menu("C1")->trigger();
    // The failure signal still arrives; the test waits for it for up to 30 seconds.
    QVERIFY(indirildi.wait(30000));
    QCOMPARE(indirildi.constFirst().constFirst().toBool(), false);
    // The old file is gone, nothing opens and nobody is told.
    QVERIFY(belgeDosyalari().isEmpty());
    QVERIFY(acilanlar(*m_seams).isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());

    QString hata;
    // Restarted here; init also restarts it if a failure ends the test before this line.
    QVERIFY2(m_server.restart(&hata), qPrintable(hata));
}

// ------------------------------------------------------------ the balances

void TestSeccari::bakiyeleriGoster_data()
{
    QTest::addColumn<QString>("kullanici");
    // Whether the login's kind also gets the ILKFIYAT column and the F1 price menu.
    QTest::addColumn<bool>("fiyatDegistirir");
    QTest::newRow("representative, kind 1") << Ahmet << false;
    QTest::newRow("sales manager, kind 2") << Ayse << true;
}

void TestSeccari::bakiyeleriGoster()
{
    QFETCH(QString, kullanici);
    QFETCH(bool, fiyatDegistirir);
    auto bilgi = giris(kullanici);
    QCOMPARE(bilgi->ADI(), kullanici);
    // A fresh login acts for no customer.
    QCOMPARE(bilgi->CARINO(), 0);
    // Counts customer 6's order lines with a remaining quantity; the balances window must list
    // exactly these.
    const qint64 acikSatir =
        m_server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = 6 AND KALAN > 0"));
    QVERIFY(acikSatir > 0);

    Secim s(&m_bag, bilgi.get());
    QVERIFY(s.ara(QStringLiteral("ULUDAG"), 6));

    qsizetype satirlar = -1;
    // Each flag starts opposite to what is expected, so a poll that never fires fails the
    // comparisons below.
    bool ilkFiyat = !fiyatDegistirir, eldeki = false, fiyatMenusu = !fiyatDegistirir;
    ModaldaYap<Tbakiyesiparisler>([&](Tbakiyesiparisler *w) {
        // Parented to the window, so it goes away with it.
        auto *yoklama = new QTimer(w);
        yoklama->setInterval(20);
        QObject::connect(yoklama, &QTimer::timeout, w, [&, w, yoklama] {
            // Reads nothing while loading or before the record set is active; it polls every 20 ms
            // until both hold.
            if (w->yukleniyor() || !w->bakiyesepet.active())
                return;
            yoklama->stop();
            satirlar = w->bakiyesepet.recordCount();
            ilkFiyat = w->cxGridDBTableView1()->isColumnVisible(QStringLiteral("ILKFIYAT"));
            eldeki = w->cxGridDBTableView1()->isColumnVisible(QStringLiteral("ELDEKI"));
            fiyatMenusu = w->F1->isVisible();
            // Closing the window here ends the modal run.
            w->Button1->click();
        });
        yoklama->start();
    });
    // The comparisons that follow rely on the balances window having come up, been read and closed
    // within this call.
    s.menu("B1")->trigger();

    QCOMPARE(satirlar, qsizetype(acikSatir));
    QCOMPARE(ilkFiyat, fiyatDegistirir);
    QCOMPARE(fiyatMenusu, fiyatDegistirir);
    // The ELDEKI column shows for both kinds.
    QVERIFY(eldeki);
    // The window worked on a copy: the customer acted for is untouched.
    QCOMPARE(bilgi->CARINO(), 0);
    QVERIFY(m_seams->errors().isEmpty());
}

QTEST_MAIN(TestSeccari)
#include "tst_seccari.moc"
