// The basket through the real server and client proxy: what the basket page
// reads, every way a line is put in, changed, marked and removed, and turning
// the marked lines into an order, which happens completely or not at all.
#include "demogirisi.h"
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/yuvarla.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QDate>
#include <QTest>

#include <cmath>
#include <limits>

using namespace zelvora;
using zelvora::server::Db;

// Registers FieldKind with Qt's meta-type system so that basketColumns_data can carry it in a
// QTest data column and basketColumns can QFETCH it back.
Q_DECLARE_METATYPE(zelvora::FieldKind)

namespace {

// Demo logins by position; KULLANICI.SIRANO is the position + 1.
constexpr int girisDemo = 0;      // dealer, customer 1
// Each login's position + 1 is what addLine sends as VERENIDNO, and the basket shows it back
// unchanged.
constexpr int girisYildiz = 2;    // dealer, customer 3
constexpr int girisKaradeniz = 4; // dealer, customer 5
constexpr int girisUludag = 5;    // dealer, customer 6
// addShowsLineWithComputedAmounts checks that CARI 6 has this login's SATICINO before relying on
// him to price lines for customer 6.
constexpr int girisAhmet = 9;     // representative, kind 1, who looks after customer 6
constexpr int girisMehmet = 10;   // representative, kind 1, who looks after customer 3

// One STOK row as kalemler reads it. Tests copy a Kalem and overwrite kdv to pin the expected VAT.
// kalan and durum are only compared with what the basket shows for the item.
struct Kalem
{
    // Narrowed to qint32 wherever it is sent over the wire.
    qint64 stokno = 0;
    QString barkod, adi;
    // kdv is what addLine sends as the line's VAT rate. fiyat holds LISTEFIYAT1, but addLine takes
    // its price as a separate argument and never sends this field.
    double kdv = 20, fiyat = 0, kalan = 0;
    int durum = 0;
};

// f, n and s read a field of the record the table is positioned on, so the caller must locate() or
// first() the row it means beforehand.
double f(Table &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asFloat();
}

int n(Table &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asInteger();
}

QString s(Table &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

} // namespace

// Test functions run in declaration order against one server and one database, so each test leaves
// data behind for the next. To stay independent, each test takes its own items by a distinct
// offset to kalemler and empties the baskets it counts on. m_db reads and writes the same file
// directly, bypassing the server, to seed rows and to check what was stored.
class TestOpsBasket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void basketColumns_data();
    void basketColumns();
    void secIsWritableAndStored();
    void emptyBasketKeepsColumns();
    void addShowsLineWithComputedAmounts_data();
    void addShowsLineWithComputedAmounts();
    void vatIsOnTheNetInBasketAndOrder();
    void stockListAndBasketAgree_data();
    void stockListAndBasketAgree();
    void lineNumbersAreNeverReused();
    void orderNumbersAreNeverReused();
    void badAddChangesNothing_data();
    void badAddChangesNothing();
    void updateRecomputesOwnLineOnly();
    void badUpdateChangesNothing_data();
    void badUpdateChangesNothing();
    void deleteOneLineOfOwnBasketOnly();
    void deleteAllEmptiesOnlyThatBasket();
    void markingIsStored_data();
    void markingIsStored();
    void overdueWarning();
    void orderNeedsAMarkedLine();
    void orderRefusesBadChoices_data();
    void orderRefusesBadChoices();
    void orderFailingHalfwayLeavesEverythingAsItWas();
    void orderTakesMarkedLinesOnly();

private:
    // A connection logged in as demo login `index`: what a call may touch
    // comes from its session.
    std::unique_ptr<Connection> connect(int index);
    // One logged in as the dealer whose account `carino` is; the sales
    // manager, who sees every customer, for an account no dealer logs in to.
    std::unique_ptr<Connection> connectFor(qint64 carino);
    // The result is the session record that write calls take first. addLine uses its CARINO() as
    // the customer, so the record chooses the basket. carino is passed to DemoGirisi unchanged.
    std::unique_ptr<TSonucBilgisi> login(int index, qint32 carino = -1) const;
    // Reads the basket page's table through a session that may see the customer (see connectFor).
    // A fresh connection is opened and dropped for each call.
    Table basket(qint32 carino);
    Table previousOrders(qint32 carino);
    Table orderLines(qint32 carino, qint64 idno);
    // The highest SIRANO in the customer's basket. Because numbers are never reused, this is the
    // line added last.
    qint64 newestLine(qint64 carino);
    // Up to count STOK rows whose STOKNO is above after, in STOKNO order. For example, kalemler(3,
    // 170) gives the three lowest items past 170. Callers index the result without checking its
    // size.
    QList<Kalem> kalemler(int count, qint64 after = 0);
    // Returns the server's answer: 1 when the line went in, 0 when it was refused. carino -1
    // leaves the customer to the login's own record.
    qint32 addLine(int loginIndex, const Kalem &k, double miktar, double fiyat, double ind1 = 0,
                   double ind2 = 0, double ind3 = 0, double ind4 = 0, qint32 carino = -1);
    void emptyBasket(int loginIndex);
    // Returns the first column of the first row as an integer. It is used for MAX and single-field
    // reads as well as COUNT.
    qint64 count(const QString &sql, server::SqlValues values = {});
    // SIRANO, SEC and amounts of every basket line of the customer, to see that nothing moved.
    QString basketState(qint64 carino);

    // Started in initTestCase. Every connection the helpers open goes to this server.
    TestServer m_server{400};
    // Opened on the server's own database file, so direct writes here are what the server reads
    // next.
    std::unique_ptr<Db> m_db;
};

// Every test depends on the server, the direct handle and a non-empty basket for customer 1.
void TestOpsBasket::initTestCase()
{
    QString error;
    // A failure here aborts the whole run and prints the server's own error text.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_db = Db::open(m_server.databasePath());
    QVERIFY(m_db);
    // The demo dealer's basket gets one line of ours so it is never empty.
    QCOMPARE(addLine(girisDemo, kalemler(1, 0).first(), 1, 10), 1);
}

std::unique_ptr<Connection> TestOpsBasket::connect(int index)
{
    // The giris constants are positions in demoLogins(), so the order of that list must match
    // them.
    return m_server.openConnection(server::demoLogins().at(index).user);
}

// Picks the first active demo login holding account carino whose kind is neither 1 nor 2. The read
// helpers use it so that the table comes back through a session allowed to see that customer.
std::unique_ptr<Connection> TestOpsBasket::connectFor(qint64 carino)
{
    for (const server::DemoLogin &l : server::demoLogins()) {
        if (l.active && l.carino == carino && l.kind != 1 && l.kind != 2)
            return m_server.openConnection(l.user);
    }
    // Reached for 90001 and 987654, which no demo login holds.
    return m_server.openConnection(QStringLiteral("AYSE"));
}

std::unique_ptr<TSonucBilgisi> TestOpsBasket::login(int index, qint32 carino) const
{
    return DemoGirisi(index, carino);
}

Table TestOpsBasket::basket(qint32 carino)
{
    auto c = connectFor(carino);
    TServerMethods1Client client(c.get());
    // SepetVer2 returns a table object that is copied into a local Table, so the caller can edit
    // and locate rows freely.
    return Table(client.SepetVer2(carino).table());
}

Table TestOpsBasket::previousOrders(qint32 carino)
{
    auto c = connectFor(carino);
    TServerMethods1Client client(c.get());
    Table t;
    // The server answers with a reader that LoadFromReader drains into t.
    LoadFromReader(*client.OncekiSiparisler(carino), t);
    return t;
}

Table TestOpsBasket::orderLines(qint32 carino, qint64 idno)
{
    auto c = connectFor(carino);
    TServerMethods1Client client(c.get());
    Table t;
    // idno is narrowed to qint32 because the wire takes a 32-bit id.
    LoadFromReader(*client.SiparisAyrintisi2(carino, qint32(idno)), t);
    return t;
}

qint64 TestOpsBasket::newestLine(qint64 carino)
{
    // Only rows of this customer are counted, so other baskets' lines never affect the result.
    return count(QStringLiteral("SELECT MAX(SIRANO) FROM SEPET WHERE CARINO = ?"), {carino});
}

QList<Kalem> TestOpsBasket::kalemler(int count, qint64 after)
{
    server::Statement st = m_db->prepare(
        QStringLiteral("SELECT STOKNO, BARKOD, ADI, KDV, LISTEFIYAT1, KALAN, DURUM FROM STOK WHERE STOKNO > ?"
                       " ORDER BY STOKNO LIMIT ?"));
    // The values bind in placeholder order: after for STOKNO > ?, then count for LIMIT ?.
    st.bindAll({after, qint64(count)});
    QList<Kalem> out;
    while (st.step())
        out << Kalem{st.int64(0), st.text(1), st.text(2),      st.real(3),
                     st.real(4),  st.real(5), int(st.int64(6))};
    return out;
}

qint32 TestOpsBasket::addLine(int loginIndex, const Kalem &k, double miktar, double fiyat, double ind1,
                              double ind2, double ind3, double ind4, qint32 carino)
{
    auto c = connect(loginIndex);
    TServerMethods1Client client(c.get());
    // The connection and the session record come from the same login, as the client would send
    // them.
    auto b = login(loginIndex, carino);
    const qint32 cari = b->CARINO();
    // In SepetEkle2's argument order, ind1 follows the price, then come VERENIDNO (login + 1) and
    // a 0 for K, and only after those ind2 to ind4.
    return client.SepetEkle2(std::move(b), cari, qint32(k.stokno), k.barkod, k.adi, miktar, k.kdv, fiyat,
                             ind1, loginIndex + 1, 0, ind2, ind3, ind4);
}

void TestOpsBasket::emptyBasket(int loginIndex)
{
    auto c = connect(loginIndex);
    TServerMethods1Client client(c.get());
    // The removed-line count it returns is ignored here. deleteAllEmptiesOnlyThatBasket checks it
    // instead.
    client.SepetHepsiniSil(login(loginIndex));
}

qint64 TestOpsBasket::count(const QString &sql, server::SqlValues values)
{
    return m_db->scalarInt(sql, values);
}

// Snapshot of the customer's basket, one "SIRANO|SEC|STOKNO|MIKTAR|BIRIMFIYAT|TUTAR|NETTUTAR" row
// per line in SIRANO order. Any added, removed, re-marked or re-priced line changes the string.
// Discount rates and VAT are not part of the snapshot.
QString TestOpsBasket::basketState(qint64 carino)
{
    server::Statement st =
        m_db->prepare(QStringLiteral("SELECT SIRANO, SEC, STOKNO, MIKTAR, BIRIMFIYAT, TUTAR, NETTUTAR FROM "
                                     "SEPET WHERE CARINO = ? ORDER BY SIRANO"));
    st.bindAll({carino});
    QStringList rows;
    while (st.step()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.text(i);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- columns

void TestOpsBasket::basketColumns_data()
{
    // Each data row pairs a column name the basket page reads with the kind the table must report
    // for it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<FieldKind>("kind");
    const auto add = [](const char *name, FieldKind kind) {
        QTest::newRow(name) << QString::fromLatin1(name) << kind;
    };
    // Columns that must come back as Integer.
    for (const char *name : {"SEC", "SIRANO", "STOKNO", "DURUM", "SIPARISNO", "CARINO", "VERENIDNO",
                             "TESLIMID", "KARGOID", "IDNO", "VERENSIRANO", "STOK_STOKNO", "AKTAR"})
        add(name, FieldKind::Integer);
    // Columns that must come back as Float.
    for (const char *name :
         {"MIKTAR", "BIRIMFIYAT", "NETBIRIMFIYAT", "KDV", "INDIRIMORANI1", "INDIRIMORANI2", "INDIRIMORANI3",
          "INDIRIMORANI4", "TUTAR", "INDIRIMTUTAR", "VERGITUTARI", "NETTUTAR", "KALAN", "KURTL"})
        add(name, FieldKind::Float);
    // Columns that must come back as Text.
    for (const char *name :
         {"BARKOD",  "STOKADI", "MARKA", "FINISHKOD", "MODEL",   "OEMNO",      "INDIRIMYAZI", "VEREN",
          "KUR",     "SAAT",    "OEM1",  "OEM2",      "OEM3",    "OEM4",       "DIGERADI",    "DPKOD",
          "ANAGRUP", "OZELKOD", "PKOD",  "CARIKOD",   "CARIADI", "URETICIKODU"})
        add(name, FieldKind::Text);
    // Both date columns must come back as DateTime, not as text or float.
    add("VERILISTARIHI", FieldKind::DateTime);
    add("TARIH", FieldKind::DateTime);
}

void TestOpsBasket::basketColumns()
{
    QFETCH(QString, name);
    QFETCH(FieldKind, kind);
    // Customer 1's basket is non-empty because initTestCase put a line in it.
    Table t = basket(1);
    QVERIFY(t.recordCount() > 0);
    const int i = t.indexOf(name);
    QVERIFY2(i >= 0, qPrintable(name));
    QCOMPARE(t.column(i).name(), name); // exact spelling, not only case-insensitively
    QCOMPARE(t.column(i).kind(), kind);
    // ACIKLAMA must exist, but its kind is not checked.
    QVERIFY(t.indexOf(QStringLiteral("ACIKLAMA")) >= 0);
}

// edit() and post() change only the client's copy of the table. The separate SepetSecimGuncelle
// call is what reaches the server, and the reload afterwards proves it was stored.
void TestOpsBasket::secIsWritableAndStored()
{
    Table t = basket(1);
    QVERIFY(t.recordCount() > 0);
    t.first();
    const int before = n(t, "SEC");
    // SEC is 0 or 1, so 1 - before always flips it.
    QVERIFY(before == 0 || before == 1);
    t.edit();
    t.fieldByName(QStringLiteral("SEC")).setValue(1 - before);
    t.post();
    QCOMPARE(n(t, "SEC"), 1 - before);
    // The client posts it locally and then stores it: a reload shows the stored value.
    {
        auto c = connect(girisDemo);
        TServerMethods1Client client(c.get());
        client.SepetSecimGuncelle(n(t, "SIRANO"), 1 - before);
    }
    Table again = basket(1);
    // The line is found by SIRANO rather than by position, because the reloaded rows need not keep
    // their order.
    QVERIFY(again.locate(QStringLiteral("SIRANO"), n(t, "SIRANO")));
    QCOMPARE(n(again, "SEC"), 1 - before);
}

void TestOpsBasket::emptyBasketKeepsColumns()
{
    // Yildiz is customer 3, so this empties exactly the basket read next.
    emptyBasket(girisYildiz);
    Table t = basket(3);
    // Even with no rows, the table keeps its full column set and each column's kind.
    QCOMPARE(t.recordCount(), qsizetype(0));
    QVERIFY(t.indexOf(QStringLiteral("SEC")) >= 0);
    QVERIFY(t.indexOf(QStringLiteral("URETICIKODU")) >= 0);
    QCOMPARE(t.fieldByName(QStringLiteral("TUTAR")).kind(), FieldKind::Float);
    // A customer number nobody has: the same empty table, not an error.
    QCOMPARE(basket(987654).recordCount(), qsizetype(0));
    QCOMPARE(basket(987654).fieldCount(), t.fieldCount());
}

// ---------------------------------------------------------------- adding

void TestOpsBasket::addShowsLineWithComputedAmounts_data()
{
    QTest::addColumn<double>("miktar");
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<double>("ind1");
    QTest::addColumn<double>("ind2");
    QTest::addColumn<double>("ind3");
    QTest::addColumn<double>("ind4");
    QTest::addColumn<double>("kdv");
    QTest::addColumn<double>("birimFiyat");
    QTest::addColumn<double>("tutar");
    QTest::addColumn<double>("indirimTutar");
    QTest::addColumn<double>("netTutar");
    QTest::addColumn<double>("netBirimFiyat");
    QTest::addColumn<double>("vergiTutari");
    // The columns before kdv are the inputs, the ones after are the expected results. yazi is the
    // INDIRIMYAZI text: the non-zero rates joined by "+" with a decimal comma, for example
    // "30+10+5+2,5", and empty when there is no discount.
    QTest::addColumn<QString>("yazi");
    // Unit net N = chain of the unit price, rounded once; TUTAR = price x qty,
    // NETTUTAR = N x qty, INDIRIMTUTAR = TUTAR - NETTUTAR, VAT = NETTUTAR x rate.
    // 3 x 125,40: 376,20 all net; VAT 376,20 x 0,20 = 75,24.
    QTest::newRow("no discount") << 3.0 << 125.40 << 0.0 << 0.0 << 0.0 << 0.0 << 20.0 << 125.40 << 376.20
                                 << 0.0 << 376.20 << 125.40 << 75.24 << QString();
    // N = 100 x 0,90 = 90; 2 x 90 = 180; VAT 180 x 0,20 = 36 (40 would be the VAT of 200).
    QTest::newRow("VAT of the net") << 2.0 << 100.0 << 10.0 << 0.0 << 0.0 << 0.0 << 20.0 << 100.0 << 200.0
                                    << 20.0 << 180.0 << 90.0 << 36.0 << QStringLiteral("10");
    // 86,35 x 0,70 = 60,445 x 0,90 = 54,4005 x 0,95 = 51,680475 x 0,975 = 50,388463125 -> 50,39;
    // TUTAR 7 x 86,35 = 604,45; NET 7 x 50,39 = 352,73; 604,45 - 352,73 = 251,72;
    // VAT 352,73 x 0,20 = 70,546 -> 70,55.
    QTest::newRow("chain of four") << 7.0 << 86.35 << 30.0 << 10.0 << 5.0 << 2.5 << 20.0 << 86.35 << 604.45
                                   << 251.72 << 352.73 << 50.39 << 70.55 << QStringLiteral("30+10+5+2,5");
    // 412 x 0,85 = 350,20 x 0,97 = 339,694 -> 339,69; 412 - 339,69 = 72,31; VAT 67,938 -> 67,94.
    QTest::newRow("gap in the chain") << 1.0 << 412.0 << 0.0 << 15.0 << 0.0 << 3.0 << 20.0 << 412.0 << 412.0
                                      << 72.31 << 339.69 << 339.69 << 67.94 << QStringLiteral("15+3");
    // 10,01 x 0,50 = 5,005 exactly: half a kuruş goes up, 5,01; 3 x 5,01 = 15,03;
    // 30,03 - 15,03 = 15,00; VAT 15,03 x 0,20 = 3,006 -> 3,01.
    QTest::newRow("half kurus in the chain")
        << 3.0 << 10.01 << 50.0 << 0.0 << 0.0 << 0.0 << 20.0 << 10.01 << 30.03 << 15.0 << 15.03 << 5.01
        << 3.01 << QStringLiteral("50");
    // VAT 10,05 x 0,10 = 1,005 exactly -> 1,01.
    QTest::newRow("half kurus of VAT") << 1.0 << 10.05 << 0.0 << 0.0 << 0.0 << 0.0 << 10.0 << 10.05 << 10.05
                                       << 0.0 << 10.05 << 10.05 << 1.01 << QString();
    // 250,75 x 0,88 = 220,66; 2 x 250,75 = 501,50; 2 x 220,66 = 441,32; 60,18; VAT 10 %: 44,132 -> 44,13.
    QTest::newRow("VAT 10") << 2.0 << 250.75 << 12.0 << 0.0 << 0.0 << 0.0 << 10.0 << 250.75 << 501.50 << 60.18
                            << 441.32 << 220.66 << 44.13 << QStringLiteral("12");
    // 0,37 x 0,875 = 0,32375 -> 0,32; 10000 x 0,32 = 3200; 3700 - 3200 = 500; VAT 640.
    QTest::newRow("large quantity") << 10000.0 << 0.37 << 12.5 << 0.0 << 0.0 << 0.0 << 20.0 << 0.37 << 3700.0
                                    << 500.0 << 3200.0 << 0.32 << 640.0 << QStringLiteral("12,5");
    // 100 / 1,2 as the dialog's F4 leaves it: priced as 83,33; 3 x 83,33 = 249,99
    // with no discount at all; VAT 49,998 -> 50,00.
    QTest::newRow("price with more decimals")
        << 3.0 << 100.0 / 1.2 << 0.0 << 0.0 << 0.0 << 0.0 << 20.0 << 83.33 << 249.99 << 0.0 << 249.99 << 83.33
        << 50.0 << QString();
    // A price of 0 is accepted and makes every amount 0, unlike the negative price that
    // badAddChangesNothing expects to be refused.
    QTest::newRow("free of charge") << 4.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 20.0 << 0.0 << 0.0 << 0.0
                                    << 0.0 << 0.0 << 0.0 << QString();
}

void TestOpsBasket::addShowsLineWithComputedAmounts()
{
    QFETCH(double, miktar);
    QFETCH(double, fiyat);
    QFETCH(double, ind1);
    QFETCH(double, ind2);
    QFETCH(double, ind3);
    QFETCH(double, ind4);
    QFETCH(double, kdv);
    QFETCH(double, birimFiyat);
    QFETCH(double, tutar);
    QFETCH(double, indirimTutar);
    QFETCH(double, netTutar);
    QFETCH(double, netBirimFiyat);
    QFETCH(double, vergiTutari);
    QFETCH(QString, yazi);
    // Every row uses the same item past STOKNO 20. Only its VAT rate is replaced by the row's.
    Kalem k = kalemler(1, 20).first();
    k.kdv = kdv;
    // This is the highest SIRANO over all baskets. The new line must exceed it, so numbers come
    // from one rising sequence shared by every customer.
    const qint64 enBuyuk = count(QStringLiteral("SELECT COALESCE(MAX(SIRANO), 0) FROM SEPET"));

    // Only a representative gives a price of his own; a dealer's lines take
    // the catalogue's.
    QCOMPARE(count(QStringLiteral("SELECT SATICINO FROM CARI WHERE CARINO = 6")),
             qint64(server::demoLogins().at(girisAhmet).saticiNo));
    // Ahmet adds for customer 6, whose SATICINO is his, so the price and rates of the row are kept
    // as sent.
    QCOMPARE(addLine(girisAhmet, k, miktar, fiyat, ind1, ind2, ind3, ind4, 6), 1);

    Table t = basket(6);
    const qint64 yeni = newestLine(6);
    QVERIFY(yeni > enBuyuk);
    QVERIFY(t.locate(QStringLiteral("SIRANO"), yeni));
    QCOMPARE(n(t, "STOKNO"), int(k.stokno));
    QCOMPARE(n(t, "STOK_STOKNO"), int(k.stokno));
    QCOMPARE(s(t, "BARKOD"), k.barkod);
    QCOMPARE(s(t, "STOKADI"), k.adi);
    QCOMPARE(n(t, "SEC"), 1); // a new line is meant to be ordered
    QCOMPARE(f(t, "MIKTAR"), miktar);
    QCOMPARE(f(t, "BIRIMFIYAT"), birimFiyat);
    QCOMPARE(f(t, "KDV"), kdv);
    QCOMPARE(f(t, "INDIRIMORANI1"), ind1);
    QCOMPARE(f(t, "INDIRIMORANI4"), ind4);
    QCOMPARE(f(t, "TUTAR"), tutar);
    QCOMPARE(f(t, "INDIRIMTUTAR"), indirimTutar);
    QCOMPARE(f(t, "NETTUTAR"), netTutar);
    QCOMPARE(f(t, "NETBIRIMFIYAT"), netBirimFiyat);
    QCOMPARE(f(t, "VERGITUTARI"), vergiTutari);
    QCOMPARE(s(t, "INDIRIMYAZI"), yazi);
    // VEREN is the login's user name and VERENIDNO is its position + 1.
    QCOMPARE(s(t, "VEREN"), server::demoLogins().at(girisAhmet).user);
    QCOMPARE(n(t, "VERENIDNO"), girisAhmet + 1);
    QCOMPARE(n(t, "CARINO"), 6);
    QCOMPARE(n(t, "DURUM"), k.durum);
    QCOMPARE(f(t, "KALAN"), k.kalan);
    QVERIFY(!s(t, "CARIADI").isEmpty());
    // VERILISTARIHI is an OLE date counted in days, so a difference below 1 means it was stamped
    // within a day of now.
    QVERIFY(std::fabs(f(t, "VERILISTARIHI") - toOleDate(QDateTime::currentDateTime())) < 1);
}

void TestOpsBasket::vatIsOnTheNetInBasketAndOrder()
{
    // Customer 3's basket is emptied so that the order made below holds this one line only.
    emptyBasket(girisYildiz);
    Kalem k = kalemler(1, 150).first();
    k.kdv = 20;
    // The customer's representative prices the line; the dealer orders it.
    QCOMPARE(addLine(girisMehmet, k, 2, 100, 10, 0, 0, 0, 3), 1);

    // 2 x 100,00 at 10 %: 200,00 less 20,00 is 180,00; VAT 20 % of 180,00 = 36,00.
    Table sepet = basket(3);
    QCOMPARE(sepet.recordCount(), qsizetype(1));
    QCOMPARE(f(sepet, "TUTAR"), 200.0);
    QCOMPARE(f(sepet, "INDIRIMTUTAR"), 20.0);
    QCOMPARE(f(sepet, "NETTUTAR"), 180.0);
    QCOMPARE(f(sepet, "NETBIRIMFIYAT"), 90.0);
    QCOMPARE(f(sepet, "VERGITUTARI"), 36.0);

    auto c = connect(girisYildiz);
    TServerMethods1Client client(c.get());
    // Arguments: session, customer 3, delivery kind 2, cargo kind 1, note, 3, cargo firm 1. This
    // call returns true when the order was saved.
    QVERIFY(client.SiparisKaydet(login(girisYildiz), 3, 2, 1, QString(), 3, 1));
    // The newest order of customer 3 is the one just saved.
    const qint64 idno = count(QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS WHERE CARINO = 3"));

    // The order's line keeps the basket line's amounts exactly: 200,00, 20,00, 180,00 and 36,00.
    Table satir = orderLines(3, idno);
    QCOMPARE(satir.recordCount(), qsizetype(1));
    QCOMPARE(f(satir, "TUTAR"), 200.0);
    QCOMPARE(f(satir, "INDIRIMTUTAR"), 20.0);
    QCOMPARE(f(satir, "NETTUTAR"), 180.0);
    QCOMPARE(f(satir, "NETBIRIMFIYAT"), 90.0);
    QCOMPARE(f(satir, "VERGITUTARI"), 36.0);

    Table onceki = previousOrders(3);
    QVERIFY(onceki.locate(QStringLiteral("IDNO"), qint32(idno)));
    QCOMPARE(f(onceki, "TUTAR"), 200.0);
    QCOMPARE(f(onceki, "NETTUTAR"), 180.0);
    // The order list names its VAT total VERGI, not VERGITUTARI.
    QCOMPARE(f(onceki, "VERGI"), 36.0);
}

void TestOpsBasket::stockListAndBasketAgree_data()
{
    QTest::addColumn<double>("miktar");
    QTest::addColumn<double>("tutar");
    QTest::addColumn<double>("indirimTutar");
    QTest::addColumn<double>("netTutar");
    QTest::addColumn<double>("vergiTutari");
    // Unit: 1039,90 x 0,70 = 727,93 x 0,95 = 691,5335 -> 691,53 whatever the quantity.
    // 1: 1039,90 | 691,53 | 348,37 | 691,53 x 0,20 = 138,306 -> 138,31
    QTest::newRow("1") << 1.0 << 1039.90 << 348.37 << 691.53 << 138.31;
    // 2: 2079,80 | 1383,06 | 696,74 | 276,612 -> 276,61. Chaining the line total
    // gave 1383,067 -> 1383,07 / 2 = 691,535 -> 691,54, a kuruş above the list.
    QTest::newRow("2") << 2.0 << 2079.80 << 696.74 << 1383.06 << 276.61;
    // 3: 3119,70 | 2074,59 | 1045,11 | 414,918 -> 414,92
    QTest::newRow("3") << 3.0 << 3119.70 << 1045.11 << 2074.59 << 414.92;
    // 7: 7279,30 | 4840,71 | 2438,59 | 968,142 -> 968,14
    QTest::newRow("7") << 7.0 << 7279.30 << 2438.59 << 4840.71 << 968.14;
}

// The demo store's "ÖN FREN BALATASI LINEA 1.3 MJT" at 1.039,90, 30 % of its
// own and the dealer's 5 %, VAT 20: the stock list said 691,53 / 829,84 and
// a basket line of two 691,54 / 829,85. One of our items is given its prices.
void TestOpsBasket::stockListAndBasketAgree()
{
    QFETCH(double, miktar);
    QFETCH(double, tutar);
    QFETCH(double, indirimTutar);
    QFETCH(double, netTutar);
    QFETCH(double, vergiTutari);
    const Kalem k = kalemler(1, 160).first();
    // Gives the item list price 1.039,90 with a single own discount of 30 and nothing else, so the
    // only other discount is the customer's.
    m_db->execute(QStringLiteral("UPDATE STOK SET LISTEFIYAT1 = 1039.90, KAMPFIYAT = 0, K = 0, IND1 = 30,"
                                 " IND2 = 0, IND3 = 0, IND4 = 0, KDV = 20 WHERE STOKNO = ?"),
                  {k.stokno});
    // Customer 5's INDIRIM of 5 is the dealer's discount that the stock list shows as IND3.
    m_db->execute(QStringLiteral("UPDATE CARI SET INDIRIM = 5, EKINDIRIM = 0 WHERE CARINO = 5"));
    emptyBasket(girisKaradeniz);

    auto c = connect(girisKaradeniz);
    TServerMethods1Client client(c.get());
    // The stock search runs by barcode as the dealer, with the dealer's session, so its row
    // carries the dealer's discount.
    Table stok(client.StokAraGetir(k.barkod, login(girisKaradeniz)).table());
    QVERIFY(stok.locate(QStringLiteral("STOK_STOKNO"), qint32(k.stokno)));
    QCOMPARE(f(stok, "FIYAT"), 1039.90);
    QCOMPARE(f(stok, "IND1"), 30.0);
    QCOMPARE(f(stok, "IND3"), 5.0); // the dealer's own discount
    QCOMPARE(f(stok, "NETFIYAT"), 691.53);
    QCOMPARE(f(stok, "KDVDAHIL"), 829.84); // 691,53 x 1,20 = 829,836

    // As the line dialog sends the row.
    QCOMPARE(client.SepetEkle2(login(girisKaradeniz), 5, qint32(k.stokno), s(stok, "BARKOD"), s(stok, "ADI"),
                               miktar, f(stok, "KDV"), f(stok, "FIYAT"), f(stok, "IND1"), girisKaradeniz + 1,
                               n(stok, "K"), f(stok, "IND2"), f(stok, "IND3"), f(stok, "IND4")),
             1);
    Table sepet = basket(5);
    QCOMPARE(sepet.recordCount(), qsizetype(1));
    // The unit net is rounded before it is multiplied, so it is 691,53 for any quantity in the
    // data rows.
    QCOMPARE(f(sepet, "NETBIRIMFIYAT"), 691.53);
    // What the line change shows as the VAT-inclusive unit price, by the client's own rounding.
    QCOMPARE(zelvora::Yuvarla(f(sepet, "NETBIRIMFIYAT") * (1 + f(sepet, "KDV") / 100), QLocale::c()), 829.84);
    // Each row's totals are the 691,53 unit net times the quantity. For example, 2 x 691,53 =
    // 1383,06.
    QCOMPARE(f(sepet, "TUTAR"), tutar);
    QCOMPARE(f(sepet, "INDIRIMTUTAR"), indirimTutar);
    QCOMPARE(f(sepet, "NETTUTAR"), netTutar);
    QCOMPARE(f(sepet, "VERGITUTARI"), vergiTutari);
}

void TestOpsBasket::lineNumbersAreNeverReused()
{
    emptyBasket(girisYildiz);
    const QList<Kalem> k = kalemler(3, 170);
    QCOMPARE(addLine(girisYildiz, k[0], 1, 10), 1);
    QCOMPARE(addLine(girisYildiz, k[1], 1, 10), 1);
    // silinen is the second of the two lines, the newest one in the basket.
    const qint64 silinen = newestLine(3);

    auto c = connect(girisYildiz);
    TServerMethods1Client client(c.get());
    // The third argument may be empty: the line is identified by SIRANO and the session alone.
    QCOMPARE(client.SepetSatirSil(login(girisYildiz), qint32(silinen), QString()), 1);
    // The newest line is gone; the next one must not take its number, or a
    // screen still showing the old line would act on the new one.
    QCOMPARE(addLine(girisYildiz, k[2], 1, 10), 1);
    const qint64 yeni = newestLine(3);
    QVERIFY2(yeni > silinen, qPrintable(QStringLiteral("%1 after %2").arg(yeni).arg(silinen)));
    client.SepetSecimGuncelle(qint32(silinen), 0); // the stale number touches nothing
    Table t = basket(3);
    QVERIFY(t.locate(QStringLiteral("SIRANO"), qint32(yeni)));
    // The new line is still marked, so the call with the stale number did not reach it.
    QCOMPARE(n(t, "SEC"), 1);

    // Emptying the whole basket does not free the numbers either.
    const qint64 enBuyuk = count(QStringLiteral("SELECT MAX(SIRANO) FROM SEPET"));
    // The answer is the number of lines removed, and here there is at least one.
    QVERIFY(client.SepetHepsiniSil(login(girisYildiz)) > 0);
    QCOMPARE(addLine(girisYildiz, k[0], 1, 10), 1);
    QVERIFY(newestLine(3) > enBuyuk);
}

void TestOpsBasket::orderNumbersAreNeverReused()
{
    emptyBasket(girisYildiz);
    const QList<Kalem> k = kalemler(2, 180);
    for (const Kalem &kalem : k)
        QCOMPARE(addLine(girisYildiz, kalem, 1, 10), 1);
    auto c = connect(girisYildiz);
    TServerMethods1Client client(c.get());
    QVERIFY(client.SiparisKaydet(login(girisYildiz), 3, 2, 1, QString(), 3, 1));
    // Taken across all customers: the order just saved has the highest IDNO of all.
    const qint64 idno = count(QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS"));
    const qint64 satirNo = count(QStringLiteral("SELECT MAX(STOKHAR_NO) FROM SIPARISSATIR"));
    // The newest order line belongs to that order, so satirNo is the highest order-line number in
    // use.
    QCOMPARE(count(QStringLiteral("SELECT MAX(IDNO) FROM SIPARISSATIR WHERE STOKHAR_NO = ?"), {satirNo}),
             idno);

    // The office withdraws the newest order, its lines with it.
    m_db->execute(QStringLiteral("DELETE FROM SIPARIS WHERE IDNO = ?"), {idno});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE IDNO = ?"), {idno}), qint64(0));

    // One line is enough to place a second order.
    QCOMPARE(addLine(girisYildiz, k[0], 2, 10), 1);
    QVERIFY(client.SiparisKaydet(login(girisYildiz), 3, 2, 1, QString(), 3, 1));
    QVERIFY(count(QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS")) > idno);
    // Both the new order and its first line are numbered above the withdrawn ones, so deleted
    // numbers are not handed out again.
    QVERIFY(count(QStringLiteral("SELECT MIN(STOKHAR_NO) FROM SIPARISSATIR WHERE IDNO ="
                                 " (SELECT MAX(IDNO) FROM SIPARIS)")) > satirNo);
    // The withdrawn order's number names nothing now.
    QCOMPARE(orderLines(3, idno).recordCount(), qsizetype(0));
}

void TestOpsBasket::badAddChangesNothing_data()
{
    QTest::addColumn<qint32>("carino");
    QTest::addColumn<qint32>("stokno");
    QTest::addColumn<double>("miktar");
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<double>("kdv");
    QTest::addColumn<double>("ind1");
    QTest::addColumn<double>("ind4");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A stokno of 0 in a row keeps the real item from kalemler. Any other value replaces it, so
    // the "item 0" row sends -1 and "unknown item" sends 987654.
    QTest::newRow("unknown customer") << 987654 << 0 << 1.0 << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("customer 0") << 0 << 0 << 1.0 << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("unknown item") << 6 << 987654 << 1.0 << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("item 0") << 6 << -1 << 1.0 << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("quantity 0") << 6 << 0 << 0.0 << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("negative quantity") << 6 << 0 << -3.0 << 10.0 << 20.0 << 0.0 << 0.0;
    // Each quantity, price, rate and VAT row breaks exactly one rule, with every other value
    // valid, so a refusal can only come from that value.
    QTest::newRow("absurd quantity") << 6 << 0 << 1000001.0 << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("quantity not a number") << 6 << 0 << nan << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("infinite quantity") << 6 << 0 << inf << 10.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("negative price") << 6 << 0 << 1.0 << -0.01 << 20.0 << 0.0 << 0.0;
    QTest::newRow("price not a number") << 6 << 0 << 1.0 << nan << 20.0 << 0.0 << 0.0;
    // Rates are tried at both ends of the chain: ind1 above 100 and ind4 below 0.
    QTest::newRow("rate over 100") << 6 << 0 << 1.0 << 10.0 << 20.0 << 100.5 << 0.0;
    QTest::newRow("negative rate") << 6 << 0 << 1.0 << 10.0 << 20.0 << 0.0 << -5.0;
    QTest::newRow("VAT over 100") << 6 << 0 << 1.0 << 10.0 << 120.0 << 0.0 << 0.0;
    QTest::newRow("negative VAT") << 6 << 0 << 1.0 << 10.0 << -1.0 << 0.0 << 0.0;
}

void TestOpsBasket::badAddChangesNothing()
{
    QFETCH(qint32, carino);
    QFETCH(qint32, stokno);
    QFETCH(double, miktar);
    QFETCH(double, fiyat);
    QFETCH(double, kdv);
    QFETCH(double, ind1);
    QFETCH(double, ind4);
    // The item past STOKNO 40 is kept apart from the other tests' items.
    Kalem k = kalemler(1, 40).first();
    if (stokno != 0)
        k.stokno = stokno;
    k.kdv = kdv;
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM SEPET"));
    // As the representative, whose prices and rates the server takes as sent.
    QCOMPARE(addLine(girisAhmet, k, miktar, fiyat, ind1, 0, 0, ind4, carino), 0);
    // The row count is taken over every basket, so a line slipped into any customer's basket would
    // show here.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SEPET")), before);
}

// ---------------------------------------------------------------- changing

void TestOpsBasket::updateRecomputesOwnLineOnly()
{
    Kalem k = kalemler(1, 60).first();
    k.kdv = 20;
    // The customer's representative, who may change the price.
    QCOMPARE(addLine(girisAhmet, k, 2, 100, 10, 5, 0, 0, 6), 1);
    // The newest line of customer 6 is the one just added.
    const qint32 sirano = qint32(newestLine(6));

    auto c = connect(girisAhmet);
    TServerMethods1Client client(c.get());
    // The line change dialog sends stokno 0 and the line's stored code, name, VAT and rates.
    QCOMPARE(client.SepetGuncelle2(login(girisAhmet, 6), 6, 0, k.barkod, k.adi, 5, k.kdv, 87.5, 10,
                                   girisAhmet + 1, sirano, 5, 0, 0),
             1);
    Table t = basket(6);
    QVERIFY(t.locate(QStringLiteral("SIRANO"), sirano));
    QCOMPARE(f(t, "MIKTAR"), 5.0);
    QCOMPARE(f(t, "BIRIMFIYAT"), 87.5);
    // 87,50 x 0,90 = 78,75 x 0,95 = 74,8125 -> 74,81; 5 x 87,50 = 437,50;
    // 5 x 74,81 = 374,05; 437,50 - 374,05 = 63,45; VAT 374,05 x 0,20 = 74,81.
    QCOMPARE(f(t, "TUTAR"), 437.50);
    QCOMPARE(f(t, "INDIRIMTUTAR"), 63.45);
    QCOMPARE(f(t, "NETTUTAR"), 374.05);
    QCOMPARE(f(t, "NETBIRIMFIYAT"), 74.81);
    QCOMPARE(f(t, "VERGITUTARI"), 74.81);
    QCOMPARE(s(t, "INDIRIMYAZI"), QStringLiteral("10+5"));
    QCOMPARE(n(t, "STOKNO"), int(k.stokno)); // stokno 0 on the wire does not touch the item

    // The same line asked for under another customer is not found.
    const QString before = basketState(6);
    auto yildiz = connect(girisYildiz);
    QCOMPARE(
        TServerMethods1Client(yildiz.get())
            .SepetGuncelle2(login(girisYildiz), 3, 0, k.barkod, k.adi, 9, k.kdv, 1, 0, 3, sirano, 0, 0, 0),
        0);
    // Nor by naming the line's own customer from another dealer's session.
    QCOMPARE(
        TServerMethods1Client(yildiz.get())
            .SepetGuncelle2(login(girisUludag), 6, 0, k.barkod, k.adi, 9, k.kdv, 1, 0, 6, sirano, 0, 0, 0),
        0);
    // The line's own customer and representative, but with a SIRANO that does not exist.
    QCOMPARE(client.SepetGuncelle2(login(girisAhmet, 6), 6, 0, k.barkod, k.adi, 9, k.kdv, 1, 0, 6, 987654, 0,
                                   0, 0),
             0);
    QCOMPARE(basketState(6), before);
}

void TestOpsBasket::badUpdateChangesNothing_data()
{
    QTest::addColumn<double>("miktar");
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<double>("ind1");
    QTest::newRow("quantity 0") << 0.0 << 10.0 << 0.0;
    QTest::newRow("absurd quantity") << 5e6 << 10.0 << 0.0;
    QTest::newRow("negative price") << 1.0 << -10.0 << 0.0;
    QTest::newRow("price not a number") << 1.0 << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("rate over 100") << 1.0 << 10.0 << 101.0;
}

void TestOpsBasket::badUpdateChangesNothing()
{
    QFETCH(double, miktar);
    QFETCH(double, fiyat);
    QFETCH(double, ind1);
    const Kalem k = kalemler(1, 70).first();
    // As dealer Uludag, who logs in for customer 6, at 2 x 100,00. Each data row adds one more
    // line.
    QCOMPARE(addLine(girisUludag, k, 2, 100), 1);
    const qint32 sirano = qint32(count(QStringLiteral("SELECT MAX(SIRANO) FROM SEPET WHERE CARINO = 6")));
    const QString before = basketState(6);
    auto c = connect(girisUludag);
    TServerMethods1Client client(c.get());
    // Only the values from the data row are out of range. VERENIDNO 6 is Uludag's position + 1.
    QCOMPARE(client.SepetGuncelle2(login(girisUludag), 6, 0, k.barkod, k.adi, miktar, k.kdv, fiyat, ind1, 6,
                                   sirano, 0, 0, 0),
             0);
    QCOMPARE(basketState(6), before);
}

void TestOpsBasket::deleteOneLineOfOwnBasketOnly()
{
    const QList<Kalem> k = kalemler(2, 80);
    QCOMPARE(addLine(girisUludag, k[0], 1, 10), 1);
    QCOMPARE(addLine(girisUludag, k[1], 1, 10), 1);
    // The newest line of customer 6, which holds k[1].
    const qint32 sirano = qint32(count(QStringLiteral("SELECT MAX(SIRANO) FROM SEPET WHERE CARINO = 6")));
    const qsizetype lines = basket(6).recordCount();

    auto c = connect(girisUludag);
    TServerMethods1Client client(c.get());
    // Another customer's login cannot remove it, not even with a record naming
    // the line's customer.
    {
        auto yildiz = connect(girisYildiz);
        TServerMethods1Client baska(yildiz.get());
        QCOMPARE(
            baska.SepetSatirSil(login(girisYildiz), sirano, k[1].barkod + QStringLiteral("-") + k[1].adi), 0);
        // This time the record is the owner's, but it is sent on Yildiz's connection, and the line
        // still stays.
        QCOMPARE(
            baska.SepetSatirSil(login(girisUludag), sirano, k[1].barkod + QStringLiteral("-") + k[1].adi), 0);
        // A marking call through the wrong session must leave SEC at 1, as the next check shows.
        baska.SepetSecimGuncelle(sirano, 0);
    }
    QCOMPARE(count(QStringLiteral("SELECT SEC FROM SEPET WHERE SIRANO = ?"), {sirano}), qint64(1));
    QCOMPARE(basket(6).recordCount(), lines);

    // The third argument names the line as "barcode-name". Refusals and acceptances above depend
    // on the session, not on this text.
    QCOMPARE(client.SepetSatirSil(login(girisUludag), sirano, k[1].barkod + QStringLiteral("-") + k[1].adi),
             1);
    Table t = basket(6);
    QCOMPARE(t.recordCount(), lines - 1);
    QVERIFY(!t.locate(QStringLiteral("SIRANO"), sirano));
    QCOMPARE(client.SepetSatirSil(login(girisUludag), sirano, QString()), 0); // already gone
}

void TestOpsBasket::deleteAllEmptiesOnlyThatBasket()
{
    const QList<Kalem> k = kalemler(3, 90);
    emptyBasket(girisYildiz);
    for (const Kalem &kalem : k)
        QCOMPARE(addLine(girisYildiz, kalem, 1, 5), 1);
    // One line in customer 6's basket is there to show that it survives the emptying of customer
    // 3's basket.
    QCOMPARE(addLine(girisUludag, k[0], 1, 5), 1);
    const QString other = basketState(6);

    auto c = connect(girisYildiz);
    TServerMethods1Client client(c.get());
    // The answer is the number of lines removed.
    QCOMPARE(client.SepetHepsiniSil(login(girisYildiz)), 3);
    QCOMPARE(basket(3).recordCount(), qsizetype(0));
    QCOMPARE(basketState(6), other);
    // Emptying an already empty basket is not an error: it reports 0 removed.
    QCOMPARE(client.SepetHepsiniSil(login(girisYildiz)), 0);
}

void TestOpsBasket::markingIsStored_data()
{
    QTest::addColumn<int>("secim");
    QTest::addColumn<int>("sec");
    QTest::newRow("unmark") << 0 << 0;
    QTest::newRow("mark") << 1 << 1;
    // Only 1 marks a line. Any other value is stored as 0.
    QTest::newRow("anything else unmarks") << 7 << 0;
    QTest::newRow("negative unmarks") << -1 << 0;
}

void TestOpsBasket::markingIsStored()
{
    QFETCH(int, secim);
    QFETCH(int, sec);
    const Kalem k = kalemler(1, 100).first();
    QCOMPARE(addLine(girisUludag, k, 1, 10), 1);
    // The line just added is the newest of customer 6.
    const qint32 sirano = qint32(count(QStringLiteral("SELECT MAX(SIRANO) FROM SEPET WHERE CARINO = 6")));
    auto c = connect(girisUludag);
    TServerMethods1Client client(c.get());
    client.SepetSecimGuncelle(sirano, 1 - sec); // from the other state
    client.SepetSecimGuncelle(sirano, secim);
    Table t = basket(6);
    QVERIFY(t.locate(QStringLiteral("SIRANO"), sirano));
    QCOMPARE(n(t, "SEC"), sec);
    client.SepetSecimGuncelle(987654, 1); // nothing to mark, nothing breaks
}

// ---------------------------------------------------------------- overdue warning

void TestOpsBasket::overdueWarning()
{
    // A customer of our own, so the demo history does not get in the way.
    m_db->execute(QStringLiteral("INSERT INTO CARI (CARINO, CARIKOD, CARIADI) VALUES (?, ?, ?)"),
                  {qint64(90001), QStringLiteral("TST-90001"), QStringLiteral("TEST CARİ")});
    // No demo login holds 90001, so this is the sales manager's session.
    auto c = connectFor(90001);
    TServerMethods1Client client(c.get());
    // With no account movements, the warning is an empty string, and an unknown customer gets the
    // same.
    QCOMPARE(client.CariVadeGunGecmismiBul(90001), QString());
    QCOMPARE(client.CariVadeGunGecmismiBul(987654), QString());

    // Today at midnight as an OLE day number, so due dates fall on whole days.
    const double today = toOleDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Inserts one movement, a debt in BORC or a payment in ALACAK, due on vade and dated 30 days
    // earlier.
    const auto move = [&](double vade, double borc, double alacak) {
        m_db->execute(
            QStringLiteral("INSERT INTO CARIHAREKET (CARINO, TARIH, VADETARIHI, TURADI, BORC, ALACAK)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {qint64(90001), vade - 30, vade, QStringLiteral("Satış Faturası"), borc, alacak});
    };
    move(today + 10, 5000, 0); // not due yet
    QCOMPARE(client.CariVadeGunGecmismiBul(90001), QString());
    // A debt due yesterday is overdue. The warning shows its amount in the form 12.345,67 TL, with
    // a dot for thousands and a comma for decimals.
    move(today - 1, 12345.67, 0);
    QString text = client.CariVadeGunGecmismiBul(90001);
    QVERIFY2(text.contains(QStringLiteral("12.345,67 TL")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Vadesi geçmiş")));
    move(today - 5, 0, 345.67); // a payment settles the oldest debt first
    text = client.CariVadeGunGecmismiBul(90001);
    // The 345,67 payment lowers the overdue debt: 12.345,67 - 345,67 = 12.000,00.
    QVERIFY2(text.contains(QStringLiteral("12.000,00 TL")), qPrintable(text));
    move(today - 2, 0, 12000); // paid up: what is left is not due yet
    QCOMPARE(client.CariVadeGunGecmismiBul(90001), QString());
    move(today, 700, 0); // due today is not yet overdue
    QCOMPARE(client.CariVadeGunGecmismiBul(90001), QString());
}

// ---------------------------------------------------------------- ordering

void TestOpsBasket::orderNeedsAMarkedLine()
{
    emptyBasket(girisYildiz);
    const QList<Kalem> k = kalemler(2, 110);
    for (const Kalem &kalem : k)
        QCOMPARE(addLine(girisYildiz, kalem, 1, 10), 1);
    auto c = connect(girisYildiz);
    TServerMethods1Client client(c.get());
    // After the basket was emptied, the lowest and highest SIRANO of customer 3 are exactly the
    // two lines just added.
    for (qint32 sirano : {qint32(count(QStringLiteral("SELECT MIN(SIRANO) FROM SEPET WHERE CARINO = 3"))),
                          qint32(count(QStringLiteral("SELECT MAX(SIRANO) FROM SEPET WHERE CARINO = 3")))})
        client.SepetSecimGuncelle(sirano, 0);
    const QString before = basketState(3);
    const qint64 orders = count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS"));
    // SiparisKaydet answers false, and it must neither create an order nor touch the basket.
    QVERIFY(!client.SiparisKaydet(login(girisYildiz), 3, 2, 1, QStringLiteral("not"), 3, 1));
    QCOMPARE(basketState(3), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS")), orders);

    // An empty basket likewise.
    emptyBasket(girisYildiz);
    QVERIFY(!client.SiparisKaydet(login(girisYildiz), 3, 2, 1, QString(), 3, 1));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS")), orders);
}

void TestOpsBasket::orderRefusesBadChoices_data()
{
    QTest::addColumn<qint32>("carino");
    QTest::addColumn<qint32>("teslim");
    QTest::addColumn<qint32>("kargo");
    QTest::addColumn<qint32>("firma");
    // Cargo kind 1 is "Anlaşmalı Kargo" with firm 1 among its firms; firm 5 belongs to kind 2.
    QTest::newRow("unknown customer") << 987654 << 2 << 1 << 1;
    QTest::newRow("no delivery kind") << 3 << 0 << 1 << 1;
    QTest::newRow("unknown delivery kind") << 3 << 999 << 1 << 1;
    QTest::newRow("no cargo kind") << 3 << 2 << 0 << 1;
    QTest::newRow("unknown cargo kind") << 3 << 2 << 999 << 1;
    QTest::newRow("no cargo firm") << 3 << 2 << 1 << 0;
    QTest::newRow("unknown cargo firm") << 3 << 2 << 1 << 999;
    QTest::newRow("firm of another cargo kind") << 3 << 2 << 1 << 5;
}

void TestOpsBasket::orderRefusesBadChoices()
{
    QFETCH(qint32, carino);
    QFETCH(qint32, teslim);
    QFETCH(qint32, kargo);
    QFETCH(qint32, firma);
    // Checks the data's assumption that firm 5 belongs to cargo kind 2. Otherwise the "firm of
    // another cargo kind" row would not test what it says.
    QCOMPARE(count(QStringLiteral("SELECT KARGOID FROM KARGOFIRMA WHERE SIRANO = 5")), qint64(2));
    emptyBasket(girisYildiz);
    for (const Kalem &kalem : kalemler(2, 120))
        QCOMPARE(addLine(girisYildiz, kalem, 2, 10), 1);
    const QString before = basketState(3);
    const qint64 orders = count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS"));
    const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR"));
    auto c = connect(girisYildiz);
    TServerMethods1Client client(c.get());
    // Every bad choice must be refused before anything is written: the checks below compare the
    // basket, orders and order lines with their earlier state.
    QVERIFY(!client.SiparisKaydet(login(girisYildiz, carino), carino, teslim, kargo, QStringLiteral("x"), 3,
                                  firma));
    QCOMPARE(basketState(3), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS")), orders);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR")), lines);
}

void TestOpsBasket::orderFailingHalfwayLeavesEverythingAsItWas()
{
    emptyBasket(girisYildiz);
    const QList<Kalem> k = kalemler(3, 130);
    for (const Kalem &kalem : k)
        QCOMPARE(addLine(girisYildiz, kalem, 4, 10), 1);
    const QString before = basketState(3);
    const qint64 orders = count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS"));
    const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR"));
    // The sum over all items of the quantities on order, which saving an order raises. It must
    // come back to exactly this value.
    const double ordered = m_db->scalarReal(QStringLiteral("SELECT SUM(ALINANSIPARIS) FROM STOK"));

    // The store refuses the second line of any order: by then the order row,
    // the first line, its stock total and its basket removal are all written.
    m_db->exec(QStringLiteral("CREATE TRIGGER TST_IKINCI_SATIR BEFORE INSERT ON SIPARISSATIR"
                              " WHEN (SELECT COUNT(*) FROM SIPARISSATIR WHERE IDNO = NEW.IDNO) >= 1"
                              " BEGIN SELECT RAISE(ABORT, 'test'); END"));
    bool saved = true;
    {
        auto c = connect(girisYildiz);
        TServerMethods1Client client(c.get());
        saved = client.SiparisKaydet(login(girisYildiz), 3, 2, 1, QStringLiteral("yarım"), 3, 1);
    }
    // The trigger is dropped before any check that could end the test early, so the tests after
    // this one never meet it.
    m_db->exec(QStringLiteral("DROP TRIGGER TST_IKINCI_SATIR"));
    // The order must fail as a whole: the basket, order count, order lines and stock totals below
    // must all equal their earlier values.
    QVERIFY(!saved);
    QCOMPARE(basketState(3), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS")), orders);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR")), lines);
    QCOMPARE(m_db->scalarReal(QStringLiteral("SELECT SUM(ALINANSIPARIS) FROM STOK")), ordered);

    // Without the obstacle the same basket goes through.
    auto c = connect(girisYildiz);
    TServerMethods1Client client(c.get());
    QVERIFY(client.SiparisKaydet(login(girisYildiz), 3, 2, 1, QStringLiteral("tam"), 3, 1));
    // All three lines were marked, so a saved order empties the basket.
    QCOMPARE(basket(3).recordCount(), qsizetype(0));
}

void TestOpsBasket::orderTakesMarkedLinesOnly()
{
    emptyBasket(girisYildiz);
    QList<Kalem> k = kalemler(3, 140);
    for (Kalem &kalem : k)
        kalem.kdv = 20;
    // The customer's representative puts two lines in for him, the dealer one.
    QCOMPARE(count(QStringLiteral("SELECT SATICINO FROM CARI WHERE CARINO = 3")),
             qint64(server::demoLogins().at(girisMehmet).saticiNo));
    // Mehmet adds 3 x 120,50 with ind1 10 and ind3 5 for customer 3.
    QCOMPARE(addLine(girisMehmet, k[0], 3, 120.50, 10, 0, 5, 0, 3), 1);
    // The dealer's line takes the catalogue's price: 49,99 with no discount.
    m_db->execute(QStringLiteral("UPDATE STOK SET LISTEFIYAT1 = 49.99, KAMPFIYAT = 0, K = 0, IND1 = 0,"
                                 " IND2 = 0, IND3 = 0, IND4 = 0, KDV = 20 WHERE STOKNO = ?"),
                  {k[1].stokno});
    // With the customer's discounts at 0, the dealer's line is priced at plain 49,99.
    m_db->execute(QStringLiteral("UPDATE CARI SET INDIRIM = 0, EKINDIRIM = 0 WHERE CARINO = 3"));
    // The dealer sends 1,00, but the expected totals use 49,99 from the catalogue.
    QCOMPARE(addLine(girisYildiz, k[1], 2, 1.00, 0, 0, 0, 0), 1);
    QCOMPARE(addLine(girisMehmet, k[2], 6, 15.25, 20, 0, 0, 0, 3), 1);
    // The third line, 6 x 15,25, is the newest and is the one left unmarked.
    const qint32 bekleyen = qint32(newestLine(3));
    auto c = connect(girisMehmet);
    TServerMethods1Client client(c.get());
    client.SepetSecimGuncelle(bekleyen, 0);

    // The two marked lines:
    // 3 x 120,50 at 10+5: 120,50 x 0,90 x 0,95 = 103,0275 -> 103,03; TUTAR 361,50;
    //   NET 3 x 103,03 = 309,09; VAT 61,818 -> 61,82.
    // 2 x 49,99: TUTAR = NET = 99,98; VAT 19,996 -> 20,00.
    const double toplam = 461.48; // 361,50 + 99,98
    const double net = 409.07;    // 309,09 + 99,98
    const double vergi = 81.82;   // 61,82 + 20,00
    // On-order quantities are read before the order so that their changes can be compared after
    // it.
    const double alinan0 =
        m_db->scalarReal(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {k[0].stokno});
    const double alinan2 =
        m_db->scalarReal(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {k[2].stokno});
    const double alinan1 =
        m_db->scalarReal(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {k[1].stokno});

    // Arguments: session, customer 3, delivery kind 2, cargo kind 1, note, 10, cargo firm 3. The
    // names checked below come from those ids.
    QVERIFY(
        client.SiparisKaydet(login(girisMehmet, 3), 3, 2, 1, QStringLiteral("Öğleden önce gelsin"), 10, 3));

    // The unmarked line waits in the basket, the marked ones left it.
    Table kalan = basket(3);
    QCOMPARE(kalan.recordCount(), qsizetype(1));
    QCOMPARE(n(kalan, "SIRANO"), bekleyen);
    QCOMPARE(n(kalan, "SEC"), 0);

    Table onceki = previousOrders(3);
    QVERIFY(onceki.recordCount() > 0);
    // The first row of the previous orders is the newest one, as the comparison with MAX(IDNO)
    // confirms.
    onceki.first();
    const qint64 idno = count(QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS WHERE CARINO = 3"));
    QCOMPARE(qint64(n(onceki, "IDNO")), idno);
    QCOMPARE(f(onceki, "TUTAR"), toplam);
    QCOMPARE(f(onceki, "VERGI"), vergi);
    QCOMPARE(f(onceki, "NETTUTAR"), net);
    // A new order shows the status text "Alındı" and stores DURUMKODU 1.
    QCOMPARE(s(onceki, "DURUM"), QStringLiteral("Alındı"));
    QCOMPARE(s(onceki, "VERENINNOTU"), QStringLiteral("Öğleden önce gelsin"));
    QCOMPARE(s(onceki, "VEREN"), QStringLiteral("MEHMET"));
    QCOMPARE(n(onceki, "VERENIDNO"), girisMehmet + 1);
    QCOMPARE(s(onceki, "TESLIM"),
             m_db->scalarText(QStringLiteral("SELECT ADI FROM TESLIMCINSI WHERE TESLIMID = 2")));
    QCOMPARE(s(onceki, "KARGO"),
             m_db->scalarText(QStringLiteral("SELECT ADI FROM KARGOCINSI WHERE KARGOID = 1")));
    QCOMPARE(s(onceki, "KARGOADI"),
             m_db->scalarText(QStringLiteral("SELECT ADI FROM KARGOFIRMA WHERE SIRANO = 3")));
    QCOMPARE(count(QStringLiteral("SELECT DURUMKODU FROM SIPARIS WHERE IDNO = ?"), {idno}), qint64(1));
    // The order takes its SATICINO from the customer's CARI row.
    QCOMPARE(count(QStringLiteral("SELECT SATICINO FROM SIPARIS WHERE IDNO = ?"), {idno}),
             count(QStringLiteral("SELECT SATICINO FROM CARI WHERE CARINO = 3")));

    // Its lines: open for the whole quantity, first price = price, line "Veren" who put it in.
    Table satirlar;
    LoadFromReader(*client.SiparisAyrintisi2(3, qint32(idno)), satirlar);
    QCOMPARE(satirlar.recordCount(), qsizetype(2));
    // Each line of the order is checked: nothing delivered yet, and the whole quantity still open.
    for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
        QCOMPARE(f(satirlar, "KALAN"), f(satirlar, "MIKTAR"));
        QCOMPARE(f(satirlar, "TESLIMEDILEN"), 0.0);
        const bool dealers = qint64(n(satirlar, "STOK_STOKNO")) == k[1].stokno;
        QCOMPARE(s(satirlar, "VEREN"), dealers ? QStringLiteral("YILDIZ") : QStringLiteral("MEHMET"));
    }
    // Both lines store ILKFIYAT equal to BIRIMFIYAT.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE IDNO = ? AND ILKFIYAT = BIRIMFIYAT"),
              {idno}),
        qint64(2));

    // Customers now have these quantities on order; the waiting line adds nothing.
    QCOMPARE(
        m_db->scalarReal(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {k[0].stokno}),
        alinan0 + 3);
    QCOMPARE(
        m_db->scalarReal(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {k[1].stokno}),
        alinan1 + 2);
    QCOMPARE(
        m_db->scalarReal(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {k[2].stokno}),
        alinan2);
}

// The Q_OBJECT class is declared in this .cpp, so its moc output is included at the end of the
// file. The macro runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestOpsBasket)
#include "tst_ops_basket.moc"
