/*
 * Checks the generated demo store. fillDemoData on a freshly created schema must give the same
 * data for the same seed, must refuse a store that is already filled, and must leave data that
 * keeps the rules the server relies on. One small store of 500 items is built in initTestCase and
 * shared read-only by most tests; tests that change data or need another seed build their own file
 * in a temporary directory. Repeatability is judged by hashing whole tables, and consistency by
 * SQL counts that must be zero or positive. The search index is checked through MATCH queries
 * built by searchMatchExpression.
 */
#include "server/auth/parola.h"
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "server/storage/schema.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zelvora::server;

namespace {

// A fixed day, so that fills made on different days compare equal.
const QDate demoToday(2026, 12, 11);

// 500 items keep the fills quick, and the fixed today makes the date-dependent rows depend only on
// the seed.
DemoOptions smallOptions(quint32 seed = DemoOptions().seed)
{
    DemoOptions o;
    o.items = 500;
    o.seed = seed;
    o.today = demoToday;
    return o;
}

// Opens a new file, creates the schema and fills it. The name must be new inside dir, because
// fillDemoData refuses a filled store.
std::unique_ptr<Db> filledStore(const QTemporaryDir &dir, const QString &name, const DemoOptions &options)
{
    auto db = Db::open(dir.filePath(name));
    createSchema(*db);
    fillDemoData(*db, options);
    return db;
}

// Every column of every row, in key order, through one hash.
QByteArray checksum(Db &db, const QString &table, const QString &key)
{
    // Each value is hashed as its UTF-8 text, with one separator byte after each column and
    // another after each row, so the rows ('ab','c') and ('a','bc') hash differently.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Ordering by the key makes the hash independent of the order in which rows were written.
    Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
    while (st.step()) {
        for (int c = 0; c < st.columnCount(); ++c) {
            const std::string_view v = st.utf8(c);
            hash.addData(QByteArrayView(v.data(), qsizetype(v.size())));
            hash.addData(QByteArrayView("\x1f", 1));
        }
        hash.addData(QByteArrayView("\x1e", 1));
    }
    return hash.result().toHex();
}

} // namespace

// m_dir is declared before m_db, so m_db is destroyed first and its file is closed before the
// directory is removed.
class tst_DemoData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameSeedGivesSameData();
    void otherSeedGivesOtherData();
    void schemaIsIdempotent();
    void refusesFilledStore();
    void catalogue();
    void logins();
    void orders();
    void baskets();
    void statementDocuments();
    void lookupsAndPromotions();
    void folding();
    void searchFindsOemFragment();
    void searchFindsTurkishName();
    void searchIndexFollowsChanges();
    void fullSizeFill();

private:
    // Returns the value scalarInt reads for the query; callers use it for COUNT(*) and, in
    // statementDocuments, for one selected id.
    qint64 count(const QString &sql, SqlValues values = {}) { return m_db->scalarInt(sql, values); }

    QTemporaryDir m_dir;
    std::unique_ptr<Db> m_db;
};

void tst_DemoData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = filledStore(m_dir, QStringLiteral("demo.db"), smallOptions());
}

void tst_DemoData::sameSeedGivesSameData()
{
    auto again = filledStore(m_dir, QStringLiteral("again.db"), smallOptions());
    // Each table is compared whole, so a difference in any column of any row changes its hash.
    const struct
    {
        const char *table;
        const char *key;
    } tables[] = {{"STOK", "STOKNO"},        {"CARI", "CARINO"},
                  {"SEPET", "SIRANO"},       {"SIPARISSATIR", "STOKHAR_NO"},
                  {"CARIHAREKET", "SIRANO"}, {"SANALPOS", "SIRANO"}};
    for (const auto &t : tables) {
        const QString table = QLatin1String(t.table);
        const QString key = QLatin1String(t.key);
        QCOMPARE(checksum(*again, table, key), checksum(*m_db, table, key));
    }
}

void tst_DemoData::otherSeedGivesOtherData()
{
    // Compares seed 7 against the default seed; STOK alone is enough to show that the seed is
    // used.
    auto other = filledStore(m_dir, QStringLiteral("other.db"), smallOptions(7));
    QVERIFY(checksum(*other, QStringLiteral("STOK"), QStringLiteral("STOKNO")) !=
            checksum(*m_db, QStringLiteral("STOK"), QStringLiteral("STOKNO")));
}

void tst_DemoData::schemaIsIdempotent()
{
    QVERIFY(schemaVersion() >= 1);
    // Running createSchema again on a filled store must neither drop rows nor change the stored
    // schema version.
    createSchema(*m_db);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK")), 500);
    QCOMPARE(m_db->scalarText(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = ?"),
                              {QStringLiteral("SEMA")}),
             QString::number(schemaVersion()));
}

void tst_DemoData::refusesFilledStore()
{
    // m_db already holds demo data, so a second fill must throw DbError instead of adding rows.
    QVERIFY_THROWS_EXCEPTION(DbError, fillDemoData(*m_db, smallOptions()));
}

void tst_DemoData::catalogue()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK")), 500);
    // 500 distinct barcodes among 500 items means that no barcode repeats.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT BARKOD) FROM STOK")), 500);
    // Every availability status occurs.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT DURUM) FROM STOK WHERE DURUM BETWEEN 0 AND 5")), 6);
    // Campaign items are exactly the campaign list, each cheaper than its list price.
    const qint64 campaign = count(QStringLiteral("SELECT COUNT(*) FROM KAMPANYA"));
    QVERIFY(campaign >= 30);
    // Rows with K = 1 must match KAMPANYA in number, and the join must keep all of them with a
    // positive KAMPFIYAT below LISTEFIYAT1.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE K = 1")), campaign);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK S JOIN KAMPANYA K ON K.STOKNO = S.STOKNO "
                                  "WHERE S.K = 1 AND S.KAMPFIYAT > 0 AND S.KAMPFIYAT < S.LISTEFIYAT1")),
             campaign);
    // Rows with K = 0 must have a KAMPFIYAT of zero.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE K = 0 AND KAMPFIYAT <> 0")), 0);
    const qint64 fresh = count(QStringLiteral("SELECT COUNT(*) FROM YENISTOK"));
    QVERIFY(fresh >= 30);
    // In the same way, rows with Y = 1 must match YENISTOK in number.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE Y = 1")), fresh);
    // Some new items are on campaign too.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM YENISTOK Y JOIN KAMPANYA K ON K.STOKNO = Y.STOKNO")) >=
            3);
    // About seven in ten have a picture; most are taxed at 20 %.
    const qint64 pictures = count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE RESIM = 1"));
    // Between 300 and 400 of the 500 items, that is 60 % to 80 %, have a picture; more than 450 at
    // KDV 20 means over 90 %.
    QVERIFY2(pictures > 300 && pictures < 400, qPrintable(QString::number(pictures)));
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE KDV = 20")) > 450);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE LISTEFIYAT1 <= 0 OR ADI = '' OR MARKA = ''")),
        0);
    // The search index holds one row per item.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK_ARA")), 500);
}

void tst_DemoData::logins()
{
    const QList<DemoLogin> logins = demoLogins();
    // User names and passwords may hold only upper-case ASCII letters and digits.
    const QRegularExpression allowed(QStringLiteral("^[A-Z0-9]+$"));
    QSet<int> kinds;
    QSet<qint64> dealerAccounts;
    for (const DemoLogin &l : logins) {
        QVERIFY2(allowed.match(l.user).hasMatch(), qPrintable(l.user));
        QVERIFY2(allowed.match(l.password).hasMatch(), qPrintable(l.password));
        // Exactly one KULLANICI row must match the name, kind, active flag and workstation.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KULLANICI WHERE ADI = ? AND MUSTERITIPI = ? "
                                      "AND AKTIF = ? AND BILGISAYARID = ?"),
                       {l.user, qint64(l.kind), qint64(l.active ? 1 : 0), l.workstation}),
                 1);
        // The store keeps an Argon2id hash of the password, never the password:
        // a copy of the store gives nobody a login.
        const QString sifre =
            m_db->scalarText(QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE ADI = ?"), {l.user});
        QVERIFY2(sifre.startsWith(QLatin1String("$argon2id$")), qPrintable(l.user));
        QVERIFY(sifre != l.password);
        QVERIFY2(parolaDogru(sifre, l.password), qPrintable(l.user));
        // Adding one character to the password must make the check fail.
        QVERIFY(!parolaDogru(sifre, l.password + QLatin1Char('x')));
        // Inactive logins get only the password checks.
        if (!l.active)
            continue;
        kinds.insert(l.kind);
        // Kinds 1 and 2 have no account of their own (carino 0) and one SATICI row of the same
        // TIPI; the other kinds have a CARI row owned by their saticiNo.
        if (l.kind == 1 || l.kind == 2) {
            QCOMPARE(l.carino, 0);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SATICI WHERE SATICINO = ? AND TIPI = ?"),
                           {qint64(l.saticiNo), qint64(l.kind)}),
                     1);
        } else {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE CARINO = ? AND SATICINO = ?"),
                           {l.carino, qint64(l.saticiNo)}),
                     1);
            // Accounts of kinds other than 3 and 4 are collected, and at least six distinct ones
            // must exist.
            if (l.kind != 3 && l.kind != 4)
                dealerAccounts.insert(l.carino);
        }
    }
    // Each of the kinds 1 to 4 must occur among the active logins.
    for (int kind : {1, 2, 3, 4})
        QVERIFY2(kinds.contains(kind), qPrintable(QString::number(kind)));
    QVERIFY(dealerAccounts.size() >= 6);

    // The login named by demoDealerUser() must exist, be active and have an account.
    const auto dealer = std::find_if(logins.begin(), logins.end(),
                                     [](const DemoLogin &l) { return l.user == demoDealerUser(); });
    QVERIFY(dealer != logins.end());
    QVERIFY(dealer->active);
    QVERIFY(dealer->carino > 0);

    // Representatives have customers of their own to pick from.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE SATICINO = 1")) >= 5);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM CARI")) >= 30);
}

void tst_DemoData::orders()
{
    // Each order status code has at least one order whose DURUM is siparisDurumMetni of that code.
    for (int code = 1; code <= siparisDurumuSayisi; ++code) {
        QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE DURUMKODU = ? AND DURUM = ?"),
                       {qint64(code), siparisDurumMetni(code)}) > 0,
                 qPrintable(siparisDurumMetni(code)));
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE DURUMKODU NOT BETWEEN 1 AND 6")), 0);
    // The demo dealer alone has all six.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT DURUMKODU) FROM SIPARIS WHERE CARINO = 1")), 6);
    // No order may be without lines.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARIS O WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SIPARISSATIR L WHERE L.IDNO = O.IDNO)")),
             0);
    // Open balances, some of them left over from a partial delivery.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE KALAN > 0")) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE TESLIMEDILEN > 0 AND KALAN > 0")) >
            0);
    // KALAN never exceeds what delivery leaves open: MIKTAR 10 with TESLIMEDILEN 4 allows a KALAN
    // of up to 6.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR WHERE KALAN > MIKTAR - TESLIMEDILEN")),
             0);
    // Money sums are compared within 0.005 to allow for floating-point error; for example, TUTAR
    // 100 with INDIRIMTUTAR 15 needs a NETTUTAR of 85.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM SIPARISSATIR WHERE ABS(TUTAR - INDIRIMTUTAR - NETTUTAR) > 0.005")),
             0);
}

void tst_DemoData::baskets()
{
    // Both selected and unselected basket lines must exist, spread over at least five customers,
    // and customer 1 must have a line with K = 1.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE SEC = 1")) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE SEC = 0")) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(DISTINCT CARINO) FROM SEPET")) >= 5);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = 1 AND K = 1")) > 0);
    // One line per item in a basket.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT CARINO, STOKNO FROM SEPET "
                                  "GROUP BY CARINO, STOKNO HAVING COUNT(*) > 1) D")),
             0);
    // TUTAR must be BIRIMFIYAT times MIKTAR: 12.50 at 4 gives 50.00.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE ABS(TUTAR - BIRIMFIYAT * MIKTAR) > 0.005")),
        0);

    // The customer's price: list price with the item's discounts, the
    // customer's own in third and fourth place where the item has none there;
    // campaign items at the campaign price and nothing off.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM SEPET B JOIN STOK S ON S.STOKNO = B.STOKNO JOIN CARI C ON "
                             "C.CARINO = B.CARINO "
                             "WHERE B.K = 0 AND (B.BIRIMFIYAT <> S.LISTEFIYAT1 OR B.INDIRIMORANI1 <> S.IND1 "
                             "OR B.INDIRIMORANI2 <> S.IND2 "
                             "OR B.INDIRIMORANI3 <> CASE WHEN S.IND3 > 0 THEN S.IND3 ELSE C.INDIRIM END "
                             "OR B.INDIRIMORANI4 <> CASE WHEN S.IND4 > 0 THEN S.IND4 ELSE C.EKINDIRIM END)")),
        0);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM SEPET B JOIN STOK S ON S.STOKNO = B.STOKNO WHERE B.K = 1 "
                             "AND (B.BIRIMFIYAT <> S.KAMPFIYAT OR B.INDIRIMORANI1 + B.INDIRIMORANI2 "
                             "+ B.INDIRIMORANI3 + B.INDIRIMORANI4 <> 0)")),
        0);
}

void tst_DemoData::statementDocuments()
{
    // An invoice on the statement with its lines and a footer that adds up.
    const qint64 invoice = count(QStringLiteral("SELECT H.IDNO FROM CARIHAREKET H JOIN FATURA F ON F.IDNO = "
                                                "H.IDNO JOIN FATURAALT A ON A.IDNO = F.IDNO "
                                                "WHERE H.TURADI = ? AND EXISTS (SELECT 1 FROM FATURASATIR S "
                                                "WHERE S.IDNO = F.IDNO) ORDER BY H.SIRANO"),
                                 {QStringLiteral("Satış Faturası")});
    // Here count() returns the IDNO of the first matching sales invoice, not a count. Any positive
    // value means such an invoice exists with a header, a footer and at least one line.
    QVERIFY(invoice > 0);
    // Footer arithmetic: TOPLAM 100 and TOPLAMINDIRIM 10 give MATRAH 90, and a KDVTUTAR of 18 then
    // gives KDVDAHIL 108.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM FATURAALT WHERE ABS(MATRAH - (TOPLAM - TOPLAMINDIRIM)) > 0.005 "
                 "OR ABS(KDVDAHIL - (MATRAH + KDVTUTAR)) > 0.005")),
             0);
    // A sales invoice's statement line must debit exactly the footer's KDVDAHIL.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAREKET H JOIN FATURAALT A ON A.IDNO = H.IDNO "
                                  "WHERE H.TURADI = ? AND ABS(H.BORC - A.KDVDAHIL) > 0.005"),
                   {QStringLiteral("Satış Faturası")}),
             0);
    // Rows typed İade Faturası and Devir, and STOKHAREKET rows, must also be present.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAREKET WHERE TURADI = ?"),
                  {QStringLiteral("İade Faturası")}) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAREKET WHERE TURADI = ?"),
                  {QStringLiteral("Devir")}) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")) > 0);

    // Collections with and without a card payment behind them.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAREKET H JOIN TAHSILAT T ON T.IDNO = H.IDNO "
                                 "JOIN SANALPOS P ON P.TAHSILATIDNO = T.IDNO WHERE H.TURADI = ?"),
                  {QStringLiteral("Tahsilat")}) > 0);
    // At least one TAHSILAT must have no SANALPOS row, and customer 1 must have at least one that
    // does.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM TAHSILAT T WHERE NOT EXISTS "
                                 "(SELECT 1 FROM SANALPOS P WHERE P.TAHSILATIDNO = T.IDNO)")) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SANALPOS P JOIN TAHSILAT T ON T.IDNO = P.TAHSILATIDNO "
                                 "WHERE T.CARINO = 1")) > 0);
    // Every stored KARTNO must contain ****.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SANALPOS WHERE KARTNO NOT LIKE '%****%'")), 0);
}

void tst_DemoData::lookupsAndPromotions()
{
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM TESLIMCINSI")) >= 2);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KARGOCINSI")) >= 2);
    // Every KARGOCINSI must have a KARGOFIRMA row, and no KARGOFIRMA may have an empty UYARI.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARGOCINSI C WHERE NOT EXISTS "
                                  "(SELECT 1 FROM KARGOFIRMA F WHERE F.KARGOID = C.KARGOID)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARGOFIRMA WHERE UYARI = ''")), 0);
    const qint64 duyurular = count(QStringLiteral("SELECT COUNT(*) FROM DUYURU"));
    // There must be three to five DUYURU rows, with exactly one for each of the two ARAMA tags and
    // exactly one without a picture.
    QVERIFY(duyurular >= 3 && duyurular <= 5);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM DUYURU WHERE ARAMA = ?"), {QStringLiteral("#KAMPANYA#")}),
        1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM DUYURU WHERE ARAMA = ?"), {QStringLiteral("#YENİ#")}),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM DUYURU WHERE RESIMLI = 0")), 1);
    // A link too short to be searched for.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM DUYURU WHERE ARAMA <> '' AND LENGTH(ARAMA) < 3")), 1);
    // There must be three BANNER rows, the third with TUR bmp; the KAYANYAZI text must not be
    // blank, and AYAR SURUM must be 6.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BANNER")), 3);
    QCOMPARE(m_db->scalarText(QStringLiteral("SELECT TUR FROM BANNER WHERE SIRA = 3")),
             QStringLiteral("bmp"));
    QVERIFY(!m_db->scalarText(QStringLiteral("SELECT METIN FROM KAYANYAZI")).trimmed().isEmpty());
    QCOMPARE(m_db->scalarText(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = ?"),
                              {QStringLiteral("SURUM")}),
             QStringLiteral("6"));
}

void tst_DemoData::folding()
{
    // foldSearchText upper-cases and maps Turkish letters to plain ASCII, with both dotted and
    // dotless i becoming I.
    QCOMPARE(foldSearchText(u"çğıİöşü ÇĞÖŞÜ abc"), QStringLiteral("CGIIOSU CGOSU ABC"));
    // compactSearchText drops blanks, dashes and slashes; the two literals join to 0986494123.
    QCOMPARE(compactSearchText(u"0 986 494-12/3"), QStringLiteral("098649412"
                                                                  "3"));
    // Two letters left after trimming give no expression, while a longer word becomes a quoted
    // upper-case phrase.
    QCOMPARE(searchMatchExpression(u"  ab "), QString());
    QCOMPARE(searchMatchExpression(u"balata"), QStringLiteral("\"BALATA\""));
}

void tst_DemoData::searchFindsOemFragment()
{
    // OFFSET 17 takes the eighteenth qualifying item in STOKNO order; a length of at least 8
    // leaves room for a fragment away from both ends.
    Statement st = m_db->prepare(QStringLiteral(
        "SELECT STOKNO, OEM1 FROM STOK WHERE LENGTH(OEM1) >= 8 ORDER BY STOKNO LIMIT 1 OFFSET 17"));
    QVERIFY(st.step());
    const qint64 stokNo = st.int64(0);
    const QString oem = st.text(1);
    // Takes three characters around the middle: for a 10-character OEM1, mid(4, 3) takes positions
    // 4 to 6.
    const QString fragment = oem.mid(oem.size() / 2 - 1, 3);

    QList<qint64> found;
    Statement search = m_db->prepare(QStringLiteral("SELECT rowid FROM STOK_ARA WHERE STOK_ARA MATCH ?"));
    search.bindAll({searchMatchExpression(fragment)});
    while (search.step())
        found << search.int64(0);
    QVERIFY2(found.contains(stokNo), qPrintable(oem + QStringLiteral(" / ") + fragment));

    // The same number typed without its blanks and dashes.
    const QString compact = compactSearchText(oem);
    // reset() lets the prepared search be bound and stepped again.
    search.reset();
    search.bindAll({searchMatchExpression(compact)});
    found.clear();
    while (search.step())
        found << search.int64(0);
    QVERIFY2(found.contains(stokNo), qPrintable(compact));
}

void tst_DemoData::searchFindsTurkishName()
{
    const qint64 expected = count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE ADI LIKE ?"),
                                  {QStringLiteral("%FREN BALATASI%")});
    QVERIFY(expected > 0);
    // Typed in lower case with Turkish letters, as a dealer would.
    const qint64 found =
        count(QStringLiteral("SELECT COUNT(*) FROM STOK_ARA A JOIN STOK S ON S.STOKNO = A.rowid "
                             "WHERE STOK_ARA MATCH ? AND S.ADI LIKE ?"),
              {searchMatchExpression(u"fren balatası"), QStringLiteral("%FREN BALATASI%")});
    QCOMPARE(found, expected);
}

void tst_DemoData::searchIndexFollowsChanges()
{
    // Uses a store of its own, because this test changes rows that the shared store must keep.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto db = filledStore(dir, QStringLiteral("changes.db"), smallOptions());
    const auto hits = [&](const QString &typed) {
        return db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK_ARA WHERE STOK_ARA MATCH ?"),
                             {searchMatchExpression(typed)});
    };
    const QString oldOem = db->scalarText(QStringLiteral("SELECT OEM1 FROM STOK WHERE STOKNO = 3"));
    QVERIFY(hits(oldOem) > 0);
    db->execute(QStringLiteral("UPDATE STOK SET OEM1 = ?, OEMNO = ? WHERE STOKNO = 3"),
                {QStringLiteral("ZQX-4711"), QStringLiteral("ZQX-4711")});
    // The index learns of the UPDATE only through this explicit call.
    updateSearchIndex(*db, 3);
    // The new number, typed in lower case and without the dash, must still be found.
    QCOMPARE(hits(QStringLiteral("zqx4711")), 1);
    // The old number must no longer match item 3.
    QCOMPARE(
        db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK_ARA WHERE STOK_ARA MATCH ? AND rowid = 3"),
                      {searchMatchExpression(oldOem)}),
        0);
    // A fragment cut across the dash must find item 3; scalarInt gives the rowid of the first hit.
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT rowid FROM STOK_ARA WHERE STOK_ARA MATCH ?"),
                           {searchMatchExpression(u"QX-47")}),
             3);
    // Deleting the index row directly makes the item unfindable until rebuildSearchIndex restores
    // it, again with one row per item.
    db->execute(QStringLiteral("DELETE FROM STOK_ARA WHERE rowid = 3"));
    QCOMPARE(hits(QStringLiteral("ZQX-4711")), 0);
    rebuildSearchIndex(*db);
    QCOMPARE(hits(QStringLiteral("ZQX-4711")), 1);
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK_ARA")), 500);
}

void tst_DemoData::fullSizeFill()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto db = Db::open(dir.filePath(QStringLiteral("full.db")));
    createSchema(*db);
    // Uses the default options apart from today, so the fill runs at the default item count and
    // its time is logged.
    DemoOptions options;
    options.today = demoToday;
    QElapsedTimer timer;
    timer.start();
    fillDemoData(*db, options);
    qInfo("demo fill of %d items took %lld ms", options.items, timer.elapsed());
    // Both STOK and its search index must hold exactly options.items rows.
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK")), options.items);
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM STOK_ARA")), options.items);
}

QTEST_GUILESS_MAIN(tst_DemoData)
#include "tst_demodata.moc"
