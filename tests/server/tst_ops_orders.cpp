// Orders after they leave the basket, through the real server and client
// proxy: the choices of the confirmation dialog, previous orders with their
// lines and footer, order movements, and the open balances with the three
// ways of changing them.
#include "demogirisi.h"
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QSet>
#include <QTest>

#include <limits>

using namespace zelvora;
using zelvora::server::Db;

// Registers the enum with Qt's meta-type system so that QTest::addColumn<FieldKind> and QFETCH can
// carry it through the data-driven rows below.
Q_DECLARE_METATYPE(zelvora::FieldKind)

namespace {

// Demo logins by position; KULLANICI.SIRANO is the position + 1.
constexpr int girisYildiz = 2;  // dealer, customer 3
constexpr int girisAkdeniz = 3; // dealer, customer 4: the orders below are his
constexpr int girisAnadolu = 6; // dealer, kind 3
constexpr int girisAhmet = 9;   // representative, kind 1
constexpr int girisMehmet = 10; // representative, kind 1, who looks after customer 4
constexpr int girisAyse = 11;   // sales manager, kind 2
// The customer number that every call and SQL check below is scoped to; girisAkdeniz's orders are
// all placed under it.
constexpr qint32 cari = 4;

// Reads the named field of the table's current record; f, n and s look columns up by name, so the
// checks do not depend on the column order the server sends.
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

// An amount in whole kuruş, for sums that must not depend on the server's rounding.
qint64 kurus(double tl)
{
    // Rounds instead of truncating, so a float such as 1103.2999… still counts as 110330 kuruş.
    // Summing these integers makes line totals comparable exactly, with no float tolerance.
    return qRound64(tl * 100);
}

// Adds one data row per column name, tagged with that name so a failure report says which column
// it is. The calling _data function must first declare the "name" and "kind" columns in that
// order.
void addColumnRows(std::initializer_list<const char *> names, FieldKind kind)
{
    for (const char *name : names)
        QTest::newRow(name) << QString::fromLatin1(name) << kind;
}

} // namespace

// QTest runs initTestCase once, then the private slots in the order they are declared. All slots
// share one server database, so later slots see earlier writes. balancesListOpenLinesOnly closes
// m_lines[0], deleteBalance closes m_lines[1], and changeBalance and changePrice both work on
// m_lines[2].
class TestOpsOrders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void deliveryKindsByPosition();
    void cargoKindsAndFirms();
    void previousOrdersColumns_data();
    void previousOrdersColumns();
    void previousOrdersNewestFirstWithLineTotals();
    void orderDetailColumns_data();
    void orderDetailColumns();
    void orderDetailOfOwnOrderOnly();
    void orderFooter();
    void orderMovementsColumns_data();
    void orderMovementsColumns();
    void orderMovementsByItemOrAll();
    void balancesListOpenLinesOnly();
    void deleteBalance();
    void changeBalance_data();
    void changeBalance();
    void changePrice_data();
    void changePrice();

private:
    // A connection logged in as demo login `index`: what a call may touch
    // comes from its session.
    std::unique_ptr<Connection> connect(int index);
    // Builds the login record a call sends; carino is passed through as given, with -1 when the
    // caller names none.
    std::unique_ptr<TSonucBilgisi> login(int index, qint32 carino = -1) const;
    // A null reader yields an empty Table with no fields, so a failed call shows up as zero
    // records rather than a crash.
    Table reader(TableReader *r);
    // Returns the first column of the first row as an integer, so it serves for COUNT(*) as well
    // as for single values such as MAX(IDNO) or SATICINO.
    qint64 count(const QString &sql, server::SqlValues values = {});
    double real(const QString &sql, server::SqlValues values = {});
    // KALAN, BIRIMFIYAT, rates and amounts of one order line, to see that nothing moved.
    QString lineState(qint64 stokHarNo);

    // The one server for the whole run: every connection opened by connect() talks to it, and m_db
    // opens the same database file.
    TestServer m_server{400};
    // Direct access to the server's database, used both to read the truth the server's answers are
    // checked against and to set rows up behind the server's back.
    std::unique_ptr<Db> m_db;
    QList<qint64> m_items; // the three items of the first order
    qint64 m_first = 0;    // IDNO of the first order (three lines)
    qint64 m_second = 0;   // IDNO of the second order (one line, item m_items[0] again)
    QList<qint64> m_lines; // STOKHAR_NO of the first order's lines
    // Two lines joined by CR LF, so the round trip checks that line breaks in a memo survive into
    // VERENINNOTU and SizinMesaj unchanged.
    const QString m_note = QStringLiteral("Salı günü teslim edilsin.\r\nFatura ayrı gelsin.");
};

// Builds the fixture the other slots rely on: a three-line order for customer 4, then a one-line
// order repeating the first item, each priced by the representative and saved by the dealer.
void TestOpsOrders::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_db = Db::open(m_server.databasePath());
    QVERIFY(m_db);

    // The first three items past STOKNO 200, taken in STOKNO order, so that m_items[i] is the item
    // of the i-th line added below.
    server::Statement st = m_db->prepare(QStringLiteral(
        "SELECT STOKNO, BARKOD, ADI, KDV FROM STOK WHERE STOKNO > 200 ORDER BY STOKNO LIMIT 3"));
    struct Item
    {
        qint64 stokno;
        QString barkod, adi;
        double kdv;
    };
    QList<Item> items;
    while (st.step())
        items << Item{st.int64(0), st.text(1), st.text(2), st.real(3)};
    // The demo data must supply three such items, or every later index into m_items and m_lines
    // would be out of range.
    QCOMPARE(items.size(), 3);

    // The customer's representative prices the lines, which only he may do;
    // the dealer orders them himself.
    QCOMPARE(count(QStringLiteral("SELECT SATICINO FROM CARI WHERE CARINO = ?"), {qint64(cari)}),
             qint64(server::demoLogins().at(girisMehmet).saticiNo));
    auto temsilci = connect(girisMehmet);
    TServerMethods1Client fiyatlayan(temsilci.get());
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // Empties the dealer's basket first, so the saved order holds only the lines added here.
    client.SepetHepsiniSil(login(girisAkdeniz));
    // VAT 20 on every line, whatever the items carry: the amounts below are worked out for it.
    const double miktar[] = {4, 5, 6};
    const double fiyat[] = {100, 250.75, 39.9};
    const double ind1[] = {0, 12, 10};
    const double ind3[] = {0, 0, 5};
    for (int i = 0; i < 3; ++i) {
        const Item &it = items[i];
        m_items << it.stokno;
        // Sent with the representative's own session and login, and with customer 4 as the
        // customer. girisMehmet + 1 is his KULLANICI.SIRANO. The call answers 1 when the line is
        // taken.
        QCOMPARE(fiyatlayan.SepetEkle2(login(girisMehmet, cari), cari, qint32(it.stokno), it.barkod, it.adi,
                                       miktar[i], 20, fiyat[i], ind1[i], girisMehmet + 1, 0, 0, ind3[i], 0),
                 1);
    }
    // The 2, 2 and 5 come back later as the delivery kind, cargo kind and cargo firm that the
    // footer and the detail lines are checked against.
    QVERIFY(client.SiparisKaydet(login(girisAkdeniz), cari, 2, 2, m_note, girisAkdeniz + 1, 5));
    // The highest IDNO for the customer is the order just saved, assuming IDNO grows with each new
    // order.
    m_first = count(QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS WHERE CARINO = ?"), {qint64(cari)});
    // Lines are read in STOKHAR_NO order, which the later slots treat as the order in which items
    // were added, so that m_lines[i] belongs to m_items[i].
    server::Statement lines = m_db->prepare(
        QStringLiteral("SELECT STOKHAR_NO FROM SIPARISSATIR WHERE IDNO = ? ORDER BY STOKHAR_NO"));
    lines.bindAll({m_first});
    while (lines.step())
        m_lines << lines.int64(0);
    QCOMPARE(m_lines.size(), 3);

    // The second order: 2 × 100,00 less 10 % of the first item.
    // previousOrdersNewestFirstWithLineTotals expects 200,00, 180,00 and 36,00 for it.
    QCOMPARE(fiyatlayan.SepetEkle2(login(girisMehmet, cari), cari, qint32(items[0].stokno), items[0].barkod,
                                   items[0].adi, 2, 20, 100, 10, girisMehmet + 1, 0, 0, 0, 0),
             1);
    QVERIFY(client.SiparisKaydet(login(girisAkdeniz), cari, 1, 1, QString(), girisAkdeniz + 1, 1));
    m_second = count(QStringLiteral("SELECT MAX(IDNO) FROM SIPARIS WHERE CARINO = ?"), {qint64(cari)});
    // A larger IDNO means the second order really is a separate, newer order and was not added to
    // the first.
    QVERIFY(m_second > m_first);
}

std::unique_ptr<Connection> TestOpsOrders::connect(int index)
{
    // Opens a session under the demo login's user name; the server takes the caller's rights from
    // that session.
    return m_server.openConnection(server::demoLogins().at(index).user);
}

std::unique_ptr<TSonucBilgisi> TestOpsOrders::login(int index, qint32 carino) const
{
    return DemoGirisi(index, carino);
}

Table TestOpsOrders::reader(TableReader *r)
{
    Table t;
    if (r)
        LoadFromReader(*r, t);
    return t;
}

qint64 TestOpsOrders::count(const QString &sql, server::SqlValues values)
{
    return m_db->scalarInt(sql, values);
}

double TestOpsOrders::real(const QString &sql, server::SqlValues values)
{
    return m_db->scalarReal(sql, values);
}

// Joins the twelve columns as text with '|'. Comparing one string before and after a call shows
// any column that moved. An unknown line gives an empty string.
QString TestOpsOrders::lineState(qint64 stokHarNo)
{
    server::Statement st = m_db->prepare(QStringLiteral(
        "SELECT KALAN, TESLIMEDILEN, BIRIMFIYAT, ILKFIYAT, INDIRIMORANI1, INDIRIMORANI3, TUTAR,"
        " INDIRIMTUTAR, NETTUTAR, NETBIRIMFIYAT, VERGITUTARI, INDIRIMYAZI"
        " FROM SIPARISSATIR WHERE STOKHAR_NO = ?"));
    st.bindAll({stokHarNo});
    QStringList cells;
    if (st.step()) {
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.text(i);
    }
    return cells.join(QLatin1Char('|'));
}

// ---------------------------------------------------------------- choices

void TestOpsOrders::deliveryKindsByPosition()
{
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // The delivery kinds as the dialog loads them: an integer id, then a name, with one row per
    // TESLIMCINSI record.
    Table t = reader(client.TeslimVer());
    QVERIFY(t.fieldCount() >= 2);
    QCOMPARE(t.column(0).kind(), FieldKind::Integer);
    QCOMPARE(t.column(1).kind(), FieldKind::Text);
    QCOMPARE(t.recordCount(), count(QStringLiteral("SELECT COUNT(*) FROM TESLIMCINSI")));
    QVERIFY(t.recordCount() >= 2);
    // The dialog preselects the second row: sending by cargo, the usual way.
    QCOMPARE(t.value(1, 1).toString(), QStringLiteral("Kargo ile Gönderilsin"));
    // Ids must be distinct and names non-empty, since the dialog selects a row by its id and shows
    // the name.
    QSet<int> ids;
    for (qsizetype r = 0; r < t.recordCount(); ++r) {
        ids << t.value(r, 0).toInt();
        QVERIFY(!t.value(r, 1).toString().isEmpty());
    }
    QCOMPARE(qsizetype(ids.size()), t.recordCount());
}

void TestOpsOrders::cargoKindsAndFirms()
{
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // Cargo kinds come first; each kind id is then sent back to KargolarVer to fetch the firms of
    // that kind.
    Table kinds = reader(client.KargoVer());
    QVERIFY(kinds.fieldCount() >= 2);
    QCOMPARE(kinds.column(0).kind(), FieldKind::Integer);
    QCOMPARE(kinds.column(1).kind(), FieldKind::Text);
    QVERIFY(kinds.recordCount() >= 1);

    QSet<QString> names;
    qsizetype firms = 0;
    for (qsizetype r = 0; r < kinds.recordCount(); ++r) {
        const int kind = kinds.value(r, 0).toInt();
        Table t = reader(client.KargolarVer(kind));
        QCOMPARE(t.fieldByName(QStringLiteral("SIRANO")).kind(), FieldKind::Integer);
        QCOMPARE(t.fieldByName(QStringLiteral("ADI")).kind(), FieldKind::Text);
        QCOMPARE(t.fieldByName(QStringLiteral("UYARI")).kind(), FieldKind::Text);
        // The firms of a kind match KARGOFIRMA row for row, and each firm's own KARGOID is the
        // kind it was asked for.
        QCOMPARE(t.recordCount(),
                 count(QStringLiteral("SELECT COUNT(*) FROM KARGOFIRMA WHERE KARGOID = ?"), {qint64(kind)}));
        for (t.first(); !t.eof(); t.next()) {
            QCOMPARE(count(QStringLiteral("SELECT KARGOID FROM KARGOFIRMA WHERE SIRANO = ?"),
                           {qint64(n(t, "SIRANO"))}),
                     qint64(kind));
            names << s(t, "ADI"); // the dialog finds the firm by its name
            ++firms;
        }
    }
    // Firm names must be unique across all kinds together, because the dialog looks a firm up by
    // name alone.
    QCOMPARE(qsizetype(names.size()), firms);
    // An unknown kind still brings back the column layout, with no rows.
    Table none = reader(client.KargolarVer(987654));
    QCOMPARE(none.recordCount(), qsizetype(0));
    QVERIFY(none.indexOf(QStringLiteral("SIRANO")) >= 0);
}

// ---------------------------------------------------------------- previous orders

void TestOpsOrders::previousOrdersColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FieldKind>("kind");
    addColumnRows({"IDNO", "CARINO", "VERENIDNO"}, FieldKind::Integer);
    addColumnRows({"KURTL", "VERGI", "NETTUTAR", "TUTAR"}, FieldKind::Float);
    addColumnRows({"KUR", "KARGO", "TESLIM", "VEREN", "CARIKOD", "CARIADI", "DURUM", "KARGOADI"},
                  FieldKind::Text);
    addColumnRows({"VERENINNOTU", "ALANNOTU"}, FieldKind::Memo);
    addColumnRows({"TARIH"}, FieldKind::DateTime);
}

void TestOpsOrders::previousOrdersColumns()
{
    QFETCH(QString, name);
    QFETCH(FieldKind, kind);
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // Needs the two orders from initTestCase; each data row checks a single column by name.
    Table t = reader(client.OncekiSiparisler(cari));
    QVERIFY(t.recordCount() >= 2);
    const int i = t.indexOf(name);
    QVERIFY2(i >= 0, qPrintable(name));
    QCOMPARE(t.column(i).name(), name);
    QCOMPARE(t.column(i).kind(), kind);
    // A customer without orders: the columns, no rows.
    Table none = reader(client.OncekiSiparisler(987654));
    QCOMPARE(none.recordCount(), qsizetype(0));
    // The empty result for an unknown customer keeps the same field count as a filled one.
    QCOMPARE(none.fieldCount(), t.fieldCount());
}

void TestOpsOrders::previousOrdersNewestFirstWithLineTotals()
{
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    Table t = reader(client.OncekiSiparisler(cari));
    // One row for each of the customer's SIPARIS records, not only the two built here.
    QCOMPARE(t.recordCount(),
             count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE CARINO = ?"), {qint64(cari)}));
    // Newest first: the second order leads and the first one follows it.
    t.first();
    QCOMPARE(qint64(n(t, "IDNO")), m_second);
    t.next();
    QCOMPARE(qint64(n(t, "IDNO")), m_first);
    QCOMPARE(s(t, "VERENINNOTU"), m_note);
    QCOMPARE(s(t, "VEREN"), QStringLiteral("AKDENIZ"));
    QCOMPARE(s(t, "DURUM"), QStringLiteral("Alındı"));
    QCOMPARE(s(t, "KARGOADI"),
             m_db->scalarText(QStringLiteral("SELECT ADI FROM KARGOFIRMA WHERE SIRANO = 5")));
    // The first order's lines (see orderDetailOfOwnOrderOnly): 400,00 + 1253,75 + 239,40;
    // net 400,00 + 1103,30 + 204,66; VAT 80,00 + 220,66 + 40,93.
    QCOMPARE(f(t, "TUTAR"), 1893.15);
    QCOMPARE(f(t, "NETTUTAR"), 1707.96);
    QCOMPARE(f(t, "VERGI"), 341.59);
    // The second: 2 x 100,00 at 10 %: 200,00, net 180,00, VAT 20 % of the net 36,00.
    t.first();
    QCOMPARE(f(t, "TUTAR"), 200.0);
    QCOMPARE(f(t, "NETTUTAR"), 180.0);
    QCOMPARE(f(t, "VERGI"), 36.0);

    // Starting at infinity lets the first row pass; after that, each TARIH may not be later than
    // the one before it.
    double previous = std::numeric_limits<double>::infinity();
    int checked = 0;
    for (t.first(); !t.eof(); t.next()) {
        QCOMPARE(n(t, "CARINO"), cari);
        QVERIFY(f(t, "TARIH") <= previous);
        previous = f(t, "TARIH");
        // Only the first twelve orders, with checked running from 0 to 11, get their lines summed;
        // every row still has its customer and date order checked.
        if (checked++ >= 12)
            continue;
        // Totals are the sums of the order's own lines, added here in whole kuruş.
        Table lines = reader(client.SiparisAyrintisi2(cari, n(t, "IDNO")));
        QVERIFY(lines.recordCount() > 0);
        qint64 tutar = 0, net = 0, vergi = 0;
        for (lines.first(); !lines.eof(); lines.next()) {
            tutar += kurus(f(lines, "TUTAR"));
            net += kurus(f(lines, "NETTUTAR"));
            vergi += kurus(f(lines, "VERGITUTARI"));
        }
        QCOMPARE(kurus(f(t, "TUTAR")), tutar);
        QCOMPARE(kurus(f(t, "NETTUTAR")), net);
        QCOMPARE(kurus(f(t, "VERGI")), vergi);
    }
}

void TestOpsOrders::orderDetailColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FieldKind>("kind");
    addColumnRows({"SIRANO", "SIPARISNO", "CARINO", "AKTAR", "STOKNO", "VERENIDNO", "TESLIMID", "KARGOID",
                   "IDNO", "VERENSIRANO", "STOK_STOKNO"},
                  FieldKind::Integer);
    addColumnRows({"MIKTAR", "BIRIMFIYAT", "TUTAR", "NETBIRIMFIYAT", "KDV", "VERGITUTARI", "NETTUTAR",
                   "TESLIMEDILEN", "KALAN", "INDIRIMORANI1", "INDIRIMORANI2", "INDIRIMORANI3",
                   "INDIRIMORANI4", "INDIRIMTUTAR", "KURTL"},
                  FieldKind::Float);
    addColumnRows({"BARKOD",  "FINISHKOD",   "OEMNO",    "STOKADI", "INDIRIMYAZI", "VEREN", "KUR",
                   "SAAT",    "ACIKLAMA",    "CARIKOD",  "CARIADI", "OEM1",        "OEM2",  "OEM3",
                   "OEM4",    "URETICIKODU", "DIGERADI", "DPKOD",   "MARKA",       "MODEL", "ANAGRUP",
                   "OZELKOD", "PKOD",        "TESLIM",   "KARGO"},
                  FieldKind::Text);
    addColumnRows({"VERILISTARIHI", "TARIH"}, FieldKind::DateTime);
}

void TestOpsOrders::orderDetailColumns()
{
    QFETCH(QString, name);
    QFETCH(FieldKind, kind);
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // The first order, asked for with its own customer number, so all three lines come back.
    Table t = reader(client.SiparisAyrintisi2(cari, qint32(m_first)));
    QCOMPARE(t.recordCount(), qsizetype(3));
    const int i = t.indexOf(name);
    QVERIFY2(i >= 0, qPrintable(name));
    QCOMPARE(t.column(i).name(), name);
    QCOMPARE(t.column(i).kind(), kind);
}

void TestOpsOrders::orderDetailOfOwnOrderOnly()
{
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    Table t = reader(client.SiparisAyrintisi2(cari, qint32(m_first)));
    QCOMPARE(t.recordCount(), qsizetype(3));
    struct Beklenen
    {
        double tutar, indirim, net, netBirim, vergi;
        const char *yazi;
    };
    const Beklenen beklenen[] = {
        // 4 x 100,00, no discount: VAT 400,00 x 0,20 = 80,00.
        {400.00, 0.00, 400.00, 100.00, 80.00, ""},
        // 5 x 250,75 at 12: 250,75 x 0,88 = 220,66; TUTAR 1253,75; NET 5 x 220,66 = 1103,30;
        // 150,45 off; VAT 1103,30 x 0,20 = 220,66.
        {1253.75, 150.45, 1103.30, 220.66, 220.66, "12"},
        // 6 x 39,90 at 10+5: 39,90 x 0,90 x 0,95 = 34,1145 -> 34,11; TUTAR 239,40;
        // NET 6 x 34,11 = 204,66; 34,74 off; VAT 40,932 -> 40,93.
        {239.40, 34.74, 204.66, 34.11, 40.93, "10+5"},
    };
    int i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) {
        // Rows arrive in the order the items were added; SIPARISNO carries the same value as IDNO.
        QCOMPARE(qint64(n(t, "STOK_STOKNO")), m_items[i]);
        QCOMPARE(qint64(n(t, "IDNO")), m_first);
        QCOMPARE(qint64(n(t, "SIPARISNO")), m_first);
        // KALAN is always what was ordered minus what has been delivered.
        QCOMPARE(f(t, "KALAN"), f(t, "MIKTAR") - f(t, "TESLIMEDILEN"));
        QCOMPARE(f(t, "TUTAR"), beklenen[i].tutar);
        QCOMPARE(f(t, "INDIRIMTUTAR"), beklenen[i].indirim);
        QCOMPARE(f(t, "NETTUTAR"), beklenen[i].net);
        QCOMPARE(f(t, "NETBIRIMFIYAT"), beklenen[i].netBirim);
        QCOMPARE(f(t, "VERGITUTARI"), beklenen[i].vergi);
        QCOMPARE(s(t, "INDIRIMYAZI"), QString::fromUtf8(beklenen[i].yazi));
        // TESLIM and KARGO are shown by name, resolved from the ids saved with the order.
        QCOMPARE(s(t, "TESLIM"),
                 m_db->scalarText(QStringLiteral("SELECT ADI FROM TESLIMCINSI WHERE TESLIMID = 2")));
        QCOMPARE(s(t, "KARGO"),
                 m_db->scalarText(QStringLiteral("SELECT ADI FROM KARGOCINSI WHERE KARGOID = 2")));
    }
    // The same order asked for under customer 3 returns nothing, so the carino argument limits
    // which orders can be read.
    QCOMPARE(reader(client.SiparisAyrintisi2(3, qint32(m_first))).recordCount(), qsizetype(0));
    // An unknown order returns no rows.
    QCOMPARE(reader(client.SiparisAyrintisi2(cari, 987654)).recordCount(), qsizetype(0));
}

void TestOpsOrders::orderFooter()
{
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // carino always arrives 0: the order number alone decides.
    TSiparisDipAyrinti *dip = client.SiparisAytintisiDip(0, qint32(m_first));
    QVERIFY(dip);
    // The dealer's own note comes back exactly, CR LF included, as SizinMesaj.
    QCOMPARE(dip->SizinMesaj(), m_note);
    QCOMPARE(dip->Durumu(), QStringLiteral("Alındı"));
    QCOMPARE(dip->Veren(), QStringLiteral("AKDENIZ"));
    QCOMPARE(dip->Kargo(), m_db->scalarText(QStringLiteral("SELECT ADI FROM KARGOFIRMA WHERE SIRANO = 5")));
    QCOMPARE(dip->TeslimCinsi(),
             m_db->scalarText(QStringLiteral("SELECT ADI FROM TESLIMCINSI WHERE TESLIMID = 2")));
    QCOMPARE(dip->KargoCinsi(),
             m_db->scalarText(QStringLiteral("SELECT ADI FROM KARGOCINSI WHERE KARGOID = 2")));
    // Neither the wholesaler nor the representative has written a note on the first order yet.
    QCOMPARE(dip->BizimMesaj(), QString());
    QCOMPARE(dip->SaticiNotu(), QString());

    // The wholesaler's and the representative's notes come along once written.
    m_db->execute(QStringLiteral("UPDATE SIPARIS SET ALANNOTU = ?, SATICINOTU = ? WHERE IDNO = ?"),
                  {QStringLiteral("Eksik parça yarın"), QStringLiteral("Aranacak"), m_second});
    dip = client.SiparisAytintisiDip(0, qint32(m_second));
    QVERIFY(dip);
    QCOMPARE(dip->BizimMesaj(), QStringLiteral("Eksik parça yarın"));
    QCOMPARE(dip->SaticiNotu(), QStringLiteral("Aranacak"));
    QCOMPARE(dip->SizinMesaj(), QString());

    // An unknown order: an object with empty texts, never a null.
    dip = client.SiparisAytintisiDip(0, 987654);
    QVERIFY(dip);
    // The unknown order's texts are all empty.
    QCOMPARE(dip->Durumu(), QString());
    QCOMPARE(dip->Veren(), QString());
    QCOMPARE(dip->Kargo(), QString());
}

// ---------------------------------------------------------------- movements

void TestOpsOrders::orderMovementsColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FieldKind>("kind");
    addColumnRows({"SIRANO", "SIPARISNO", "STOKNO", "IDNO", "STOK_STOKNO", "STOKHAR_NO", "DURUM", "VERENIDNO",
                   "TESLIMID", "KARGOID"},
                  FieldKind::Integer);
    addColumnRows({"MIKTAR", "BIRIMFIYAT", "ILKFIYAT", "TUTAR", "INDIRIMORANI1", "INDIRIMORANI2",
                   "INDIRIMORANI3", "INDIRIMTUTAR", "NETBIRIMFIYAT", "KDV", "VERGITUTARI", "NETTUTAR",
                   "TESLIMEDILEN", "KALAN", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"},
                  FieldKind::Float);
    addColumnRows({"BARKOD", "FINISHKOD", "OEMNO", "STOKADI", "KUR", "SAAT", "ACIKLAMA", "VEREN", "CARIKOD",
                   "CARIADI", "MARKA", "MODEL", "ANAGRUP", "OZELKOD", "TESLIM", "KARGO"},
                  FieldKind::Text);
    addColumnRows({"VERILISTARIHI", "TARIH"}, FieldKind::DateTime);
}

void TestOpsOrders::orderMovementsColumns()
{
    QFETCH(QString, name);
    QFETCH(FieldKind, kind);
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // The movement list and the balance list must both carry every listed column with the same
    // kind. This runs before balancesListOpenLinesOnly, so both lists still have rows.
    for (TableReader *r : {client.TumSiparislerVer(cari, 0), client.BakiyelerVer2(cari)}) {
        Table t = reader(r);
        QVERIFY(t.recordCount() > 0);
        const int i = t.indexOf(name);
        QVERIFY2(i >= 0, qPrintable(name));
        QCOMPARE(t.column(i).name(), name);
        QCOMPARE(t.column(i).kind(), kind);
    }
}

void TestOpsOrders::orderMovementsByItemOrAll()
{
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // A nonzero item number limits the movements to lines of that item.
    Table one = reader(client.TumSiparislerVer(cari, qint32(m_items[0])));
    QCOMPARE(one.recordCount(),
             count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = ? AND STOKNO = ?"),
                   {qint64(cari), m_items[0]}));
    QVERIFY(one.recordCount() >= 2); // in both of our orders
    for (one.first(); !one.eof(); one.next()) {
        QCOMPARE(qint64(n(one, "STOK_STOKNO")), m_items[0]);
        // ELDEKI and DURUM come from the item's STOK record; ILKFIYAT comes from the line itself.
        QCOMPARE(f(one, "ELDEKI"),
                 real(QStringLiteral("SELECT KALAN FROM STOK WHERE STOKNO = ?"), {m_items[0]}));
        QCOMPARE(qint64(n(one, "DURUM")),
                 count(QStringLiteral("SELECT DURUM FROM STOK WHERE STOKNO = ?"), {m_items[0]}));
        QCOMPARE(f(one, "ILKFIYAT"),
                 real(QStringLiteral("SELECT ILKFIYAT FROM SIPARISSATIR WHERE STOKHAR_NO = ?"),
                      {qint64(n(one, "STOKHAR_NO"))}));
    }
    one.first();
    QCOMPARE(qint64(n(one, "IDNO")), m_second); // newest first

    // An item number of 0 returns every line of the customer.
    Table all = reader(client.TumSiparislerVer(cari, 0));
    QCOMPARE(all.recordCount(),
             count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = ?"), {qint64(cari)}));
    QSet<qint64> lines;
    for (all.first(); !all.eof(); all.next()) {
        QCOMPARE(n(all, "CARINO"), cari);
        lines << n(all, "STOKHAR_NO");
    }
    // No line appears twice.
    QCOMPARE(qsizetype(lines.size()), all.recordCount());
    // An unknown item or an unknown customer returns empty.
    QCOMPARE(reader(client.TumSiparislerVer(cari, 987654)).recordCount(), qsizetype(0));
    QCOMPARE(reader(client.TumSiparislerVer(987654, 0)).recordCount(), qsizetype(0));
}

// ---------------------------------------------------------------- balances

void TestOpsOrders::balancesListOpenLinesOnly()
{
    // Close one of the demo lines by hand so there is something not to list.
    m_db->execute(
        QStringLiteral("UPDATE SIPARISSATIR SET TESLIMEDILEN = MIKTAR, KALAN = 0 WHERE STOKHAR_NO = ?"),
        {m_lines[0]});
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // Only lines with KALAN above zero are listed. After the line closed above, m_lines[1],
    // m_lines[2] and the second order's line still qualify, hence at least three.
    Table t = reader(client.BakiyelerVer2(cari));
    QCOMPARE(t.recordCount(),
             count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE CARINO = ? AND KALAN > 0"),
                   {qint64(cari)}));
    QVERIFY(t.recordCount() >= 3);
    for (t.first(); !t.eof(); t.next()) {
        QVERIFY(f(t, "KALAN") > 0);
        QVERIFY(qint64(n(t, "STOKHAR_NO")) != m_lines[0]);
        // The balance dialog shows ACIKLAMA as the item's name.
        QCOMPARE(s(t, "ACIKLAMA"), m_db->scalarText(QStringLiteral("SELECT ADI FROM STOK WHERE STOKNO = ?"),
                                                    {qint64(n(t, "STOK_STOKNO"))}));
        QVERIFY(n(t, "IDNO") > 0);
    }
    // locate makes the found line the current record for the checks that follow.
    QVERIFY(t.locate(QStringLiteral("STOKHAR_NO"), m_lines[1]));
    QCOMPARE(qint64(n(t, "IDNO")), m_first);
    // ILKFIYAT is the price the line was ordered at, here 250,75.
    QCOMPARE(f(t, "ILKFIYAT"), 250.75);
    QCOMPARE(f(t, "ALINANSIPARIS"),
             real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {m_items[1]}));
    QCOMPARE(reader(client.BakiyelerVer2(987654)).recordCount(), qsizetype(0));
}

void TestOpsOrders::deleteBalance()
{
    // The second line, 5 ordered and still open, because balancesListOpenLinesOnly closed only the
    // first.
    const qint64 line = m_lines[1];
    const qint64 item = m_items[1];
    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // Taken before the refused calls, so they can be shown to leave the line untouched.
    const QString before = lineState(line);
    const double kalan = real(QStringLiteral("SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = ?"), {line});
    const double alinan = real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {item});
    QVERIFY(kalan > 0);

    // Another customer's login, or the wrong item, finds no such balance.
    auto yildiz = connect(girisYildiz);
    // Yildiz's session with his own login is refused with 0.
    QCOMPARE(TServerMethods1Client(yildiz.get())
                 .BakiyeDuzenle(login(girisYildiz), qint32(item), 0, qint32(line), 5, kalan, QString()),
             0);
    // Yildiz's session sending Akdeniz's login record is refused too: the session decides, not the
    // record sent.
    QCOMPARE(TServerMethods1Client(yildiz.get())
                 .BakiyeDuzenle(login(girisAkdeniz), qint32(item), 0, qint32(line), 5, kalan, QString()),
             0);
    // The owner naming an item that does not belong to this line is refused.
    QCOMPARE(
        client.BakiyeDuzenle(login(girisAkdeniz), qint32(m_items[2]), 0, qint32(line), 5, kalan, QString()),
        0);
    QCOMPARE(lineState(line), before);

    // Closing the whole open quantity answers 1.
    QCOMPARE(client.BakiyeDuzenle(login(girisAkdeniz), qint32(item), 0, qint32(line), 5, kalan, QString()),
             1);
    QCOMPARE(real(QStringLiteral("SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = ?"), {line}), 0.0);
    // The item's ALINANSIPARIS drops by the closed quantity and never goes below zero; for
    // example, 12 with 5 closed becomes 7.
    QCOMPARE(real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {item}),
             std::max(0.0, alinan - kalan));
    Table t = reader(client.BakiyelerVer2(cari));
    // The closed line leaves the balance list.
    QVERIFY(!t.locate(QStringLiteral("STOKHAR_NO"), line));
    // The line itself stays in its order.
    QCOMPARE(reader(client.SiparisAyrintisi2(cari, qint32(m_first))).recordCount(), qsizetype(3));
    // Nothing left to close.
    QCOMPARE(client.BakiyeDuzenle(login(girisAkdeniz), qint32(item), 0, qint32(line), 5, 0, QString()), 0);
}

void TestOpsOrders::changeBalance_data()
{
    // Every row starts from 6 ordered. The accepted range for the new balance is 0 up to 6 minus
    // what was delivered: with 4 delivered, 2 is accepted and 3 refused.
    QTest::addColumn<double>("teslim"); // delivered before the change
    QTest::addColumn<double>("yeni");
    QTest::addColumn<int>("sonuc");
    // The line of the third item: 6 ordered.
    QTest::newRow("lower") << 0.0 << 2.0 << 1;
    QTest::newRow("back up to the order") << 0.0 << 6.0 << 1;
    QTest::newRow("above the order") << 0.0 << 7.0 << 0;
    QTest::newRow("above what is undelivered") << 4.0 << 3.0 << 0;
    QTest::newRow("all that is undelivered") << 4.0 << 2.0 << 1;
    QTest::newRow("negative") << 0.0 << -1.0 << 0;
    QTest::newRow("not a number") << 0.0 << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("zero closes") << 0.0 << 0.0 << 1;
}

void TestOpsOrders::changeBalance()
{
    QFETCH(double, teslim);
    QFETCH(double, yeni);
    QFETCH(int, sonuc);
    const qint64 line = m_lines[2];
    const qint64 item = m_items[2];
    // Start every row from a known line: 6 ordered, `teslim` delivered, the rest open.
    m_db->execute(
        QStringLiteral("UPDATE SIPARISSATIR SET TESLIMEDILEN = ?, KALAN = MIKTAR - ? WHERE STOKHAR_NO = ?"),
        {teslim, teslim, line});
    // The rows' numbers assume 6 ordered.
    QCOMPARE(real(QStringLiteral("SELECT MIKTAR FROM SIPARISSATIR WHERE STOKHAR_NO = ?"), {line}), 6.0);
    const double kalan = 6 - teslim;
    const double alinan = real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {item});
    const QString before = lineState(line);

    auto c = connect(girisAkdeniz);
    TServerMethods1Client client(c.get());
    // The same new value fills both quantity arguments; the answer must match the row's expected
    // result.
    QCOMPARE(client.BakiyeDegistir(login(girisAkdeniz), qint32(item), 0, qint32(line), yeni, yeni, QString()),
             sonuc);
    if (sonuc == 1) {
        // On success, KALAN becomes the new value and ALINANSIPARIS moves by the difference,
        // floored at zero. For example, with 6 open and 2 set, ALINANSIPARIS falls by 4.
        QCOMPARE(real(QStringLiteral("SELECT KALAN FROM SIPARISSATIR WHERE STOKHAR_NO = ?"), {line}), yeni);
        QCOMPARE(real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {item}),
                 std::max(0.0, alinan + yeni - kalan));
    } else {
        // A refused change leaves the line and the item's ALINANSIPARIS exactly as they were.
        QCOMPARE(lineState(line), before);
        QCOMPARE(real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {item}), alinan);
    }
    // Never through another customer's login, whatever record it sends.
    auto yildiz = connect(girisYildiz);
    // Runs after every row, whatever that row did to the line.
    QCOMPARE(TServerMethods1Client(yildiz.get())
                 .BakiyeDegistir(login(girisYildiz), qint32(item), 0, qint32(line), 1, 1, QString()),
             0);
    QCOMPARE(TServerMethods1Client(yildiz.get())
                 .BakiyeDegistir(login(girisAkdeniz), qint32(item), 0, qint32(line), 1, 1, QString()),
             0);
}

void TestOpsOrders::changePrice_data()
{
    QTest::addColumn<int>("giris");
    QTest::addColumn<qint32>("carino");
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<double>("ind");
    QTest::addColumn<int>("sonuc");
    QTest::addColumn<double>("tutar");
    QTest::addColumn<double>("indirim");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("netBirim");
    QTest::addColumn<double>("vergi");
    QTest::addColumn<QString>("yazi");
    // A refused row expects 0 and carries zero amounts; changePrice returns before reading those
    // amounts.
    const auto reddedilir = [](const char *name, int giris, qint32 carino, double fiyat, double ind) {
        QTest::newRow(name) << giris << carino << fiyat << ind << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                            << QString();
    };
    // Only the sales manager pricing customer 4 with a non-negative price and a rate of at most
    // 100 gets through. The dealers, the kind 1 representative and the other bad inputs are all
    // refused.
    reddedilir("dealer", girisAkdeniz, cari, 30.0, 5.0);
    reddedilir("representative kind 1", girisAhmet, cari, 30.0, 5.0);
    reddedilir("dealer kind 3", girisAnadolu, cari, 30.0, 5.0);
    reddedilir("sales manager, rate over 100", girisAyse, cari, 30.0, 150.0);
    reddedilir("sales manager, negative price", girisAyse, cari, -30.0, 5.0);
    reddedilir("sales manager, other customer", girisAyse, qint32(3), 30.0, 5.0);
    // 6 ordered, the third rate 5 stays, VAT 20.
    // 34,50 x 0,925 x 0,95 = 30,316875 -> 30,32; TUTAR 207,00; NET 6 x 30,32 = 181,92;
    // 25,08 off; VAT 36,384 -> 36,38.
    QTest::newRow("sales manager") << girisAyse << cari << 34.5 << 7.5 << 1 << 207.0 << 25.08 << 181.92
                                   << 30.32 << 36.38 << QStringLiteral("7,5+5");
    // 41,00 x 0,95 = 38,95; TUTAR 246,00; NET 233,70; 12,30 off; VAT 46,74.
    QTest::newRow("sales manager, no discount") << girisAyse << cari << 41.0 << 0.0 << 1 << 246.0 << 12.30
                                                << 233.70 << 38.95 << 46.74 << QStringLiteral("5");
    // Nothing left to pay, nor VAT on it.
    QTest::newRow("sales manager, all off") << girisAyse << cari << 41.0 << 100.0 << 1 << 246.0 << 246.0
                                            << 0.0 << 0.0 << 0.0 << QStringLiteral("100+5");
}

void TestOpsOrders::changePrice()
{
    QFETCH(int, giris);
    QFETCH(qint32, carino);
    QFETCH(double, fiyat);
    QFETCH(double, ind);
    QFETCH(int, sonuc);
    QFETCH(double, tutar);
    QFETCH(double, indirim);
    QFETCH(double, net);
    QFETCH(double, netBirim);
    QFETCH(double, vergi);
    QFETCH(QString, yazi);
    // The line is snapshotted so a refused row can be shown to leave it untouched.
    const qint64 line = m_lines[2]; // 6 ordered at 39.90 less 10 and 5
    const QString before = lineState(line);
    // ALINANSIPARIS is recorded so the end of the test can show that a price change leaves the
    // item's count alone.
    const double alinan =
        real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {m_items[2]});
    auto c = connect(giris);
    TServerMethods1Client client(c.get());
    // As the price dialog sends it: stokno 0, Adet = Bakiye = MIKTAR.
    QCOMPARE(
        client.BakiyeFiyatDegistir(login(giris, carino), 0, 0, qint32(line), 6, 6, QString(), fiyat, ind),
        sonuc);
    // A refused call must leave the line unchanged, and nothing more is checked.
    if (sonuc == 0) {
        QCOMPARE(lineState(line), before);
        return;
    }
    // The result is read back through the server's own movement list, as the client would see it.
    Table t = reader(client.TumSiparislerVer(cari, qint32(m_items[2])));
    QVERIFY(t.locate(QStringLiteral("STOKHAR_NO"), line));
    QCOMPARE(f(t, "KDV"), 20.0);
    // BIRIMFIYAT and INDIRIMORANI1 take the new values, while ILKFIYAT keeps the price the line
    // was ordered at.
    QCOMPARE(f(t, "BIRIMFIYAT"), fiyat);
    QCOMPARE(f(t, "INDIRIMORANI1"), ind);
    QCOMPARE(f(t, "INDIRIMORANI3"), 5.0); // the other rates stay
    QCOMPARE(f(t, "ILKFIYAT"), 39.9);     // the price it was ordered at
    QCOMPARE(f(t, "TUTAR"), tutar);
    QCOMPARE(f(t, "INDIRIMTUTAR"), indirim);
    QCOMPARE(f(t, "NETTUTAR"), net);
    QCOMPARE(f(t, "NETBIRIMFIYAT"), netBirim);
    QCOMPARE(f(t, "VERGITUTARI"), vergi);
    // Rates are joined with '+' and written with a decimal comma; a rate of 0 is left out, so "no
    // discount" reads "5".
    QCOMPARE(s(t, "INDIRIMYAZI"), yazi);
    QCOMPARE(f(t, "MIKTAR"), 6.0);
    QCOMPARE(real(QStringLiteral("SELECT ALINANSIPARIS FROM STOK WHERE STOKNO = ?"), {m_items[2]}), alinan);
}

// Runs the slots without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestOpsOrders)
#include "tst_ops_orders.moc"
