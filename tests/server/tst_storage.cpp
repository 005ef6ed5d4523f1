// The store underneath the operations: Turkish name order, writes that wait
// for each other instead of failing, and numbers that are never handed out
// twice, also in a store made before they stopped being reused.
#include "server/auth/parola.h"
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "server/storage/schema.h"
#include "server/storage/turkish.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

using namespace zelvora::server;

namespace {

QStringList liste(const char *adlar)
{
    return QString::fromUtf8(adlar).split(QLatin1Char('|'));
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

std::unique_ptr<Db> bosDepo(const QTemporaryDir &dir, const char *name)
{
    auto db = Db::open(dir.filePath(QLatin1String(name)));
    createSchema(*db);
    return db;
}

} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void turkishCompare_data();
    void turkishCompare();
    void turkishOrderInSql();
    void writeWhileReadingIsRefused();
    void transactionWithReadOpenIsRefused();
    void writersWaitForEachOther();
    void numbersAreNotReused();
    void olderStoreIsUpgraded();
};

void TestStorage::turkishCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("isaret");
    const auto satir = [](const char *name, const char *a, const char *b, int isaret) {
        QTest::newRow(name) << utf8(a) << utf8(b) << isaret;
    };
    satir("C before Ç", "CZ", "ÇA", -1);
    satir("Ç before D", "ÇZ", "DA", -1);
    satir("G before Ğ", "AGZ", "AĞA", -1);
    satir("Ğ before H", "AĞZ", "AHA", -1);
    satir("I before İ", "IZ", "İA", -1);
    satir("ı goes with I", "ıRMAK", "IRMAK", 1); // equal letters, then the code units decide
    satir("ı before i", "ız", "ia", -1);
    satir("i goes with İ", "inal", "İNCE", -1);
    satir("İ before J", "İZ", "JA", -1);
    satir("O before Ö", "OZ", "ÖA", -1);
    satir("Ö before P", "ÖZ", "PA", -1);
    satir("S before Ş", "SZ", "ŞA", -1);
    satir("Ş before T", "ŞZ", "TA", -1);
    satir("U before Ü", "UZ", "ÜA", -1);
    satir("Ü before V", "ÜZ", "VA", -1);
    satir("Y before Z", "YÜKSEL", "ZAFER", -1);
    satir("lower case ç like Ç", "çınar", "ÇAKIR", 1);
    satir("lower case ş like Ş", "şahin", "SUNA", 1);
    satir("â like a", "kâr", "kar", 1);
    satir("â before b", "kâr", "kbr", -1);
    satir("shorter first", "ÇELİK", "ÇELİKER", -1);
    satir("blank before letters", "KAYA OTO", "KAYAOTO", -1);
    satir("digits before letters", "3M", "ABC", -1);
    satir("same text", "ŞAHİN", "ŞAHİN", 0);
}

void TestStorage::turkishCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, isaret);
    QCOMPARE(compareTurkish(a, b), isaret);
    QCOMPARE(compareTurkish(b, a), -isaret);
}

void TestStorage::turkishOrderInSql()
{
    QTemporaryDir dir;
    auto db = Db::open(dir.filePath(QStringLiteral("sira.db")));
    db->exec(QStringLiteral("CREATE TABLE T (AD TEXT)"));
    for (const QString &ad : liste("YÜKSEL|çınar|İNCE|ışık|CAN|ÖZ|ŞAHİN|UĞUR|ÜNAL|ZAFER|DOĞAN|DİCLE|OZAN"))
        db->execute(QStringLiteral("INSERT INTO T (AD) VALUES (?)"), {ad});
    Statement st = db->prepare(QStringLiteral("SELECT AD FROM T ORDER BY AD COLLATE TURKCE"));
    QStringList sirali;
    while (st.step())
        sirali << st.text(0);
    QCOMPARE(sirali, liste("CAN|çınar|DİCLE|DOĞAN|ışık|İNCE|OZAN|ÖZ|ŞAHİN|UĞUR|ÜNAL|YÜKSEL|ZAFER"));
}

// The write that used to fail only when another dealer wrote at that moment
// now fails every time, so a test finds it.
void TestStorage::writeWhileReadingIsRefused()
{
    QTemporaryDir dir;
    auto db = bosDepo(dir, "okuma.db");
    db->execute(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES ('A', '1'), ('B', '2')"));
    {
        Statement okuma = db->prepare(QStringLiteral("SELECT ANAHTAR FROM AYAR ORDER BY ANAHTAR"));
        QVERIFY(okuma.step());
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("UPDATE AYAR SET DEGER = 'x'")));
    }
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE DEGER = 'x'")), qint64(0));

    // Inside a write transaction the same is fine: the lock is already ours.
    Transaction tx(*db);
    {
        Statement okuma = db->prepare(QStringLiteral("SELECT ANAHTAR FROM AYAR ORDER BY ANAHTAR"));
        QVERIFY(okuma.step());
        db->execute(QStringLiteral("UPDATE AYAR SET DEGER = 'x' WHERE ANAHTAR = ?"), {okuma.text(0)});
    }
    tx.commit();
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE DEGER = 'x'")), qint64(1));
}

void TestStorage::transactionWithReadOpenIsRefused()
{
    QTemporaryDir dir;
    auto db = bosDepo(dir, "islem.db");
    Statement okuma = db->prepare(QStringLiteral("SELECT ANAHTAR FROM AYAR"));
    QVERIFY(okuma.step());
    QVERIFY_THROWS_EXCEPTION(DbError, Transaction{*db});
    okuma.reset();
    Transaction tx(*db); // with the read done, it begins
    {
        Transaction ic(*db); // and one inside it is a savepoint of it
        db->execute(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES ('IC', '1')"));
    } // not committed: only the inner part is undone
    db->execute(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES ('DIS', '1')"));
    tx.commit();
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE ANAHTAR = 'IC'")), qint64(0));
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE ANAHTAR = 'DIS'")), qint64(1));
}

// One connection holds the write lock while another asks for it: the second
// waits and then writes, it does not fail.
void TestStorage::writersWaitForEachOther()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bekle.db"));
    bosDepo(dir, "bekle.db");
    auto birinci = Db::open(path);
    std::atomic<bool> basladi = false;
    std::atomic<bool> yazdi = false;
    QString hata;

    std::optional<Transaction> tx;
    tx.emplace(*birinci);
    birinci->execute(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES ('BIR', '1')"));
    std::thread ikinciIs([&] {
        try {
            auto ikinci = Db::open(path);
            basladi = true;
            Transaction t(*ikinci);
            const qint64 once =
                ikinci->scalarInt(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE ANAHTAR = 'BIR'"));
            ikinci->execute(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES ('IKI', ?)"),
                            {QString::number(once)});
            t.commit();
            yazdi = true;
        } catch (const std::exception &e) {
            hata = QString::fromUtf8(e.what());
        }
    });
    while (!basladi)
        std::this_thread::yield();
    QTest::qWait(100); // let the second writer run into the lock
    QVERIFY(!yazdi);
    tx->commit();
    tx.reset();
    ikinciIs.join();
    QVERIFY2(hata.isEmpty(), qPrintable(hata));
    QVERIFY(yazdi);
    // It read after the first had committed.
    QCOMPARE(birinci->scalarText(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = 'IKI'")),
             QStringLiteral("1"));
}

void TestStorage::numbersAreNotReused()
{
    QTemporaryDir dir;
    auto db = bosDepo(dir, "numara.db");
    DemoOptions options;
    options.items = 60;
    options.today = QDate(2025, 3, 14);
    fillDemoData(*db, options);

    // The demo loader writes its own numbers; the next ones start above them,
    // and a deleted newest row does not give its number back.
    struct Tablo
    {
        const char *ad, *anahtar, *ekle;
    };
    const Tablo tablolar[] = {
        {"SEPET", "SIRANO", "INSERT INTO SEPET (CARINO, STOKNO) VALUES (1, 1)"},
        {"SIPARIS", "IDNO", "INSERT INTO SIPARIS (CARINO, TARIH, DURUM, DURUMKODU) VALUES (1, 0, '', 1)"},
        {"SIPARISSATIR", "STOKHAR_NO",
         "INSERT INTO SIPARISSATIR (IDNO, CARINO, STOKNO) VALUES ((SELECT MAX(IDNO) FROM SIPARIS), 1, 1)"},
    };
    for (const Tablo &t : tablolar) {
        const QString ad = QLatin1String(t.ad), anahtar = QLatin1String(t.anahtar);
        const qint64 enBuyuk = db->scalarInt(QStringLiteral("SELECT MAX(%1) FROM %2").arg(anahtar, ad));
        QVERIFY2(enBuyuk > 0, t.ad);
        db->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(ad, anahtar), {enBuyuk});
        db->execute(QLatin1String(t.ekle));
        QVERIFY2(db->lastInsertId() > enBuyuk, t.ad);
    }
}

// A store of the first schema version numbered its rows the plain way. On
// start it is copied into tables that never reuse a number, keeping every
// row, every order's lines and every index; basket lines are priced again.
void TestStorage::olderStoreIsUpgraded()
{
    QTemporaryDir dir;
    auto db = bosDepo(dir, "eski.db");
    DemoOptions options;
    options.items = 60;
    options.today = QDate(2025, 3, 14);
    fillDemoData(*db, options);

    // A basket line priced the old way: 2 x 1039,90 at 30+5 chained on the
    // line total, 1383,07, and 691,54 a piece.
    const qint64 sepetSatiri = db->scalarInt(QStringLiteral("SELECT MIN(SIRANO) FROM SEPET"));
    db->execute(
        QStringLiteral("UPDATE SEPET SET MIKTAR = 2, BIRIMFIYAT = 1039.90, INDIRIMORANI1 = 30,"
                       " INDIRIMORANI2 = 0, INDIRIMORANI3 = 5, INDIRIMORANI4 = 0, KDV = 20, TUTAR = 2079.80,"
                       " INDIRIMTUTAR = 696.73, NETTUTAR = 1383.07, NETBIRIMFIYAT = 691.54,"
                       " VERGITUTARI = 276.61 WHERE SIRANO = ?"),
        {sepetSatiri});
    // An order line keeps whatever it was saved with.
    const qint64 siparisSatiri = db->scalarInt(QStringLiteral("SELECT MIN(STOKHAR_NO) FROM SIPARISSATIR"));
    db->execute(QStringLiteral("UPDATE SIPARISSATIR SET NETBIRIMFIYAT = 12.345 WHERE STOKHAR_NO = ?"),
                {siparisSatiri});

    // Back to the first version's tables, as such a store has them: orders
    // had no client key before version 4...
    db->exec(QStringLiteral("DROP INDEX UX_SIPARIS_ISTEMCIANAHTARI"));
    db->exec(QStringLiteral("ALTER TABLE SIPARIS DROP COLUMN ISTEMCIANAHTARI"));
    // ...and passwords were kept as typed.
    const qint64 eskiGiris = db->scalarInt(QStringLiteral("SELECT MIN(SIRANO) FROM KULLANICI"));
    db->execute(QStringLiteral("UPDATE KULLANICI SET SIFRE = 'ESKI123' WHERE SIRANO = ?"), {eskiGiris});
    db->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    for (const char *tablo : {"SEPET", "SIPARIS", "SIPARISSATIR"}) {
        const QString ad = QLatin1String(tablo);
        QString sql = db->scalarText(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {ad});
        QVERIFY(sql.contains(QLatin1String("AUTOINCREMENT")));
        sql.replace(QLatin1String(" AUTOINCREMENT"), QString());
        sql.replace(QStringLiteral("CREATE TABLE %1 (").arg(ad),
                    QStringLiteral("CREATE TABLE %1_ESKI (").arg(ad));
        db->exec(sql);
        db->exec(QStringLiteral("INSERT INTO %1_ESKI SELECT * FROM %1").arg(ad));
        db->exec(QStringLiteral("DROP TABLE %1").arg(ad));
        db->exec(QStringLiteral("ALTER TABLE %1_ESKI RENAME TO %1").arg(ad));
    }
    db->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    // Announcements had no picture flag before version 3.
    db->exec(QStringLiteral("ALTER TABLE DUYURU DROP COLUMN RESIMLI"));
    db->exec(QStringLiteral("INSERT INTO DUYURU (SIRA, BASLIK, ARAMA) VALUES (900, 'Eski duyuru', '')"));
    db->execute(QStringLiteral("UPDATE AYAR SET DEGER = '1' WHERE ANAHTAR = 'SEMA'"));
    const auto sayim = [&] {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SEPET")))
            .arg(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SIPARIS")))
            .arg(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR")))
            .arg(db->scalarInt(QStringLiteral("SELECT SUM(STOKHAR_NO * 7 + IDNO) FROM SIPARISSATIR")));
    };
    const QString once = sayim();

    createSchema(*db);

    for (const char *tablo : {"SEPET", "SIPARIS", "SIPARISSATIR"})
        QVERIFY2(db->scalarText(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                {QLatin1String(tablo)})
                     .contains(QLatin1String("AUTOINCREMENT")),
                 tablo);
    QCOMPARE(sayim(), once);
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT RESIMLI FROM DUYURU WHERE SIRA = 900")), qint64(1));
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check")), qint64(0));
    QCOMPARE(db->scalarInt(
                 QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                "('IX_SEPET_CARINO', 'IX_SIPARISSATIR_IDNO', 'IX_SIPARIS_CARINO_TARIH')")),
             qint64(3));
    QCOMPARE(db->scalarText(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = 'SEMA'")),
             QString::number(schemaVersion()));
    QCOMPARE(db->scalarInt(QStringLiteral(
                 "SELECT COUNT(*) FROM pragma_table_info('SIPARIS') WHERE name = 'ISTEMCIANAHTARI'")),
             qint64(1));
    QCOMPARE(db->scalarInt(QStringLiteral(
                 "SELECT COUNT(*) FROM sqlite_master WHERE name = 'UX_SIPARIS_ISTEMCIANAHTARI'")),
             qint64(1));
    // The password kept as typed is now its hash, and still the same password.
    const QString ozet =
        db->scalarText(QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE SIRANO = ?"), {eskiGiris});
    QVERIFY(ozet.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(parolaDogru(ozet, QStringLiteral("ESKI123")));
    QCOMPARE(
        db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM KULLANICI WHERE SIFRE NOT LIKE '$argon2id$%'")),
        qint64(0));

    // 1039,90 x 0,70 x 0,95 = 691,5335 -> 691,53; 2 x 691,53 = 1383,06;
    // 2079,80 - 1383,06 = 696,74; VAT 276,612 -> 276,61.
    Statement st = db->prepare(QStringLiteral(
        "SELECT NETBIRIMFIYAT, NETTUTAR, INDIRIMTUTAR, TUTAR, VERGITUTARI FROM SEPET WHERE SIRANO = ?"));
    st.bindAll({sepetSatiri});
    QVERIFY(st.step());
    QCOMPARE(st.real(0), 691.53);
    QCOMPARE(st.real(1), 1383.06);
    QCOMPARE(st.real(2), 696.74);
    QCOMPARE(st.real(3), 2079.80);
    QCOMPARE(st.real(4), 276.61);
    st.reset();
    QCOMPARE(db->scalarReal(QStringLiteral("SELECT NETBIRIMFIYAT FROM SIPARISSATIR WHERE STOKHAR_NO = ?"),
                            {siparisSatiri}),
             12.345);

    // From now on a deleted number stays deleted.
    const qint64 enBuyuk = db->scalarInt(QStringLiteral("SELECT MAX(SIRANO) FROM SEPET"));
    db->execute(QStringLiteral("DELETE FROM SEPET WHERE SIRANO = ?"), {enBuyuk});
    db->execute(QStringLiteral("INSERT INTO SEPET (CARINO, STOKNO) VALUES (1, 1)"));
    QVERIFY(db->lastInsertId() > enBuyuk);

    // A second start finds nothing left to do: not even a hash is hashed again.
    createSchema(*db);
    QCOMPARE(db->scalarText(QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE SIRANO = ?"), {eskiGiris}),
             ozet);
    QCOMPARE(db->scalarReal(QStringLiteral("SELECT NETBIRIMFIYAT FROM SIPARISSATIR WHERE STOKHAR_NO = ?"),
                            {siparisSatiri}),
             12.345);
}

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
