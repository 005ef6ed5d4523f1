// The catalogue and promotion operations through the real client proxy
// against a real server: the stock search and its prices, item pictures, the
// new and campaign pages, item movements, announcements, banners and the
// start-up badges.
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "testserver.h"
#include "wire/errors.h"

#include <QScopeGuard>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>

#include <cmath>
#include <map>
#include <memory>

using namespace zelvora;
using zelvora::server::Db;
using zelvora::server::Statement;

namespace {

// The columns the stock list reads, with their kinds.
struct Kolon
{
    // Column name exactly as the search result names it; it also serves as the row tag in
    // searchHasStockListColumns_data, so a failing row names its column.
    const char *ad;
    // Kind the column must arrive with; searchHasStockListColumns compares it as an int,
    // shortTextGivesEmptyTableWithColumns compares it directly.
    FieldKind tur;
};

// The tests check the total count (37 entries) and each column's kind by name, not the order. A
// column the search starts sending must be added here, or the fieldCount comparisons fail.
const Kolon stokKolonlari[] = {
    {"STOK_STOKNO", FieldKind::Integer},
    {"DURUM", FieldKind::Integer},
    {"OEM1", FieldKind::Text},
    {"OEM2", FieldKind::Text},
    {"OEM3", FieldKind::Text},
    {"OEM4", FieldKind::Text},
    {"BARKOD", FieldKind::Text},
    {"ADI", FieldKind::Text},
    {"FINISHKOD", FieldKind::Text},
    {"URETICIKODU", FieldKind::Text},
    {"RESIM", FieldKind::Integer},
    {"BARKOD_BARKODNO", FieldKind::Integer},
    {"DIGERADI", FieldKind::Text},
    {"DPKOD", FieldKind::Text},
    {"OEMNO", FieldKind::Text},
    {"BIRIM", FieldKind::Text},
    {"MARKA", FieldKind::Text},
    {"MODEL", FieldKind::Text},
    {"ANAGRUP", FieldKind::Text},
    {"OZELKOD", FieldKind::Text},
    {"KALAN", FieldKind::Float},
    {"PKOD", FieldKind::Text},
    {"KDV", FieldKind::Float},
    {"ALINANSIPARIS", FieldKind::Float},
    {"VERILENSIPARIS", FieldKind::Float},
    {"LISTEFIYAT1", FieldKind::Float},
    {"KAMPFIYAT", FieldKind::Float},
    {"FIYAT", FieldKind::Float},
    {"Y", FieldKind::Integer},
    {"K", FieldKind::Integer},
    {"INDIRIMYAZI", FieldKind::Text},
    {"NETFIYAT", FieldKind::Float},
    {"KDVDAHIL", FieldKind::Float},
    {"IND1", FieldKind::Float},
    {"IND2", FieldKind::Float},
    {"IND3", FieldKind::Float},
    {"IND4", FieldKind::Float},
};

// Latin-1 conversion for the ASCII column names that the tables and loops keep as C strings.
QString ad(const char *s)
{
    return QString::fromLatin1(s);
}

// Reads the named column of the table's current record, so the table must already be positioned on
// a record; every price and rate comparison goes through it.
double deger(Table &t, const char *kolon)
{
    return t.fieldByName(ad(kolon)).asFloat();
}

// Money worked out exactly in whole kuruş with integers, so that what the
// lists are checked against does not lean on anybody's double rounding. A
// rate has at most two decimals: a whole number of 1/10000.
__extension__ typedef __int128 Buyuk;

// Converts lira to whole kuruş by rounding to the nearest, not by truncating: 19.99 * 100 can land
// a hair below 1999 as a double, and qRound64 still gives 1999.
qint64 kurus(double tl)
{
    return qRound64(tl * 100);
}

// pay / payda to the nearest whole number, a half away from zero (both >= 0).
qint64 yuvarlaKurus(Buyuk pay, Buyuk payda)
{
    // Adds half the divisor before the integer division, so halves round up: 7/2 gives (14 + 2) /
    // 4 = 4 and 5/2 gives (10 + 2) / 4 = 3. Truncation equals flooring only because both values
    // are non-negative.
    return qint64((2 * pay + payda) / (2 * payda));
}

// The unit price after the chain of rates, rounded once.
qint64 netKurus(double fiyat, std::initializer_list<double> oranlar)
{
    // pay starts as the price in kuruş and payda as 1. Nothing is rounded until the end. With four
    // rates payda reaches 10^16, and pay would overflow 64 bits for any price above about 922
    // kuruş, hence the 128-bit type.
    Buyuk pay = kurus(fiyat), payda = 1;
    for (double oran : oranlar) {
        // A zero rate leaves pay and payda as they are, which is the same as multiplying by
        // 10000/10000 but keeps the numbers smaller.
        if (oran > 0) {
            // A rate is taken in hundredths of a percent. For 100.00 TL with 10 and 5: pay = 10000
            // * 9000 * 9500 = 855000000000, payda = 10^8, result 8550 kuruş (85.50 TL).
            pay *= 10000 - qRound64(oran * 100);
            payda *= 10000;
        }
    }
    // Only this one division rounds, so a long chain gives the same kuruş no matter how the server
    // orders its own intermediate steps.
    return yuvarlaKurus(pay, payda);
}

qint64 kdvDahilKurus(qint64 net, double kdv)
{
    // VAT is applied to the already rounded net, then rounded once more. Net 8550 at 20 % gives
    // 8550 * 12000 / 10000 = 10260 kuruş exactly.
    return yuvarlaKurus(Buyuk(net) * (10000 + qRound64(kdv * 100)), 10000);
}

// Whole kuruş, not a hair off: the grids show what arrives.
bool tamKurus(double tl)
{
    // Allows only floating noise around a whole kuruş count: 12.34 passes, while 12.345 gives a
    // remainder of about 0.5 and fails.
    return std::fabs(tl * 100 - std::round(tl * 100)) < 1e-6;
}

} // namespace

// Qt Test runs the private slots in declaration order against one server started in initTestCase,
// and each *_data slot feeds rows to the slot of the same name. Cases that change the store undo
// it with a scope guard, because later cases read the same database.
class TestOpsCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void searchHasStockListColumns_data();
    void searchHasStockListColumns();
    void oemFragmentFindsItem();
    void turkishFoldedSearch_data();
    void turkishFoldedSearch();
    void exactCodeComesFirst_data();
    void exactCodeComesFirst();
    void shortTextGivesEmptyTableWithColumns_data();
    void shortTextGivesEmptyTableWithColumns();
    void pricesFollowTheChain_data();
    void pricesFollowTheChain();
    void fleetLoginGetsNoCampaignPrices();

    void itemPicture_data();
    void itemPicture();

    void newItems();
    void campaignItems();
    void campaignDiscountText_data();
    void campaignDiscountText();
    void campaignPageEmptyForFleet_data();
    void campaignPageEmptyForFleet();
    void itemMovements();
    void badIdsGiveEmptyResults();

    void announcements();
    void advertisementsByPosition();
    void banners_data();
    void banners();
    void scrollingText();
    void badgesMatchPages_data();
    void badgesMatchPages();

private:
    // Builds the login record for a demo user from demoLogins; an unknown name aborts the whole
    // run instead of failing one case.
    std::unique_ptr<TSonucBilgisi> giris(const QString &kullanici) const;
    // Opens a connection with no login name; initTestCase uses it once for m_client.
    std::unique_ptr<Connection> baglan() const;
    // Runs the stock search over the kept session of `kullanici`, passing that user's login
    // record.
    Table ara(const QString &kod, const QString &kullanici);
    // A client logged in as the demo login `kullanici`, kept for the whole
    // run: prices, campaigns and customers follow the session's login.
    TServerMethods1Client &istemci(const QString &kullanici);
    // The dealer login of account `carino`; the sales manager, who sees every
    // customer, for an account no dealer logs in to.
    QString cariGirisi(qint64 carino);

    // Started once in initTestCase and shared by every case; all connections below go to it.
    TestServer m_server{400};
    // Direct handle on the server's database, used to work out expected results and to edit rows
    // that a case then restores.
    std::unique_ptr<Db> m_db;
    // The connection and proxy opened without a login name, used for the operations that take the
    // customer or the item as an argument.
    std::unique_ptr<Connection> m_conn;
    std::unique_ptr<TServerMethods1Client> m_client;
    // The client is declared after its connection, so it is destroyed first and never outlives the
    // connection it uses.
    struct Oturum
    {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TServerMethods1Client> client;
    };
    // One session per login name, created on first use by istemci and kept until the test object
    // goes away.
    std::map<QString, Oturum> m_oturumlar;
};

TServerMethods1Client &TestOpsCatalogue::istemci(const QString &kullanici)
{
    // operator[] inserts an empty Oturum the first time a name is used; a null client is what
    // marks it as not yet connected.
    Oturum &o = m_oturumlar[kullanici];
    if (!o.client) {
        o.connection = m_server.openConnection(kullanici);
        o.client = std::make_unique<TServerMethods1Client>(o.connection.get());
    }
    return *o.client;
}

QString TestOpsCatalogue::cariGirisi(qint64 carino)
{
    // Picks the active login of that account with the lowest SIRANO, leaving out MUSTERITIPI 1 and
    // 2.
    const QString adi =
        m_db->scalarText(QStringLiteral("SELECT ADI FROM KULLANICI WHERE CARINO = ? AND AKTIF = 1 "
                                        "AND MUSTERITIPI NOT IN (1, 2) ORDER BY SIRANO LIMIT 1"),
                         {carino});
    // When no row matches, the result is empty and the sales manager login AYSE is used instead.
    return adi.isEmpty() ? QStringLiteral("AYSE") : adi;
}

void TestOpsCatalogue::initTestCase()
{
    QString error;
    // A failure here stops the run, because Qt Test skips every other case when initTestCase
    // fails.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Opened after the server has started, on the path the server reports, so the test reads the
    // same store the server answers from.
    m_db = Db::open(m_server.databasePath());
    m_conn = baglan();
    m_client = std::make_unique<TServerMethods1Client>(m_conn.get());
}

std::unique_ptr<Connection> TestOpsCatalogue::baglan() const
{
    return m_server.openConnection();
}

// The login record as the client holds it after logging in.
std::unique_ptr<TSonucBilgisi> TestOpsCatalogue::giris(const QString &kullanici) const
{
    // Walks demoLogins in order; the index is needed because Sirano is derived from the position.
    const QList<server::DemoLogin> girisler = server::demoLogins();
    for (qsizetype i = 0; i < girisler.size(); ++i) {
        const server::DemoLogin &g = girisler[i];
        if (g.user != kullanici)
            continue;
        auto b = std::make_unique<TSonucBilgisi>();
        b->setADI(g.user);
        // The record never carries the password: the server answers it empty.
        b->setSIFRE(QString());
        // Sirano is the login's position in demoLogins counting from 1, so reordering that list
        // changes this value.
        b->setSirano(qint32(i + 1));
        b->setCARINO(qint32(g.carino));
        b->setSaticiNo(g.saticiNo);
        b->setMusteriTipi(g.kind);
        b->setAKTIF(1);
        b->setVarmi(true);
        b->setVersion(6);
        b->setBILGISAYARID(g.workstation);
        b->setDisip(QStringLiteral("127.0.0.1"));
        return b;
    }
    // qFatal does not return, so no value is needed after the loop; it ends the whole test
    // process.
    qFatal("no demo login %s", qPrintable(kullanici));
}

Table TestOpsCatalogue::ara(const QString &kod, const QString &kullanici)
{
    // A fresh login record is built for every search, while the session itself is reused through
    // istemci.
    return istemci(kullanici).StokAraGetir(kod, giris(kullanici)).table();
}

// ---------------------------------------------------------------- search

void TestOpsCatalogue::searchHasStockListColumns_data()
{
    // One data row per entry of stokKolonlari, so the search runs once per column and a failure
    // names that column.
    QTest::addColumn<QString>("kolon");
    QTest::addColumn<int>("tur");
    for (const Kolon &k : stokKolonlari)
        QTest::newRow(k.ad) << ad(k.ad) << int(k.tur);
}

void TestOpsCatalogue::searchHasStockListColumns()
{
    QFETCH(QString, kolon);
    QFETCH(int, tur);
    // BALATA must match at least one item in the demo store, or the column checks would run on an
    // empty table.
    Table t = ara(QStringLiteral("BALATA"), QStringLiteral("DEMO"));
    QVERIFY(t.recordCount() > 0);
    // The exact count also catches extra columns that no entry of stokKolonlari expects.
    QCOMPARE(t.fieldCount(), int(std::size(stokKolonlari)));
    QCOMPARE(int(t.fieldByName(kolon).kind()), tur);
}

void TestOpsCatalogue::oemFragmentFindsItem()
{
    // Lowest-numbered item whose first OEM number has at least six characters, so that, after the
    // first two are skipped, three letters or digits can still be found.
    Statement st = m_db->prepare(
        QStringLiteral("SELECT STOKNO, OEM1 FROM STOK WHERE LENGTH(OEM1) >= 6 ORDER BY STOKNO"));
    QVERIFY(st.step());
    const qint64 stokno = st.int64(0);
    // Three letters or digits from the middle of the number.
    QString parca;
    // Skips the first two characters and drops punctuation: "AB-12.345" leaves "-12.345", and the
    // loop keeps "123".
    for (const QChar ch : st.text(1).mid(2)) {
        if (ch.isLetterOrNumber())
            parca += ch;
        if (parca.size() == 3)
            break;
    }
    // Fails if the number has fewer than three letters or digits after its first two characters.
    QCOMPARE(parca.size(), 3);

    Table t = ara(parca, QStringLiteral("DEMO"));
    // The item must be among the results for that fragment; the fragment is printed when it is
    // not.
    QVERIFY2(t.locate(QStringLiteral("STOK_STOKNO"), stokno), qPrintable(parca));
}

void TestOpsCatalogue::turkishFoldedSearch_data()
{
    QTest::addColumn<QString>("kod");
    // Every row expects the same items, which are found by name below.
    QTest::newRow("client's plain upper case") << QStringLiteral("BALATA");
    QTest::newRow("with blanks around") << QStringLiteral("  BALATA ");
    QTest::newRow("Turkish lower case") << QStringLiteral("balatası");
    QTest::newRow("words in another order") << QStringLiteral("BALATASI FREN");
}

// Each spelling must find at least every item whose stored name contains the phrase FREN BALATASI.
void TestOpsCatalogue::turkishFoldedSearch()
{
    QFETCH(QString, kod);
    QSet<qint64> beklenen;
    Statement st = m_db->prepare(QStringLiteral("SELECT STOKNO FROM STOK WHERE ADI LIKE ?"));
    // The expected set comes straight from the store through LIKE, independent of the server's
    // search.
    st.bindAll({QStringLiteral("%FREN BALATASI%")});
    while (st.step())
        beklenen.insert(st.int64(0));
    QVERIFY(!beklenen.isEmpty());

    Table t = ara(kod, QStringLiteral("DEMO"));
    QSet<qint64> bulunan;
    for (t.first(); !t.eof(); t.next())
        bulunan.insert(t.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger());
    // QSet::contains with a set is true only when every expected item was found; the search may
    // return more.
    QVERIFY2(bulunan.contains(beklenen),
             qPrintable(QStringLiteral("%1 of %2 found").arg(bulunan.size()).arg(beklenen.size())));
}

void TestOpsCatalogue::exactCodeComesFirst_data()
{
    QTest::addColumn<bool>("asTyped");
    QTest::newRow("the code as stored") << false;
    QTest::newRow("lower case, in blanks") << true;
}

// The item whose code is typed heads the list, even when an item before it
// in the catalogue mentions that code too; the rest follow in catalogue order.
void TestOpsCatalogue::exactCodeComesFirst()
{
    QFETCH(bool, asTyped);
    qint64 aranan = 0;
    QString kod;
    {
        // OFFSET 17 picks the 18th item by STOKNO, so at least one item (the lowest) sorts before
        // it.
        Statement st = m_db->prepare(
            QStringLiteral("SELECT STOKNO, BARKOD FROM STOK ORDER BY STOKNO LIMIT 1 OFFSET 17"));
        QVERIFY(st.step());
        aranan = st.int64(0);
        kod = st.text(1);
    }
    // rowid in STOK_ARA is looked up with a STOKNO, so the search text of the first item is the
    // one changed.
    const qint64 ilk = m_db->scalarInt(QStringLiteral("SELECT MIN(STOKNO) FROM STOK"));
    const QString eskiAd =
        m_db->scalarText(QStringLiteral("SELECT ADLAR FROM STOK_ARA WHERE rowid = ?"), {ilk});
    // Appends the chosen item's code to the first item's search text, so that an earlier item also
    // matches the code.
    m_db->execute(QStringLiteral("UPDATE STOK_ARA SET ADLAR = ? WHERE rowid = ?"),
                  {eskiAd + QLatin1Char(' ') + kod, ilk});
    // Puts the old text back when the case ends, including after a failed check returns early, so
    // later searches see the original store.
    const auto geriAl = qScopeGuard([&] {
        m_db->execute(QStringLiteral("UPDATE STOK_ARA SET ADLAR = ? WHERE rowid = ?"), {eskiAd, ilk});
    });

    Table t =
        ara(asTyped ? QStringLiteral("  ") + kod.toLower() + QLatin1Char(' ') : kod, QStringLiteral("DEMO"));
    // At least two rows: the item itself and the first item that now mentions its code.
    QVERIFY(t.recordCount() >= 2);
    QList<qint64> sira;
    for (t.first(); !t.eof(); t.next())
        sira.append(t.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger());
    QCOMPARE(sira.first(), aranan);
    QVERIFY(sira.contains(ilk));
    // Everything after the head must come in ascending STOKNO, and that includes the first item.
    QVERIFY(std::is_sorted(sira.begin() + 1, sira.end()));
}

void TestOpsCatalogue::shortTextGivesEmptyTableWithColumns_data()
{
    QTest::addColumn<QString>("kod");
    // None of these rows has three or more non-blank characters.
    QTest::newRow("empty") << QString();
    QTest::newRow("two letters") << QStringLiteral("BA");
    QTest::newRow("two letters in blanks") << QStringLiteral("  BA  ");
    QTest::newRow("blanks only") << QStringLiteral("     ");
}

void TestOpsCatalogue::shortTextGivesEmptyTableWithColumns()
{
    QFETCH(QString, kod);
    // Such a search must come back with no records but still carry every stock list column with
    // its kind.
    Table t = ara(kod, QStringLiteral("DEMO"));
    QCOMPARE(qint64(t.recordCount()), qint64(0));
    QCOMPARE(t.fieldCount(), int(std::size(stokKolonlari)));
    for (const Kolon &k : stokKolonlari)
        QCOMPARE(t.fieldByName(ad(k.ad)).kind(), k.tur);
}

void TestOpsCatalogue::pricesFollowTheChain_data()
{
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<bool>("kampanyaGorur");
    // DEMO and KARTAL see campaigns, MARMARA does not; the flag drives the checks on each row.
    QTest::newRow("dealer with one discount") << QStringLiteral("DEMO") << true;
    QTest::newRow("dealer with two discounts") << QStringLiteral("KARTAL") << true;
    QTest::newRow("fleet") << QStringLiteral("MARMARA") << false;
}

void TestOpsCatalogue::pricesFollowTheChain()
{
    QFETCH(QString, kullanici);
    QFETCH(bool, kampanyaGorur);
    const auto login = giris(kullanici);
    // The account's own discounts, used below when an item leaves its third or fourth rate empty.
    Statement c = m_db->prepare(QStringLiteral("SELECT INDIRIM, EKINDIRIM FROM CARI WHERE CARINO = ?"));
    c.bindAll({qint64(login->CARINO())});
    QVERIFY(c.step());
    const double cariInd = c.real(0), cariEkInd = c.real(1);
    // Each of these accounts needs a non-zero discount, or filling from the customer could not be
    // told apart from an item's own zero rate.
    QVERIFY(cariInd > 0);

    // Prepared once, then reset and rebound for each result row.
    Statement item =
        m_db->prepare(QStringLiteral("SELECT LISTEFIYAT1, KAMPFIYAT, K, IND1, IND2, IND3, IND4, KDV "
                                     "FROM STOK WHERE STOKNO = ?"));
    // A broad search that covers campaign and plain items alike.
    Table t = ara(QStringLiteral("FREN"), kullanici);
    // More than ten rows, so campaign and plain items both show up in the loop.
    QVERIFY(t.recordCount() > 10);
    int kampanyali = 0;
    for (t.first(); !t.eof(); t.next()) {
        const qint64 stokno = t.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger();
        // Reset before rebinding, so step reads the new item from the start.
        item.reset();
        item.bindAll({stokno});
        QVERIFY(item.step());

        // The row's own price and rates give its net and VAT-inclusive prices.
        const qint64 net = netKurus(deger(t, "FIYAT"),
                                    {deger(t, "IND1"), deger(t, "IND2"), deger(t, "IND3"), deger(t, "IND4")});
        QVERIFY(tamKurus(deger(t, "NETFIYAT")));
        QVERIFY(tamKurus(deger(t, "KDVDAHIL")));
        // The row's NETFIYAT must equal the net worked out from its own FIYAT and rates. For
        // example, 100.00 with IND1 10 and IND2 5 must show 85.50.
        QCOMPARE(kurus(deger(t, "NETFIYAT")), net);
        QCOMPARE(kurus(deger(t, "KDVDAHIL")), kdvDahilKurus(net, deger(t, "KDV")));
        // The list price passes through unchanged for every login, campaign or not.
        QCOMPARE(deger(t, "LISTEFIYAT1"), item.real(0));

        // And the row's values come from the item and the customer.
        const bool k = kampanyaGorur && item.int64(2) > 0 && item.real(1) > 0;
        // K in the row is exactly that decision, and KAMPFIYAT is zeroed whenever it is false.
        QCOMPARE(t.fieldByName(QStringLiteral("K")).asInteger(), k ? 1 : 0);
        QCOMPARE(deger(t, "KAMPFIYAT"), k ? item.real(1) : 0.0);
        QCOMPARE(deger(t, "KDV"), item.real(7));
        if (k) {
            ++kampanyali;
            // A campaign price is already net: no rate applies to it.
            QCOMPARE(deger(t, "FIYAT"), item.real(1));
            for (const char *ind : {"IND1", "IND2", "IND3", "IND4"})
                QCOMPARE(deger(t, ind), 0.0);
            // NETFIYAT equals the campaign price to the kuruş, since every rate is 0.
            QCOMPARE(kurus(deger(t, "NETFIYAT")), kurus(item.real(1)));
            QCOMPARE(t.fieldByName(QStringLiteral("INDIRIMYAZI")).asString(), QString());
        } else {
            // Without a campaign the row's price is the list price, and the first two rates are
            // the item's own.
            QCOMPARE(deger(t, "FIYAT"), item.real(0));
            QCOMPARE(deger(t, "IND1"), item.real(3));
            QCOMPARE(deger(t, "IND2"), item.real(4));
            // The customer's own discounts fill the item's empty third and fourth.
            QCOMPARE(deger(t, "IND3"), item.real(5) > 0 ? item.real(5) : cariInd);
            QCOMPARE(deger(t, "IND4"), item.real(6) > 0 ? item.real(6) : cariEkInd);
        }
    }
    // Dealers must have at least one campaign row among the FREN results, and the fleet login must
    // have none.
    QCOMPARE(kampanyali > 0, kampanyaGorur);
}

void TestOpsCatalogue::fleetLoginGetsNoCampaignPrices()
{
    // The first item of the campaign page by SIRA that is both flagged and priced.
    Statement st = m_db->prepare(QStringLiteral("SELECT ST.STOKNO, ST.BARKOD, ST.LISTEFIYAT1, ST.KAMPFIYAT "
                                                "FROM KAMPANYA KA JOIN STOK ST ON ST.STOKNO = KA.STOKNO"
                                                " WHERE ST.K = 1 AND ST.KAMPFIYAT > 0 ORDER BY KA.SIRA"));
    QVERIFY(st.step());
    const qint64 stokno = st.int64(0);

    // Searched by its barcode, so that the same item is compared under both logins.
    Table bayi = ara(st.text(1), QStringLiteral("DEMO"));
    QVERIFY(bayi.locate(QStringLiteral("STOK_STOKNO"), stokno));
    QCOMPARE(bayi.fieldByName(QStringLiteral("K")).asInteger(), 1);
    // For a dealer, FIYAT and KAMPFIYAT are both the campaign price.
    QCOMPARE(deger(bayi, "FIYAT"), st.real(3));
    QCOMPARE(deger(bayi, "KAMPFIYAT"), st.real(3));

    Table filo = ara(st.text(1), QStringLiteral("MARMARA"));
    QVERIFY(filo.locate(QStringLiteral("STOK_STOKNO"), stokno));
    // For the fleet login the same item is unflagged and priced at its list price in both FIYAT
    // and LISTEFIYAT1.
    QCOMPARE(filo.fieldByName(QStringLiteral("K")).asInteger(), 0);
    QCOMPARE(deger(filo, "KAMPFIYAT"), 0.0);
    QCOMPARE(deger(filo, "FIYAT"), st.real(2));
    QCOMPARE(deger(filo, "LISTEFIYAT1"), st.real(2));
}

// ---------------------------------------------------------------- pictures

void TestOpsCatalogue::itemPicture_data()
{
    QTest::addColumn<bool>("resimVar");
    QTest::newRow("item with picture") << true;
    QTest::newRow("item without picture") << false;
}

void TestOpsCatalogue::itemPicture()
{
    QFETCH(bool, resimVar);
    // Lowest-numbered item whose RESIM matches the row; 0 means no such item.
    const qint64 stokno = m_db->scalarInt(QStringLiteral("SELECT MIN(STOKNO) FROM STOK WHERE RESIM = ?"),
                                          {qint64(resimVar ? 1 : 0)});
    // The demo store needs at least one item of each kind.
    QVERIFY(stokno > 0);

    // Starts at -1, so a call that never sets the length cannot pass as 0.
    qint64 boy = -1;
    // Asked over the connection with no login; the item number is the only argument.
    QIODevice *akis = m_client->ResimVer5(qint32(stokno), boy);
    if (!resimVar) {
        // A zero length stands for no picture; the stream is then not read.
        QCOMPARE(boy, qint64(0));
        return;
    }
    QVERIFY(boy > 0);
    // The copy must succeed and hold exactly the announced number of bytes.
    const std::optional<QByteArray> jpeg = CopyAnnouncedStream(akis, boy);
    QVERIFY(jpeg.has_value());
    QCOMPARE(qint64(jpeg->size()), boy);
    // FF D8 is the JPEG start-of-image marker.
    QVERIFY(jpeg->startsWith("\xFF\xD8"));

    // The same item gives the same bytes again.
    qint64 ikinciBoy = -1;
    QIODevice *ikinci = m_client->ResimVer5(qint32(stokno), ikinciBoy);
    // value_or turns a failed second copy into an empty array, so the comparison fails instead of
    // throwing.
    QCOMPARE(CopyAnnouncedStream(ikinci, ikinciBoy).value_or(QByteArray()), *jpeg);
}

// ---------------------------------------------------------------- new and campaign items

void TestOpsCatalogue::newItems()
{
    // Only the account number of DEMO is needed; the request goes over the connection with no
    // login.
    const auto login = giris(QStringLiteral("DEMO"));
    Table t = m_client->YenilerVer2(login->CARINO()).table();

    QList<qint64> beklenen;
    // The expected rows and their order come from YENISTOK by SIRA.
    Statement st = m_db->prepare(QStringLiteral("SELECT STOKNO FROM YENISTOK ORDER BY SIRA"));
    while (st.step())
        beklenen << st.int64(0);
    QVERIFY(!beklenen.isEmpty());
    QCOMPARE(qint64(t.recordCount()), qint64(beklenen.size()));

    // INDIRIM is checked apart from the loop because it is not a stock list column.
    QCOMPARE(t.fieldByName(QStringLiteral("INDIRIM")).kind(), FieldKind::Float);
    for (const char *kolon :
         {"STOK_STOKNO", "BARKOD", "ADI", "FINISHKOD", "MARKA", "MODEL", "KDV", "FIYAT", "K", "LISTEFIYAT1",
          "KAMPFIYAT", "INDIRIMYAZI", "NETFIYAT", "KDVDAHIL", "IND1", "IND2", "IND3", "IND4", "OEM1"})
        QVERIFY2(t.findField(ad(kolon)).isValid(), kolon);

    QList<qint64> gelen;
    for (t.first(); !t.eof(); t.next()) {
        gelen << t.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger();
        // Each row's net follows its own price and rates, as in the search.
        QCOMPARE(kurus(deger(t, "NETFIYAT")),
                 netKurus(deger(t, "FIYAT"),
                          {deger(t, "IND1"), deger(t, "IND2"), deger(t, "IND3"), deger(t, "IND4")}));
        // VAT is applied to the row's own NETFIYAT, the value a client would multiply.
        QCOMPARE(kurus(deger(t, "KDVDAHIL")), kdvDahilKurus(kurus(deger(t, "NETFIYAT")), deger(t, "KDV")));
        // Only rows without a campaign carry a discount chain to check.
        if (t.fieldByName(QStringLiteral("K")).asInteger() == 0) {
            // The total rate the chain amounts to.
            const double kalan = 100 * (1 - deger(t, "IND1") / 100) * (1 - deger(t, "IND2") / 100) *
                                 (1 - deger(t, "IND3") / 100) * (1 - deger(t, "IND4") / 100);
            // INDIRIM is the total rate the chain amounts to: 10 and 5 leave 100 * 0.9 * 0.95 =
            // 85.5, so INDIRIM must be 14.5 within 0.01.
            QVERIFY(qAbs(deger(t, "INDIRIM") - (100 - kalan)) < 0.01);
        }
    }
    QCOMPARE(gelen, beklenen);
}

void TestOpsCatalogue::campaignItems()
{
    const auto login = giris(QStringLiteral("DEMO"));
    // Sent with DEMO's own account and kind, which see campaigns.
    Table t = m_client->KampanyaliVer2(login->CARINO(), login->MusteriTipi()).table();
    const qint64 sayi = m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM KAMPANYA"));
    QVERIFY(sayi > 0);
    // The page holds every KAMPANYA row, no more and no fewer.
    QCOMPARE(qint64(t.recordCount()), sayi);

    for (const char *kolon : {"ESKIFIYAT", "FIYAT", "INDIRIM", "NETFIYAT", "KDVDAHIL", "IND1", "KDV"})
        QCOMPARE(t.fieldByName(ad(kolon)).kind(), FieldKind::Float);
    for (const char *kolon : {"STOK_STOKNO", "K", "Y", "RESIM", "DURUM"})
        QCOMPARE(t.fieldByName(ad(kolon)).kind(), FieldKind::Integer);

    Statement item =
        m_db->prepare(QStringLiteral("SELECT LISTEFIYAT1, KAMPFIYAT FROM STOK WHERE STOKNO = ?"));
    for (t.first(); !t.eof(); t.next()) {
        // Every row on this page is flagged as a campaign.
        QCOMPARE(t.fieldByName(QStringLiteral("K")).asInteger(), 1);
        item.reset();
        item.bindAll({qint64(t.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger())});
        QVERIFY(item.step());
        // ESKIFIYAT is the item's list price, the one the campaign price is shown against.
        QCOMPARE(deger(t, "ESKIFIYAT"), item.real(0));
        // FIYAT is compared only when the item has a campaign price.
        if (item.real(1) > 0)
            QCOMPARE(deger(t, "FIYAT"), item.real(1));
        // The campaign price is already net, so NETFIYAT equals FIYAT to the kuruş.
        QCOMPARE(kurus(deger(t, "NETFIYAT")), kurus(deger(t, "FIYAT")));
        QCOMPARE(kurus(deger(t, "KDVDAHIL")), kdvDahilKurus(kurus(deger(t, "FIYAT")), deger(t, "KDV")));
    }
}

void TestOpsCatalogue::campaignDiscountText_data()
{
    QTest::addColumn<double>("liste");
    QTest::addColumn<double>("kampanya");
    QTest::addColumn<double>("indirim");
    QTest::addColumn<QString>("yazi");
    // 1000 down to 700 is 30 % off, written as "30". 1250 down to 999.90 is 250.10 / 1250 = 20.008
    // %, shown as 20.01 and written "20,01". An unchanged price gives 0 and no text.
    QTest::newRow("thirty off") << 1000.0 << 700.0 << 30.0 << QStringLiteral("30");
    QTest::newRow("rate to the kurus") << 1250.0 << 999.90 << 20.01 << QStringLiteral("20,01");
    QTest::newRow("no lower than the list") << 480.0 << 480.0 << 0.0 << QString();
}

// The campaign page shows how far below the list price the campaign price
// is; the rates stay 0, so the basket takes the campaign price as it is.
void TestOpsCatalogue::campaignDiscountText()
{
    QFETCH(double, liste);
    QFETCH(double, kampanya);
    QFETCH(double, indirim);
    QFETCH(QString, yazi);
    // The first campaign item by SIRA has its prices rewritten for the case.
    const qint64 stokno =
        m_db->scalarInt(QStringLiteral("SELECT STOKNO FROM KAMPANYA ORDER BY SIRA LIMIT 1"));
    double eskiListe = 0, eskiKampanya = 0;
    {
        Statement eski =
            m_db->prepare(QStringLiteral("SELECT LISTEFIYAT1, KAMPFIYAT FROM STOK WHERE STOKNO = ?"));
        eski.bindAll({stokno});
        QVERIFY(eski.step());
        eskiListe = eski.real(0);
        eskiKampanya = eski.real(1);
    }
    // Writes both prices of that item in one update.
    const auto fiyatla = [&](double l, double k) {
        m_db->execute(QStringLiteral("UPDATE STOK SET LISTEFIYAT1 = ?, KAMPFIYAT = ? WHERE STOKNO = ?"),
                      {l, k, stokno});
    };
    fiyatla(liste, kampanya);
    // The guard is set straight after the change, so any early return restores the item's real
    // prices.
    const auto geriAl = qScopeGuard([&] { fiyatla(eskiListe, eskiKampanya); });

    const auto login = giris(QStringLiteral("DEMO"));
    Table t = m_client->KampanyaliVer2(login->CARINO(), login->MusteriTipi()).table();
    // locate must find the item on the page before its fields are read.
    QVERIFY(t.locate(QStringLiteral("STOK_STOKNO"), stokno));
    QCOMPARE(deger(t, "ESKIFIYAT"), liste);
    QCOMPARE(deger(t, "FIYAT"), kampanya);
    QCOMPARE(deger(t, "NETFIYAT"), kampanya);
    QCOMPARE(deger(t, "INDIRIM"), indirim);
    QCOMPARE(t.fieldByName(QStringLiteral("INDIRIMYAZI")).asString(), yazi);
    // The rates stay 0, so nothing reduces the campaign price again.
    for (const char *ind : {"IND1", "IND2", "IND3", "IND4"})
        QCOMPARE(deger(t, ind), 0.0);
}

void TestOpsCatalogue::campaignPageEmptyForFleet_data()
{
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<int>("carino");
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("bos");
    // Each row has the session login, the account asked for, the kind asked for, and whether the
    // page must be empty.
    QTest::newRow("fleet login") << QStringLiteral("MARMARA") << 8 << 4 << true;
    QTest::newRow("fleet login asking as a dealer") << QStringLiteral("MARMARA") << 8 << 0 << true;
    // The kind is the session's, not the one asked: asking as a fleet
    // customer does not take a dealer's campaigns away.
    QTest::newRow("dealer asking as fleet kind") << QStringLiteral("DEMO") << 1 << 4 << false;
    QTest::newRow("fleet customer asked by the sales manager") << QStringLiteral("AYSE") << 8 << 2 << true;
}

void TestOpsCatalogue::campaignPageEmptyForFleet()
{
    QFETCH(QString, kullanici);
    QFETCH(int, carino);
    QFETCH(int, tip);
    QFETCH(bool, bos);
    // Checks that the row's account is the login's own, except AYSE, whose record carries account
    // 0.
    QCOMPARE(qint64(giris(kullanici)->CARINO()), kullanici == QLatin1String("AYSE") ? 0 : qint64(carino));
    // Asked over the row's own session, because it is the session and not the kind argument that
    // decides.
    Table t = istemci(kullanici).KampanyaliVer2(carino, tip).table();
    if (!bos) {
        // A non-empty page must hold every campaign row.
        QCOMPARE(qint64(t.recordCount()), m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM KAMPANYA")));
        return;
    }
    QCOMPARE(qint64(t.recordCount()), qint64(0));
    // An empty page still carries the campaign page columns.
    for (const char *kolon : {"STOK_STOKNO", "BARKOD", "ADI", "FIYAT", "ESKIFIYAT", "K", "KDVDAHIL", "IND4"})
        QVERIFY2(t.findField(ad(kolon)).isValid(), kolon);
}

// ---------------------------------------------------------------- movements

void TestOpsCatalogue::itemMovements()
{
    // The account and item pair with the most movements; ties go to the lowest CARINO and then
    // STOKNO, so the choice is the same on every run.
    Statement st = m_db->prepare(QStringLiteral("SELECT CARINO, STOKNO, COUNT(*) FROM STOKHAREKET GROUP BY "
                                                "CARINO, STOKNO ORDER BY COUNT(*) DESC, CARINO, STOKNO"));
    // Skips rather than fails on a store without movements.
    if (!st.step())
        QSKIP("the demo store has no item movements");
    const qint32 carino = qint32(st.int64(0)), stokno = qint32(st.int64(1));

    // Asked over that account's dealer session, or AYSE's when it has none.
    Table t = istemci(cariGirisi(carino)).StokHareketVer(carino, stokno).table();
    // One result row per stored movement of that pair.
    QCOMPARE(qint64(t.recordCount()), st.int64(2));
    const char *paralar[] = {"MIKTAR",
                             "TLBIRIMFIYAT",
                             "TLVERGI",
                             "TLTUTAR",
                             "INDIRIM1",
                             "INDIRIM8",
                             "TOPLAMINDIRIM",
                             "MASRAF1",
                             "MASRAF2",
                             "TOPLAMMASRAF",
                             "NETBIRIMFIYAT",
                             "NETTLTUTAR",
                             "KDVDAHILBIRIMFIYAT",
                             "KDVDAHILTUTAR"};
    for (const char *kolon : paralar)
        QCOMPARE(t.fieldByName(ad(kolon)).kind(), FieldKind::Float);
    // TARIH must arrive as a date and time, not as text or a number.
    QCOMPARE(t.fieldByName(QStringLiteral("TARIH")).kind(), FieldKind::DateTime);
    for (const char *kolon : {"BARKOD", "TURU", "EVRAKSERI", "EVRAKSIRA", "VADE", "STOKCARIKOD", "SATICI"})
        QVERIFY2(t.findField(ad(kolon)).isValid(), kolon);

    // Every movement row must carry the item's barcode.
    const QString barkod =
        m_db->scalarText(QStringLiteral("SELECT BARKOD FROM STOK WHERE STOKNO = ?"), {qint64(stokno)});
    for (t.first(); !t.eof(); t.next()) {
        QCOMPARE(t.fieldByName(QStringLiteral("BARKOD")).asString(), barkod);
        for (const char *kolon : paralar)
            QVERIFY2(tamKurus(deger(t, kolon)), kolon);
    }
}

void TestOpsCatalogue::badIdsGiveEmptyResults()
{
    // A negative account and item, and the largest qint32 item, both give an empty result instead
    // of an error.
    QCOMPARE(qint64(m_client->StokHareketVer(-1, -1).recordCount()), qint64(0));
    QCOMPARE(qint64(m_client->StokHareketVer(1, 2147483647).recordCount()), qint64(0));
    qint64 boy = -1;
    // Both out-of-range pictures must report a zero length.
    m_client->ResimVer5(-5, boy);
    QCOMPARE(boy, qint64(0));
    m_client->ResimVer5(2147483647, boy);
    QCOMPARE(boy, qint64(0));
    // A customer the session may not see gets an empty page, like an unknown one.
    QCOMPARE(qint64(m_client->YenilerVer2(-7).recordCount()), qint64(0));
    QCOMPARE(qint64(m_client->YenilerVer2(3).recordCount()), qint64(0));
    // Search syntax characters are plain text to the search.
    QCOMPARE(ara(QStringLiteral("\"*^ OR NEAR("), QStringLiteral("DEMO")).fieldCount(),
             int(std::size(stokKolonlari)));
}

// ---------------------------------------------------------------- announcements and banners

void TestOpsCatalogue::announcements()
{
    // The proxy keeps the list it returns; the caller does not free it.
    TAcilisEkranlariki *ekranlar = m_client->AcilisEkranlarVer2();
    QVERIFY(ekranlar);
    Statement st =
        m_db->prepare(QStringLiteral("SELECT SIRA, BASLIK, ARAMA, RESIMLI FROM DUYURU ORDER BY SIRA"));
    // i counts entries checked, resimsiz those without a picture.
    size_t i = 0, resimsiz = 0;
    while (st.step()) {
        // Checks the bound before indexing, so a short list fails cleanly.
        QVERIFY(i < ekranlar->Ekranlar().size());
        const TAcilisEkran *e = ekranlar->Ekranlar()[i].get();
        QVERIFY(e);
        QCOMPARE(qint64(e->SiraNo()), st.int64(0));
        QCOMPARE(e->Baslik(), st.text(1));
        QCOMPARE(e->Arama(), st.text(2));
        const QString hex = e->Resim();
        // A notice stored without a picture arrives with an empty Resim.
        if (st.int64(3) == 0) {
            QCOMPARE(hex, QString());
            ++resimsiz;
            ++i;
            continue;
        }
        // Pictures come as upper-case hex text of the JPEG bytes.
        QVERIFY(hex.size() % 2 == 0);
        QCOMPARE(hex, hex.toUpper());
        QVERIFY(hex.startsWith(QLatin1String("FFD8")));
        const QByteArray jpeg = QByteArray::fromHex(hex.toLatin1());
        // QByteArray::fromHex skips characters it cannot read, so half the length proves that
        // every character was a hex digit.
        QCOMPARE(jpeg.size(), hex.size() / 2);
        // FF D9 is the JPEG end-of-image marker, so the picture arrived whole.
        QVERIFY(jpeg.endsWith("\xFF\xD9"));
        ++i;
    }
    // At least one notice must carry a picture.
    QVERIFY(i > resimsiz);
    QCOMPARE(resimsiz, size_t(1)); // the demo's notice without a picture
    // No entries beyond the DUYURU rows.
    QCOMPARE(ekranlar->Ekranlar().size(), i);

    // Asked again (from the cache), the same pictures.
    const QString ilk = ekranlar->Ekranlar()[0]->Resim();
    TAcilisEkranlariki *yine = m_client->AcilisEkranlarVer2();
    QCOMPARE(yine->Ekranlar()[0]->Resim(), ilk);
}

void TestOpsCatalogue::advertisementsByPosition()
{
    // The count equals the number of DUYURU rows.
    const qint32 adet = m_client->AcilisReklamAdet();
    QCOMPARE(qint64(adet), m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM DUYURU")));
    QVERIFY(adet > 0);

    TAcilisEkranlariki *hepsi = m_client->AcilisEkranlarVer2();
    QCOMPARE(qint64(hepsi->Ekranlar().size()), qint64(adet));
    // The proxy frees the list at the next call of the same operation only,
    // but the entries are compared by value anyway.
    QStringList basliklar, aramalar, resimler;
    // Copied out, because the list is freed at the next call of the same operation.
    for (const auto &e : hepsi->Ekranlar()) {
        basliklar << e->Baslik();
        aramalar << e->Arama();
        resimler << e->Resim();
    }

    // Positions count from 0, in the same order as the full list.
    for (qint32 sira = 0; sira < adet; ++sira) {
        TAcilisEkran *e = m_client->AcilisREklamVer(sira);
        QVERIFY(e);
        QCOMPARE(e->Baslik(), basliklar[sira]);
        QCOMPARE(e->Arama(), aramalar[sira]);
        QCOMPARE(e->Resim(), resimler[sira]);
    }
    // A position past the end, a negative one and the largest qint32 each give a null entry.
    QVERIFY(!m_client->AcilisREklamVer(adet));
    QVERIFY(!m_client->AcilisREklamVer(-1));
    QVERIFY(!m_client->AcilisREklamVer(2147483647));
}

void TestOpsCatalogue::banners_data()
{
    QTest::addColumn<int>("hangisi");
    QTest::addColumn<QByteArray>("imza");
    QTest::addColumn<int>("genislik");
    QTest::addColumn<int>("yukseklik");
    // The header banner is a GIF of 409 by 100 pixels; a zero width skips the size check for the
    // other rows.
    QTest::newRow("header banner") << 1 << QByteArray("GIF89a") << 409 << 100;
    QTest::newRow("strip") << 2 << QByteArray("GIF89a") << 0 << 0;
    QTest::newRow("bitmap") << 3 << QByteArray("BM") << 0 << 0;
}

void TestOpsCatalogue::banners()
{
    QFETCH(int, hangisi);
    QFETCH(QByteArray, imza);
    QFETCH(int, genislik);
    QFETCH(int, yukseklik);

    qint64 boy = -1;
    // Each row picks one of the three banner calls.
    QIODevice *akis = hangisi == 1   ? m_client->BannerResimVer(boy)
                      : hangisi == 2 ? m_client->BannerResimVer2(boy)
                                     : m_client->BannerResimVer3(boy);
    QVERIFY(boy > 0);
    const std::optional<QByteArray> bayt = CopyAnnouncedStream(akis, boy);
    QVERIFY(bayt.has_value());
    QCOMPARE(qint64(bayt->size()), boy);
    QVERIFY(bayt->startsWith(imza));
    // A bitmap is checked only for its signature and a minimum length.
    if (imza == "BM") {
        QVERIFY(bayt->size() >= 11);
    } else {
        // Logical screen size, little-endian, right after the signature.
        const auto u16 = [&](int at) {
            // Two bytes, low byte first: 0x99 then 0x01 gives 0x0199 = 409.
            return int(quint8(bayt->at(at))) | int(quint8(bayt->at(at + 1))) << 8;
        };
        if (genislik > 0) {
            QCOMPARE(u16(6), genislik);
            QCOMPARE(u16(8), yukseklik);
        }
        // A GIF ends with the trailer byte ';'.
        QVERIFY(bayt->endsWith(';'));
    }
}

void TestOpsCatalogue::scrollingText()
{
    // The scrolling text must hold something besides blanks.
    const QString yazi = m_client->KayanYaziGetir();
    QVERIFY(!yazi.trimmed().isEmpty());
    Statement st = m_db->prepare(QStringLiteral("SELECT METIN FROM KAYANYAZI ORDER BY SIRA"));
    while (st.step())
        QVERIFY(yazi.contains(st.text(0)));
}

// ---------------------------------------------------------------- badges

void TestOpsCatalogue::badgesMatchPages_data()
{
    QTest::addColumn<QString>("kullanici");
    // Two dealers and one fleet login, so both campaign outcomes are covered.
    QTest::newRow("dealer") << QStringLiteral("DEMO");
    QTest::newRow("dealer with other orders") << QStringLiteral("KARTAL");
    QTest::newRow("fleet") << QStringLiteral("MARMARA");
}

void TestOpsCatalogue::badgesMatchPages()
{
    QFETCH(QString, kullanici);
    const auto login = giris(kullanici);
    const qint32 carino = login->CARINO();

    TServerMethods1Client &client = istemci(kullanici);
    // Sent over the login's own session with a fresh login record.
    TableReader *okuyucu = client.BalonGetir(giris(kullanici));
    QVERIFY(okuyucu);
    // Exactly one row of five columns: basket, new items, campaigns, notices and open order lines.
    QCOMPARE(okuyucu->columnCount(), 5);
    QVERIFY(okuyucu->next());
    const double sepet = okuyucu->asFloat(0);
    const qint32 yeni = okuyucu->asInteger(1);
    const qint32 kampanya = okuyucu->asInteger(2);
    const qint32 duyuru = okuyucu->asInteger(3);
    const double bakiye = okuyucu->asFloat(4);
    QVERIFY(!okuyucu->next());
    QCOMPARE(okuyucu->columnKind(0), FieldKind::Float);
    QCOMPARE(okuyucu->columnKind(1), FieldKind::Integer);
    QCOMPARE(okuyucu->columnKind(2), FieldKind::Integer);
    QCOMPARE(okuyucu->columnKind(3), FieldKind::Integer);
    QCOMPARE(okuyucu->columnKind(4), FieldKind::Float);

    // The basket page may be served by a server without SepetVer2 yet; then
    // the store itself is counted.
    qint64 sepetSatiri =
        m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = ?"), {qint64(carino)});
    try {
        sepetSatiri = client.SepetVer2(carino).recordCount();
    } catch (const wire::RemoteError &) {
    }
    // The basket badge is a float but must equal the basket's row count.
    QCOMPARE(sepet, double(sepetSatiri));
    // Each badge must equal the record count of the page it stands for, asked as the same login.
    QCOMPARE(qint64(yeni), qint64(client.YenilerVer2(carino).recordCount()));
    QCOMPARE(qint64(kampanya), qint64(client.KampanyaliVer2(carino, login->MusteriTipi()).recordCount()));
    // Kind 4 must see no campaigns, every other kind at least one.
    if (login->MusteriTipi() == 4)
        QCOMPARE(kampanya, 0);
    else
        QVERIFY(kampanya > 0);
    QCOMPARE(duyuru, client.AcilisReklamAdet());
    // The balance badge must be a whole number: the count of order lines of the account that are
    // still open (KALAN above zero).
    QCOMPARE(bakiye, std::floor(bakiye));
    QCOMPARE(
        qint64(bakiye),
        m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = ? AND KALAN > 0"),
                        {qint64(carino)}));
}

// Provides main with a QCoreApplication and no GUI, then runs every case of the class.
QTEST_GUILESS_MAIN(TestOpsCatalogue)
#include "tst_ops_catalogue.moc"
