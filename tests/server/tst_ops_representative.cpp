// The representative workspace (customer selection, status board, reports)
// and the request forms, against a real server on its demo data.
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "server/storage/schema.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "testserver.h"
#include "wire/errors.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>

using namespace zelvora;
using zelvora::server::Db;
using zelvora::server::SiparisDurumu;
using zelvora::server::Statement;

namespace {

// Runs once during static initialization, before main, and sets QT_QPA_PLATFORM to offscreen only
// when the environment leaves it empty or unset, so a platform chosen from outside still wins.
const bool offscreen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

// Does a linear search of the demo logins for an exact, case-sensitive user name and returns the
// first match; an unknown name yields a default-constructed DemoLogin, whose fields then drive the
// scope, workstation and password lookups below.
server::DemoLogin demoGirisi(const QString &user)
{
    for (const server::DemoLogin &l : server::demoLogins()) {
        if (l.user == user)
            return l;
    }
    return {};
}

// Copies every row of the reader into a Table; a null reader gives an empty Table, so a refused
// call shows up as recordCount 0 in the comparisons rather than as a crash.
Table oku(TableReader *reader)
{
    Table t;
    if (reader)
        LoadFromReader(*reader, t);
    return t;
}

bool yakin(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

// The client's comma-text of a list of lines.
QString virgulluMetin(const QStringList &satirlar)
{
    // A line is wrapped in quotes when it holds a comma, a double quote or any character with code
    // 32 or below (blank, tab, newline), and its inner quotes are doubled; e.g. {"Merhaba,", "",
    // "a b"} becomes "Merhaba,",,"a b". An empty line has no characters, so it stays bare and
    // leaves two commas side by side.
    QStringList parcalar;
    for (const QString &satir : satirlar) {
        bool tirnakli = false;
        for (const QChar ch : satir) {
            if (ch.unicode() <= 32 || ch == QLatin1Char(',') || ch == QLatin1Char('"'))
                tirnakli = true;
        }
        if (tirnakli) {
            QString ic = satir;
            ic.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parcalar << QLatin1Char('"') + ic + QLatin1Char('"');
        } else {
            parcalar << satir;
        }
    }
    return parcalar.join(QLatin1Char(','));
}

// Names written one after another, split at "|".
QStringList liste(const char *adlar)
{
    // Decoded as UTF-8 because the literals hold Turkish letters; "CAN|ÇAM" gives {"CAN", "ÇAM"},
    // and an empty string gives one empty name.
    return QString::fromUtf8(adlar).split(QLatin1Char('|'));
}

// The per-status column names of the customer list, in the order of the switch in
// boardAgreesWithLists: Alindi maps to index 0 through Hazirlandi to index 4. Shipped orders
// (SevkEdildi) have no column here.
const char *const durumKolonlari[] = {"ALINDI", "ONAYLANDI", "GORULDU", "PARCALIHAZIRLANDI", "HAZIRLANDI"};

} // namespace

// QTest runs the private slots in declaration order, and each slot paired with an _data slot runs
// once per row. Because initTestCase starts the server first, every later slot can rely on
// m_server, m_connection, m_client and m_db.
class TestOpsRepresentative : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void customerListScope_data();
    void customerListScope();
    void customerListColumns();
    void turkishSearch_data();
    void turkishSearch();
    void customersInTurkishOrder_data();
    void customersInTurkishOrder();
    void demoCustomersInTurkishOrder();
    void boardAgreesWithLists_data();
    void boardAgreesWithLists();
    void dealerSeesNoBoard();
    void receivedOrdersReport_data();
    void receivedOrdersReport();
    void soldItemsReport();
    void printedReports_data();
    void printedReports();
    void passwordRequestIsStored();
    void mailWithBodyIsStoredDecoded();
    void oversizedRequestIsRefused();
    void customerCardOfWorkstation_data();
    void customerCardOfWorkstation();
    void oddInputsGiveEmptyAnswers();

private:
    // A fresh copy of the login record of a demo user, as the client sends it.
    std::unique_ptr<TSonucBilgisi> giris(const QString &user);
    // A client logged in as the demo login `user`, kept for the whole run:
    // what a call may see comes from the session, so each asks as its user.
    TServerMethods1Client &istemci(const QString &user);
    // Works out from the database alone which customer numbers a user's session should be allowed
    // to see, giving the expected value for every scope comparison below.
    QSet<qint64> kapsamdakiCariler(const QString &user);

    // The server that all connections talk to; it is started in initTestCase, and its database
    // file is the one m_db opens.
    TestServer m_server{200};
    // Opened without a user name; only the request-form tests and their m_client use it.
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<TServerMethods1Client> m_client;
    // A direct handle on the server's database, used to compute the expected answers and to insert
    // the test customers of customersInTurkishOrder.
    std::unique_ptr<Db> m_db;
    // A session owns its connection next to the client that holds a raw pointer to it. Because
    // members are destroyed in reverse order, the client goes before the connection it uses.
    struct Oturum
    {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TServerMethods1Client> client;
    };
    // One session per user name, opened on first use and kept for the whole run.
    std::map<QString, Oturum> m_oturumlar;
};

void TestOpsRepresentative::initTestCase()
{
    QString error;
    // If the server fails to start, QVERIFY2 returns here and nothing else gets opened.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_connection = m_server.openConnection();
    m_client = std::make_unique<TServerMethods1Client>(m_connection.get());
    // Opened only after start, since the database path belongs to the running server.
    m_db = Db::open(m_server.databasePath());
}

TServerMethods1Client &TestOpsRepresentative::istemci(const QString &user)
{
    // operator[] inserts an empty session the first time a name is used; the null client is what
    // tells the code to open it.
    Oturum &o = m_oturumlar[user];
    if (!o.client) {
        // The connection comes first because the client is built on its pointer.
        o.connection = m_server.openConnection(user);
        o.client = std::make_unique<TServerMethods1Client>(o.connection.get());
    }
    return *o.client;
}

std::unique_ptr<TSonucBilgisi> TestOpsRepresentative::giris(const QString &user)
{
    // Each call returns a fresh object because the server methods take the record as a unique_ptr
    // and consume it, so one record cannot serve two calls.
    auto kopya = std::make_unique<TSonucBilgisi>();
    // Asks the user's own session for the login record of that user's demo workstation. A null
    // answer leaves the returned copy blank rather than failing here.
    TSonucBilgisi *kayit = istemci(user).BuyukGetir(demoGirisi(user).workstation);
    if (kayit)
        kopya->Kopyala(*kayit);
    return kopya;
}

// Kind 1 looks after the customers whose representative he is, kind 2 after
// all of them, a dealer after none in this workspace.
QSet<qint64> TestOpsRepresentative::kapsamdakiCariler(const QString &user)
{
    const server::DemoLogin l = demoGirisi(user);
    QSet<qint64> out;
    // Dealers (or any other kind, including the default from an unknown name) look after no
    // customer here, so the expected set is empty and no query runs.
    if (l.kind != 1 && l.kind != 2)
        return out;
    // The first parameter is the kind. For kind 2, "? = 2" holds for every row; for kind 1 it
    // never holds, so only rows with SATICINO equal to his own number match. For example, kind 1
    // with saticiNo 3 selects the customers of representative 3.
    Statement st = m_db->prepare(QStringLiteral("SELECT CARINO FROM CARI WHERE ? = 2 OR SATICINO = ?"));
    st.bindAll({qint64(l.kind), qint64(l.saticiNo)});
    while (st.step())
        out.insert(st.int64(0));
    return out;
}

void TestOpsRepresentative::customerListScope_data()
{
    // The rows cover both representatives, the manager, and two dealers of different kinds; the
    // dealers must get an empty list.
    QTest::addColumn<QString>("user");
    QTest::newRow("representative AHMET") << QStringLiteral("AHMET");
    QTest::newRow("representative MEHMET") << QStringLiteral("MEHMET");
    QTest::newRow("sales manager") << QStringLiteral("AYSE");
    QTest::newRow("dealer") << QStringLiteral("KARTAL");
    QTest::newRow("kind 4 dealer") << QStringLiteral("MARMARA");
}

void TestOpsRepresentative::customerListScope()
{
    QFETCH(QString, user);
    const QSet<qint64> beklenen = kapsamdakiCariler(user);
    // An empty search text asks for every customer in the session's scope.
    Table liste = oku(istemci(user).CariAra(giris(user), QString()));
    QSet<qint64> gelen;
    for (liste.first(); !liste.eof(); liste.next())
        gelen.insert(liste.fieldByName(QStringLiteral("CARINO")).asInteger());
    // Comparing sets ignores repeats, so the count check on the next line is what catches a
    // customer listed twice.
    QCOMPARE(gelen, beklenen);
    QCOMPARE(liste.recordCount(), qsizetype(beklenen.size()));
    // A kind 1 representative must see his own name as SATICISI on every row, read from SATICI by
    // his number.
    if (demoGirisi(user).kind == 1) {
        const QString satici =
            m_db->scalarText(QStringLiteral("SELECT SATICIADI FROM SATICI WHERE SATICINO = ?"),
                             {qint64(demoGirisi(user).saticiNo)});
        for (liste.first(); !liste.eof(); liste.next())
            QCOMPARE(liste.fieldByName(QStringLiteral("SATICISI")).asString(), satici);
    }

    // What a call sees comes from its session, never from the record sent: a
    // record made up to claim the sales manager's kind widens nothing...
    auto sahte = giris(user);
    // Turns the sent record into a claim of the manager's kind with no representative number; the
    // count must stay the same as the session's own scope.
    sahte->setMusteriTipi(2);
    sahte->setSaticiNo(0);
    QCOMPARE(oku(istemci(user).CariAra(std::move(sahte), QString())).recordCount(),
             qsizetype(beklenen.size()));
    // ...and a dealer's session sending the manager's own record sees nothing.
    QCOMPARE(
        oku(istemci(QStringLiteral("DEMO")).CariAra(giris(QStringLiteral("AYSE")), QString())).recordCount(),
        0);
}

void TestOpsRepresentative::customerListColumns()
{
    Table liste = oku(istemci(QStringLiteral("AYSE")).CariAra(giris(QStringLiteral("AYSE")), QString()));
    // Requiring more than 10 rows keeps the per-row checks below from passing on an almost empty
    // list.
    QVERIFY(liste.recordCount() > 10);
    const struct
    {
        const char *name;
        FieldKind kind;
    } columns[] = {
        {"CARINO", FieldKind::Integer},
        {"CARIKOD", FieldKind::Text},
        {"CARIADI", FieldKind::Text},
        {"SATICISI", FieldKind::Text},
        {"TLBAKIYE", FieldKind::Float},
        {"DURUM", FieldKind::Text},
        {"OZELKOD", FieldKind::Text},
        {"KOD1", FieldKind::Text},
        {"KOD5", FieldKind::Text},
        {"TEL1", FieldKind::Text},
        {"TEL2", FieldKind::Text},
        {"ILCE", FieldKind::Text},
        {"IL", FieldKind::Text},
        {"GSM", FieldKind::Text},
        {"SEPET", FieldKind::Integer},
        {"YETKILI", FieldKind::Text},
        {"INDIRIM", FieldKind::Float},
        {"VADE", FieldKind::Integer},
        {"VADEKONTROLGUN", FieldKind::Integer},
        {"VADEKONTROLAY", FieldKind::Integer},
        {"VERGIDAIRESI", FieldKind::Text},
        {"VERGINO", FieldKind::Text},
        {"ADRES1", FieldKind::Text},
        {"ADRES2", FieldKind::Text},
        {"ANAGRUP", FieldKind::Text},
        {"ALTGRUP", FieldKind::Text},
        {"FAX1", FieldKind::Text},
        {"FAX2", FieldKind::Text},
        {"EMAIL", FieldKind::Text},
        {"ALINDI", FieldKind::Integer},
        {"ONAYLANDI", FieldKind::Integer},
        {"GORULDU", FieldKind::Integer},
        {"HAZIRLANDI", FieldKind::Integer},
        {"PARCALIHAZIRLANDI", FieldKind::Integer},
    };
    // Checks the declared type of each column. The table lists the same status column names as
    // durumKolonlari.
    for (const auto &c : columns)
        QVERIFY2(liste.fieldByName(QLatin1String(c.name)).kind() == c.kind, c.name);

    // Balance size with its side, as the details panel prints them.
    for (liste.first(); !liste.eof(); liste.next()) {
        const qint64 carino = liste.fieldByName(QStringLiteral("CARINO")).asInteger();
        QVERIFY(carino >= 1);
        // The signed balance is summed from the ledger, debit less credit, with 0 for a customer
        // who has no movements.
        const double bakiye = m_db->scalarReal(
            QStringLiteral("SELECT COALESCE(SUM(BORC - ALACAK), 0) FROM CARIHAREKET WHERE CARINO = ?"),
            {carino});
        // TLBAKIYE is the size only. For example, a balance of -120.50 is shown as 120.50, with
        // the side given in DURUM.
        QVERIFY(yakin(liste.fieldByName(QStringLiteral("TLBAKIYE")).asFloat(), std::fabs(bakiye)));
        const QString durum = liste.fieldByName(QStringLiteral("DURUM")).asString();
        // Values inside ±0.005 count as settled and give an empty DURUM. So -120.50 gives
        // "Alacaklı", 0.003 gives "", and 5 gives "Borçlu".
        QCOMPARE(durum, bakiye > 0.005    ? QStringLiteral("Borçlu")
                        : bakiye < -0.005 ? QStringLiteral("Alacaklı")
                                          : QString());
        // SEPET is the number of basket rows the customer has.
        QCOMPARE(
            liste.fieldByName(QStringLiteral("SEPET")).asInteger(),
            qint32(m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = ?"), {carino})));
        // HAZIRLANDI counts that customer's orders whose status code is Hazirlandi.
        QCOMPARE(liste.fieldByName(QStringLiteral("HAZIRLANDI")).asInteger(),
                 qint32(m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE CARINO = ? AND "
                                                       "DURUMKODU = ?"),
                                        {carino, qint64(SiparisDurumu::Hazirlandi)})));
    }
}

void TestOpsRepresentative::turkishSearch_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("aranan");
    // The expected customer numbers in the order the list must return them, so a wrong order fails
    // as well.
    QTest::addColumn<QList<qint64>>("beklenen");
    // Customer 5 is "KARADENİZ OTO MALZEMELERİ TİC. LTD. ŞTİ." (representative 3),
    // customer 6 "ULUDAĞ OTO YEDEK PARÇA" (representative 1).
    const QList<qint64> karadeniz{5}, uludag{6}, hicbiri{};
    QTest::newRow("plain Latin as the client sends it")
        << QStringLiteral("AYSE") << QStringLiteral("KARADENIZ OTO") << karadeniz;
    QTest::newRow("Turkish capitals")
        << QStringLiteral("AYSE") << QStringLiteral("KARADENİZ OTO MALZEMELERİ") << karadeniz;
    // Blanks around the text are ignored.
    QTest::newRow("blanks around") << QStringLiteral("AYSE") << QStringLiteral("  ULUDAG OTO  ") << uludag;
    QTest::newRow("soft g written plain") << QStringLiteral("AHMET") << QStringLiteral("ULUDAG") << uludag;
    // The name is in the data, but AHMET is not its representative, so nothing is found.
    QTest::newRow("outside his customers")
        << QStringLiteral("AHMET") << QStringLiteral("KARADENIZ OTO MALZ") << hicbiri;
    // SQL wildcard characters must be taken literally: no customer name contains a bare "%" or
    // "_", so both searches come back empty.
    QTest::newRow("percent is literal") << QStringLiteral("AYSE") << QStringLiteral("%") << hicbiri;
    QTest::newRow("underscore is literal") << QStringLiteral("AYSE") << QStringLiteral("_") << hicbiri;
    // A dealer session finds nothing even for a name that exists.
    QTest::newRow("dealer finds nothing") << QStringLiteral("DEMO") << QStringLiteral("ULUDAG") << hicbiri;
}

void TestOpsRepresentative::turkishSearch()
{
    QFETCH(QString, user);
    QFETCH(QString, aranan);
    QFETCH(QList<qint64>, beklenen);
    Table liste = oku(istemci(user).CariAra(giris(user), aranan));
    QList<qint64> gelen;
    for (liste.first(); !liste.eof(); liste.next())
        gelen << liste.fieldByName(QStringLiteral("CARINO")).asInteger();
    // A list comparison, so both the members and their order must match.
    QCOMPARE(gelen, beklenen);

    // A piece of the account code finds every customer of that city.
    const qint64 trabzon = m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE CARIKOD LIKE ?"),
                                           {QStringLiteral("120.61.%")});
    QCOMPARE(
        oku(istemci(QStringLiteral("AYSE")).CariAra(giris(QStringLiteral("AYSE")), QStringLiteral("120.61.")))
            .recordCount(),
        trabzon);
}

void TestOpsRepresentative::customersInTurkishOrder_data()
{
    // A distinct tag per row (QZA to QZG), so each row's search finds only the customers that row
    // inserted.
    QTest::addColumn<QString>("etiket");
    QTest::addColumn<QStringList>("adlar");    // as they are put in
    QTest::addColumn<QStringList>("beklenen"); // as the list must show them
    // A B C Ç D E F G Ğ H I İ J K L M N O Ö P R S Ş T U Ü V Y Z; case does not count.
    QTest::newRow("Ç after C, before D") << QStringLiteral("QZA") << liste("YÜKSEL|ÇELİK|DEMİR|CAN|ÇAM")
                                         << liste("CAN|ÇAM|ÇELİK|DEMİR|YÜKSEL");
    // Dotless ı sorts together with I, and i together with İ, all as one letter regardless of
    // case.
    QTest::newRow("I before İ, ı with I, i with İ")
        << QStringLiteral("QZB") << liste("İNCE|inal|ışık|IRMAK|HALİT|JALE")
        << liste("HALİT|IRMAK|ışık|inal|İNCE|JALE");
    QTest::newRow("Ş after S") << QStringLiteral("QZC") << liste("ŞAHİN|SUNA|SAHA|TAN")
                               << liste("SAHA|SUNA|ŞAHİN|TAN");
    QTest::newRow("Ü after U") << QStringLiteral("QZD") << liste("ÜNAL|VURAL|UMUT|UĞUR")
                               << liste("UĞUR|UMUT|ÜNAL|VURAL");
    QTest::newRow("Ö after O") << QStringLiteral("QZE") << liste("ÖZ|PARLAK|OZAN|ÖNDER")
                               << liste("OZAN|ÖNDER|ÖZ|PARLAK");
    QTest::newRow("Ğ after G") << QStringLiteral("QZF") << liste("AHA|AĞA|AGA") << liste("AGA|AĞA|AHA");
    QTest::newRow("lower and upper case alike")
        << QStringLiteral("QZG") << liste("çınar|CEM|ÇAKIR|cevat") << liste("CEM|cevat|ÇAKIR|çınar");
}

void TestOpsRepresentative::customersInTurkishOrder()
{
    QFETCH(QString, etiket);
    QFETCH(QStringList, adlar);
    QFETCH(QStringList, beklenen);
    // Customers of our own whose names share a tag the search finds them by.
    qint64 carino = 96000 + (etiket.back().unicode() - u'A') * 100;
    for (const QString &ad : std::as_const(adlar)) {
        ++carino;
        // These customers have no representative and stay in the database for the rest of the run;
        // the manager, who sees every customer, is the one who searches for them.
        m_db->execute(QStringLiteral("INSERT INTO CARI (CARINO, CARIKOD, CARIADI) VALUES (?, ?, ?)"),
                      {carino, QStringLiteral("TST.%1").arg(carino), etiket + QLatin1Char(' ') + ad});
    }
    Table liste = oku(istemci(QStringLiteral("AYSE")).CariAra(giris(QStringLiteral("AYSE")), etiket));
    QStringList gelen;
    for (liste.first(); !liste.eof(); liste.next())
        gelen << liste.fieldByName(QStringLiteral("CARIADI")).asString().mid(etiket.size() + 1);
    QCOMPARE(gelen, beklenen);
}

// The demo customers as the selection list shows them: ÇELİK between the C
// and the D names, not after YÜKSEL and ZAFER.
void TestOpsRepresentative::demoCustomersInTurkishOrder()
{
    Table liste = oku(istemci(QStringLiteral("AYSE")).CariAra(giris(QStringLiteral("AYSE")), QString()));
    QStringList adlar;
    for (liste.first(); !liste.eof(); liste.next())
        adlar << liste.fieldByName(QStringLiteral("CARIADI")).asString();
    // True only when both names are present and a comes before b, so a missing name fails the
    // check instead of passing it.
    const auto once = [&](const QString &a, const QString &b) {
        const qsizetype i = adlar.indexOf(a), j = adlar.indexOf(b);
        return i >= 0 && j >= 0 && i < j;
    };
    QVERIFY(once(QStringLiteral("BİRLİK OTO KAPORTA"), QStringLiteral("ÇELİK OTOMOTİV A.Ş.")));
    QVERIFY(
        once(QStringLiteral("ÇELİK OTOMOTİV A.Ş."), QStringLiteral("DEMO OTOMOTİV YEDEK PARÇA LTD. ŞTİ.")));
    QVERIFY(once(QStringLiteral("DİCLE OTO YEDEK PARÇA SAN. VE TİC. LTD. ŞTİ."),
                 QStringLiteral("DOĞAN YAĞ VE FİLTRE TİC. LTD. ŞTİ.")));
    QVERIFY(once(QStringLiteral("ÖZGÜR DİZEL SERVİS"), QStringLiteral("PINAR DİZEL SERVİS LTD. ŞTİ.")));
    QVERIFY(once(QStringLiteral("ŞAHİN OTO ELEKTRİK LTD. ŞTİ."),
                 QStringLiteral("TOROS OTO SANAYİ TİC. LTD. ŞTİ.")));
    QVERIFY(once(QStringLiteral("YÜKSEL OTO YEDEK PARÇA SAN. VE TİC. LTD. ŞTİ."),
                 QStringLiteral("ZAFER OTO SERVİS LTD. ŞTİ.")));
    // ZAFER must close the list, meaning no Ç or other Turkish initial has been pushed after Z.
    QCOMPARE(adlar.last(), QStringLiteral("ZAFER OTO SERVİS LTD. ŞTİ."));
}

void TestOpsRepresentative::boardAgreesWithLists_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("representative") << QStringLiteral("AHMET");
    QTest::newRow("sales manager") << QStringLiteral("AYSE");
}

void TestOpsRepresentative::boardAgreesWithLists()
{
    QFETCH(QString, user);
    const QSet<qint64> kapsam = kapsamdakiCariler(user);

    TTusSonuclari tus;
    // The returned object is copied right away so its counts can be read after later calls on the
    // same client.
    TTusSonuclari *gelen = istemci(user).TusSonuclariVer(giris(user));
    QVERIFY(gelen);
    tus.Kopyala(*gelen);
    // The counts are indexed by status code minus one, from Alindi (1) to SevkEdildi (6).
    const qint32 sayilar[] = {tus.Alindi(),     tus.Onaylandi(), tus.Goruldu(), tus.ParcaliHazirlandi(),
                              tus.Hazirlandi(), tus.SevkEdildi()};
    // Guards against an empty board, which would make every comparison below pass trivially.
    QVERIFY(tus.Alindi() + tus.Onaylandi() + tus.Goruldu() > 0);

    // Buttons 2..7 list the customers with orders in status n - 1; the
    // list's per-status column adds up to the button's number.
    for (int n = 2; n <= 7; ++n) {
        const int durum = n - 1;
        // Buttons are numbered from 1; this loop covers 2 to 7, and button 1 is checked after it.
        Table liste = oku(istemci(user).CariSepetVer(giris(user), n));
        qint64 dbSayi = 0;
        QSet<qint64> dbCariler;
        // Counts every order in status durum that belongs to a customer in scope, and collects
        // those customers.
        Statement st = m_db->prepare(QStringLiteral("SELECT CARINO FROM SIPARIS WHERE DURUMKODU = ?"));
        st.bindAll({qint64(durum)});
        while (st.step()) {
            if (kapsam.contains(st.int64(0))) {
                ++dbSayi;
                dbCariler.insert(st.int64(0));
            }
        }
        // The object's counts follow the status codes 1..6 in the same order.
        QCOMPARE(qint64(sayilar[durum - 1]), dbSayi);
        // The list has one row per customer, not one per order.
        QCOMPARE(liste.recordCount(), qsizetype(dbCariler.size()));
        const char *kolon = nullptr;
        // Status 6 (shipped) has no per-status column, so kolon stays null for it and the sum
        // check is skipped.
        switch (SiparisDurumu(durum)) {
        case SiparisDurumu::Alindi:
            kolon = durumKolonlari[0];
            break;
        case SiparisDurumu::Onaylandi:
            kolon = durumKolonlari[1];
            break;
        case SiparisDurumu::Goruldu:
            kolon = durumKolonlari[2];
            break;
        case SiparisDurumu::ParcaliHazirlandi:
            kolon = durumKolonlari[3];
            break;
        case SiparisDurumu::Hazirlandi:
            kolon = durumKolonlari[4];
            break;
        case SiparisDurumu::SevkEdildi:
            break;
        }
        qint64 toplam = 0;
        for (liste.first(); !liste.eof(); liste.next()) {
            QVERIFY(dbCariler.contains(liste.fieldByName(QStringLiteral("CARINO")).asInteger()));
            // Each listed customer has at least one order in that status, and the column values
            // add up to the order count. For example, two customers with 3 and 2 orders give 5.
            if (kolon) {
                const qint32 v = liste.fieldByName(QLatin1String(kolon)).asInteger();
                QVERIFY(v >= 1);
                toplam += v;
            }
        }
        if (kolon)
            QCOMPARE(toplam, dbSayi);
    }

    // Button 1: customers with a basket, as many as SepetSayisi says.
    Table sepetli = oku(istemci(user).CariSepetVer(giris(user), 1));
    // The same session and scope as the list above, so the count and the row count must agree.
    const qint32 sepetSayisi = istemci(user).SepetSayisi(giris(user));
    QCOMPARE(sepetli.recordCount(), qsizetype(sepetSayisi));
    qsizetype dbSepetli = 0;
    // Counts the in-scope customers that have any basket rows at all.
    for (qint64 carino : kapsam) {
        if (m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM SEPET WHERE CARINO = ?"), {carino}) > 0)
            ++dbSepetli;
    }
    QCOMPARE(qsizetype(sepetSayisi), dbSepetli);
    for (sepetli.first(); !sepetli.eof(); sepetli.next())
        QVERIFY(sepetli.fieldByName(QStringLiteral("SEPET")).asInteger() >= 1);

    // No such button: an empty list with its columns.
    Table yok = oku(istemci(user).CariSepetVer(giris(user), 99));
    QCOMPARE(yok.recordCount(), 0);
    QVERIFY(yok.findField(QStringLiteral("CARINO")).isValid());
}

void TestOpsRepresentative::dealerSeesNoBoard()
{
    // The dealer session gets a zero basket count, and a board object whose six counts add up to
    // zero.
    QCOMPARE(istemci(QStringLiteral("DEMO")).SepetSayisi(giris(QStringLiteral("DEMO"))), 0);
    TTusSonuclari *tus = istemci(QStringLiteral("DEMO")).TusSonuclariVer(giris(QStringLiteral("DEMO")));
    QVERIFY(tus);
    QCOMPARE(tus->Alindi() + tus->Onaylandi() + tus->Goruldu() + tus->ParcaliHazirlandi() +
                 tus->Hazirlandi() + tus->SevkEdildi(),
             0);
    QCOMPARE(
        oku(istemci(QStringLiteral("DEMO")).CariSepetVer(giris(QStringLiteral("DEMO")), 1)).recordCount(), 0);
}

void TestOpsRepresentative::receivedOrdersReport_data()
{
    QTest::addColumn<QString>("user");
    // Days before the newest order day; 0 means that day alone.
    QTest::addColumn<int>("gunSayisi");
    // When set, the dates are sent end first, and the server must give the same rows as for the
    // forward range.
    QTest::addColumn<bool>("ters");
    QTest::newRow("manager, one day") << QStringLiteral("AYSE") << 0 << false;
    QTest::newRow("manager, a month reversed") << QStringLiteral("AYSE") << 30 << true;
    QTest::newRow("representative, two months") << QStringLiteral("AHMET") << 60 << false;
}

void TestOpsRepresentative::receivedOrdersReport()
{
    QFETCH(QString, user);
    QFETCH(int, gunSayisi);
    QFETCH(bool, ters);
    const QSet<qint64> kapsam = kapsamdakiCariler(user);
    // The newest order's day, at midnight, as the date picker sends it.
    const double son = std::floor(m_db->scalarReal(QStringLiteral("SELECT MAX(TARIH) FROM SIPARIS")));
    const double ilk = son - gunSayisi;

    // In the reversed case the arguments are simply swapped, and the expectations below are the
    // same for both orders.
    Table rapor = oku(ters ? istemci(user).RaporAlinanSiparisler(giris(user), son, ilk)
                           : istemci(user).RaporAlinanSiparisler(giris(user), ilk, son));
    const struct
    {
        const char *name;
        FieldKind kind;
    } columns[] = {
        {"SATICIADI", FieldKind::Text},    {"IDNO", FieldKind::Float},    {"CARINO", FieldKind::Integer},
        {"TARIH", FieldKind::DateTime},    {"KUR", FieldKind::Text},      {"KURTL", FieldKind::Float},
        {"VERENIDNO", FieldKind::Integer}, {"KARGO", FieldKind::Text},    {"TESLIM", FieldKind::Text},
        {"VEREN", FieldKind::Text},        {"CARIKOD", FieldKind::Text},  {"CARIADI", FieldKind::Text},
        {"DURUM", FieldKind::Text},        {"KARGOADI", FieldKind::Text}, {"VERGI", FieldKind::Float},
        {"NETTUTAR", FieldKind::Float},    {"TUTAR", FieldKind::Float},
    };
    for (const auto &c : columns)
        QVERIFY2(rapor.fieldByName(QLatin1String(c.name)).kind() == c.kind, c.name);

    qint64 beklenen = 0;
    // The half-open range [ilk, son + 1) takes in every time during the end day.
    Statement st = m_db->prepare(QStringLiteral("SELECT CARINO FROM SIPARIS WHERE TARIH >= ? AND TARIH < ?"));
    st.bindAll({ilk, son + 1});
    while (st.step())
        beklenen += kapsam.contains(st.int64(0)) ? 1 : 0;
    // Ensures that the window holds at least one order, so the report is not trivially empty.
    QVERIFY(beklenen > 0);
    QCOMPARE(qint64(rapor.recordCount()), beklenen);

    QString oncekiSatici;
    for (rapor.first(); !rapor.eof(); rapor.next()) {
        const double tarih = rapor.fieldByName(QStringLiteral("TARIH")).asFloat();
        // The end day counts whole: orders placed during it are in.
        QVERIFY(tarih >= ilk && tarih < son + 1);
        QVERIFY(kapsam.contains(rapor.fieldByName(QStringLiteral("CARINO")).asInteger()));
        // Each row's total must equal its net amount plus tax, within half a cent.
        QVERIFY(yakin(rapor.fieldByName(QStringLiteral("TUTAR")).asFloat(),
                      rapor.fieldByName(QStringLiteral("NETTUTAR")).asFloat() +
                          rapor.fieldByName(QStringLiteral("VERGI")).asFloat()));
        QVERIFY(rapor.fieldByName(QStringLiteral("TUTAR")).asFloat() > 0);
        QVERIFY(!rapor.fieldByName(QStringLiteral("DURUM")).asString().isEmpty());
        QVERIFY(!rapor.fieldByName(QStringLiteral("KARGO")).asString().isEmpty());
        const QString satici = rapor.fieldByName(QStringLiteral("SATICIADI")).asString();
        // Rows come ascending by representative name under QString comparison. The empty starting
        // value sorts before any name.
        QVERIFY(satici >= oncekiSatici);
        oncekiSatici = satici;
    }
}

void TestOpsRepresentative::soldItemsReport()
{
    // The window is the 200 days up to and including the latest invoice day.
    const double son = std::floor(m_db->scalarReal(QStringLiteral("SELECT MAX(TARIH) FROM FATURA")));
    Table rapor = oku(istemci(QStringLiteral("AYSE"))
                          .RaporEnCokSatilanStoklar(giris(QStringLiteral("AYSE")), son - 200, son));
    for (const char *name : {"BARKOD", "KOD", "ADI", "DEPARTMAN"})
        QVERIFY2(rapor.fieldByName(QLatin1String(name)).kind() == FieldKind::Text, name);
    for (const char *name : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        QVERIFY2(rapor.fieldByName(QLatin1String(name)).kind() == FieldKind::Float, name);
    QVERIFY(rapor.recordCount() > 5);

    // Starting from a huge value lets the first row pass. After that, each MIKTAR must be no
    // larger than the one before, so rows run from most sold to least.
    double onceki = 1e300, miktar = 0;
    for (rapor.first(); !rapor.eof(); rapor.next()) {
        const double m = rapor.fieldByName(QStringLiteral("MIKTAR")).asFloat();
        QVERIFY(m <= onceki);
        onceki = m;
        miktar += m;
        QVERIFY(yakin(rapor.fieldByName(QStringLiteral("TUTAR")).asFloat(),
                      rapor.fieldByName(QStringLiteral("NETTUTAR")).asFloat() +
                          rapor.fieldByName(QStringLiteral("TLVERGI")).asFloat()));
    }
    // Sold less returned, over every invoice of the period.
    const double satis =
        m_db->scalarReal(QStringLiteral("SELECT COALESCE(SUM(s.STOKHAR_MIKTAR), 0) FROM FATURASATIR s "
                                        "JOIN FATURA f ON f.IDNO = s.IDNO WHERE f.TURU = ? "
                                        "AND f.TARIH >= ? AND f.TARIH < ?"),
                         {QStringLiteral("Satış Faturası"), son - 200, son + 1});
    const double iade =
        m_db->scalarReal(QStringLiteral("SELECT COALESCE(SUM(s.STOKHAR_MIKTAR), 0) FROM FATURASATIR s "
                                        "JOIN FATURA f ON f.IDNO = s.IDNO WHERE f.TURU = ? "
                                        "AND f.TARIH >= ? AND f.TARIH < ?"),
                         {QStringLiteral("İade Faturası"), son - 200, son + 1});
    // The report's quantities together must equal sales less returns.
    QVERIFY(yakin(miktar, satis - iade));

    // A representative's items are a part of the manager's.
    Table kendi = oku(istemci(QStringLiteral("AHMET"))
                          .RaporEnCokSatilanStoklar(giris(QStringLiteral("AHMET")), son, son - 200));
    QVERIFY(kendi.recordCount() > 0);
    // Only the row counts are compared, not which items appear.
    QVERIFY(kendi.recordCount() <= rapor.recordCount());
}

void TestOpsRepresentative::printedReports_data()
{
    QTest::addColumn<QString>("user");
    // Whose login number the report is asked with; the session's own but once.
    QTest::addColumn<QString>("numarasi");
    // Report 7 is asked for over 120 days, any other number over the single latest day.
    QTest::addColumn<int>("raporno");
    // The customer number sent with the request; 0 is used in the rows asking for every customer.
    QTest::addColumn<qint32>("carino");
    QTest::addColumn<QString>("saticiadi");
    // Whether a PDF must come back. When it must not, the call must announce a size of 0.
    QTest::addColumn<bool>("pdf");
    const QString ayse = QStringLiteral("AYSE"), ahmet = QStringLiteral("AHMET");
    QTest::newRow("account summary") << ayse << ayse << 6 << 1 << QStringLiteral("AHMET YILMAZ") << true;
    QTest::newRow("receivables, all") << ayse << ayse << 6 << 0 << QStringLiteral(".") << true;
    QTest::newRow("receivables, own customers")
        << ahmet << ahmet << 6 << 0 << QStringLiteral("AHMET") << true;
    QTest::newRow("sales table") << ayse << ayse << 7 << 3 << QStringLiteral("MEHMET DEMİR") << true;
    // AHMET asking about customer 5, who is not his, gets no report.
    QTest::newRow("summary outside his customers")
        << ahmet << ahmet << 6 << 5 << QStringLiteral(".") << false;
    QTest::newRow("unknown report") << ayse << ayse << 99 << 1 << QStringLiteral(".") << false;
    // Naming the manager's number widens nothing: the call then covers no customer at all.
    QTest::newRow("manager's number, customer outside his")
        << ahmet << ayse << 6 << 5 << QStringLiteral(".") << false;
    QTest::newRow("manager's number, his own customer")
        << ahmet << ayse << 6 << 1 << QStringLiteral("AHMET YILMAZ") << false;
}

void TestOpsRepresentative::printedReports()
{
    QFETCH(QString, user);
    QFETCH(QString, numarasi);
    QFETCH(int, raporno);
    QFETCH(qint32, carino);
    QFETCH(QString, saticiadi);
    QFETCH(bool, pdf);
    // Takes Sirano from the numarasi user's login record. In the last two rows, AHMET's session
    // sends AYSE's number and both are refused.
    const qint32 idno = giris(numarasi)->Sirano();
    const double son = std::floor(m_db->scalarReal(QStringLiteral("SELECT MAX(TARIH) FROM CARIHAREKET")));
    // Dates are day numbers, floored like the other reports. Report 7 spans 120 days back from the
    // latest ledger day.
    const double ilk = raporno == 7 ? son - 120 : son;

    // Preset to -1 so that a call which never writes the size cannot pass as either outcome.
    qint64 boy = -1;
    // The report number is passed in both of the first two places.
    QIODevice *stream = istemci(user).RaporGetir(raporno, raporno, idno, carino, saticiadi, ilk, son, boy);
    if (!pdf) {
        // No report: the size is 0 and the stream is not read.
        QCOMPARE(boy, qint64(0));
        return;
    }
    QVERIFY(boy > 0);
    // Reads exactly the announced number of bytes, and the copy must succeed.
    const std::optional<QByteArray> bytes = CopyAnnouncedStream(stream, boy);
    QVERIFY(bytes.has_value());
    QCOMPARE(qint64(bytes->size()), boy);
    // The bytes must begin with the PDF file signature.
    QVERIFY(bytes->startsWith("%PDF"));
}

void TestOpsRepresentative::passwordRequestIsStored()
{
    // Sixteen fields in parameter order; they are read back from ISTEK columns IDSI to KARGOAMBAR
    // in that same order. The empty entries check that blank fields are stored blank.
    const QStringList alanlar = {QStringLiteral("ZLVDEMO01"),
                                 QStringLiteral("Şifre Değiştirme İsteği"),
                                 QStringLiteral("DEMO OTOMOTİV"),
                                 QStringLiteral("ORTAKLAR SANAYİ"),
                                 QString(),
                                 QStringLiteral("BAYRAMPAŞA"),
                                 QStringLiteral("İSTANBUL"),
                                 QStringLiteral("0212 567 34 10"),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QStringLiteral("Serkan Demirtaş"),
                                 QStringLiteral("DEMO"),
                                 QStringLiteral("YENI1234"),
                                 QStringLiteral("info@demootomotiv.com.tr"),
                                 QString()};
    const qint64 once = m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM ISTEK"));
    // The call goes through m_client on the connection opened without a user. A return of 1 means
    // the request was stored.
    QCOMPARE(m_client->MailGonserCari(alanlar[0], alanlar[1], alanlar[2], alanlar[3], alanlar[4], alanlar[5],
                                      alanlar[6], alanlar[7], alanlar[8], alanlar[9], alanlar[10],
                                      alanlar[11], alanlar[12], alanlar[13], alanlar[14], alanlar[15]),
             1);
    QCOMPARE(m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM ISTEK")), once + 1);
    // The row with the highest SIRANO is taken as the one just written.
    Statement st = m_db->prepare(QStringLiteral(
        "SELECT TUR, IDSI, BASLIK, FIRMAADI, ADRES1, ADRES2, ILCE, SEHIR, TELEFON, FAX, VD, VN, YETKILI, "
        "KULLANICIADI, SIFRE, MAIL, KARGOAMBAR, KONU, ZAMAN FROM ISTEK ORDER BY SIRANO DESC LIMIT 1"));
    QVERIFY(st.step());
    // This call stores its request with the kind SIFRE.
    QCOMPARE(st.text(0), QStringLiteral("SIFRE"));
    for (int i = 0; i < 16; ++i)
        QCOMPARE(st.text(i + 1), alanlar[i]);
    // KONU stays empty because this form has no body.
    QCOMPARE(st.text(17), QString());
    // Checks only that the server stamped ZAMAN with a large positive value rather than leaving it
    // empty.
    QVERIFY(st.real(18) > 40000);
}

void TestOpsRepresentative::mailWithBodyIsStoredDecoded()
{
    // The lines include a quote pair, an empty line and a leading tab, so every quoting rule of
    // virgulluMetin is used.
    const QStringList satirlar = {QStringLiteral("Merhaba,"),
                                  QStringLiteral("Sipariş \"12345\" eksik geldi."), QString(),
                                  QStringLiteral("Teşekkürler"), QStringLiteral("\tSerkan")};
    // The body goes as the comma-text in the last argument; every other field is short.
    QCOMPARE(m_client->MailGonserCariNormal(
                 QStringLiteral("ZLVDEMO01"), QStringLiteral("Eksik ürün"), QStringLiteral("DEMO OTOMOTİV"),
                 QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("BAYRAMPAŞA"),
                 QStringLiteral("İSTANBUL"), QStringLiteral("0212"), QStringLiteral("0213"),
                 QStringLiteral("BAYRAMPAŞA V.D."), QStringLiteral("2910457731"), QStringLiteral("Serkan"),
                 QStringLiteral("DEMO"), QStringLiteral("1234"), QStringLiteral("info@demootomotiv.com.tr"),
                 QString(), virgulluMetin(satirlar)),
             1);
    Statement st =
        m_db->prepare(QStringLiteral("SELECT TUR, BASLIK, VN, KONU FROM ISTEK ORDER BY SIRANO DESC LIMIT 1"));
    QVERIFY(st.step());
    QCOMPARE(st.text(0), QStringLiteral("MAIL"));
    QCOMPARE(st.text(1), QStringLiteral("Eksik ürün"));
    QCOMPARE(st.text(2), QStringLiteral("2910457731"));
    // The server decodes the comma-text back into the original lines and stores them joined by
    // newlines.
    QCOMPARE(st.text(3), satirlar.join(QLatin1Char('\n')));
}

void TestOpsRepresentative::oversizedRequestIsRefused()
{
    const qint64 once = m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM ISTEK"));
    // A 5000-character company name, and below it a 70000-character body. Both calls must return
    // 0.
    const QString uzun(5000, QLatin1Char('x'));
    const QString k;
    QCOMPARE(m_client->MailGonserCari(k, k, uzun, k, k, k, k, k, k, k, k, k, k, k, k, k), 0);
    QCOMPARE(m_client->MailGonserCariNormal(k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, k,
                                            QString(70000, QLatin1Char('y'))),
             0);
    // Neither refused call may leave a row behind.
    QCOMPARE(m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM ISTEK")), once);
}

void TestOpsRepresentative::customerCardOfWorkstation_data()
{
    QTest::addColumn<QString>("idsi");
    QTest::addColumn<QString>("user");
    // A dealer logging in from his own workstation, and an unknown workstation with the demo
    // server's dealer login.
    QTest::newRow("bound dealer") << demoGirisi(QStringLiteral("YILDIZ")).workstation
                                  << QStringLiteral("YILDIZ");
    QTest::newRow("unknown on the demo server")
        << QStringLiteral("S3YJNX0M123456") << server::demoDealerUser();
}

void TestOpsRepresentative::customerCardOfWorkstation()
{
    QFETCH(QString, idsi);
    QFETCH(QString, user);
    const server::DemoLogin l = demoGirisi(user);
    // Logged in from that workstation, the card is the session's login's.
    auto baglanti = m_server.openBareConnection();
    TServerMethods1Client client(baglanti.get());
    QString anahtar;
    // Logs in with the workstation, user name and password, and receives the session key in
    // anahtar.
    QVERIFY(client.OturumAc(idsi, l.user, l.password, anahtar));
    QVERIFY(!anahtar.isEmpty());
    // Later calls authenticate with the user name and that key, not the password.
    baglanti->setParam(QStringLiteral("DSAuthUser"), l.user);
    baglanti->setParam(QStringLiteral("DSAuthPassword"), anahtar);
    // The card is looked up by workstation; the first argument is 0, and the card must still be
    // the session login's own.
    TMobilCariBilgisi *cari = client.MobilCariBilgisiGetir(0, idsi);
    QVERIFY(cari);
    QCOMPARE(cari->CARINO(), qint32(l.carino));
    QCOMPARE(cari->KULLANICIADI(), l.user);
    // The password never leaves the server.
    QVERIFY(cari->SIFRE().isEmpty());
    QCOMPARE(cari->BILGISAYARID(), idsi);
    QVERIFY(cari->MAIL().contains(QLatin1Char('@')));

    // The columns are selected in the order of the comparisons below, from text(0) to text(18).
    Statement st = m_db->prepare(
        QStringLiteral("SELECT CARIKOD, CARIADI, ADRES1, ADRES2, ILCE, IL, TEL1, FAX1, VERGIDAIRESI, "
                       "VERGINO, YETKILI, EMAIL, "
                       "ULKE, GSM, ANAGRUP, ALTGRUP, OZELKOD, TEL2, FAX2 FROM CARI WHERE CARINO = ?"));
    st.bindAll({l.carino});
    QVERIFY(st.step());
    QCOMPARE(cari->CARIKOD(), st.text(0));
    QCOMPARE(cari->CARIADI(), st.text(1));
    QCOMPARE(cari->ADRES1(), st.text(2));
    QCOMPARE(cari->ADRES2(), st.text(3));
    QCOMPARE(cari->ILCE(), st.text(4));
    QCOMPARE(cari->SEHIR(), st.text(5));
    QCOMPARE(cari->TEL1(), st.text(6));
    QCOMPARE(cari->FAX1(), st.text(7));
    QCOMPARE(cari->VERGIDAIRESI(), st.text(8));
    QCOMPARE(cari->VERGINO(), st.text(9));
    QCOMPARE(cari->YETKILI(), st.text(10));
    QCOMPARE(cari->EMAIL(), st.text(11));
    QCOMPARE(cari->ULKE(), st.text(12));
    QCOMPARE(cari->GSM(), st.text(13));
    QCOMPARE(cari->AnaGrup(), st.text(14));
    QCOMPARE(cari->AltGrup(), st.text(15));
    QCOMPARE(cari->OzelKod(), st.text(16));
    QCOMPARE(cari->TEL2(), st.text(17));
    QCOMPARE(cari->FAX2(), st.text(18));
    QVERIFY(!cari->SATICIADI().isEmpty());
    QVERIFY(!cari->SATICITELEFON().isEmpty());
    QVERIFY(cari->SATICIMAIL().contains(QLatin1Char('@')));
    // The balance must equal debit less credit, and also the ledger sum for that customer.
    QVERIFY(yakin(cari->TLBAKIYE(), cari->TLBORC() - cari->TLALACAK()));
    QVERIFY(
        yakin(cari->TLBAKIYE(),
              m_db->scalarReal(QStringLiteral("SELECT SUM(BORC - ALACAK) FROM CARIHAREKET WHERE CARINO = ?"),
                               {l.carino})));
}

void TestOpsRepresentative::oddInputsGiveEmptyAnswers()
{
    // Undefined and infinite dates, an out-of-range button, and an overlong search must all give
    // empty lists rather than errors.
    const double nan = std::nan(""), inf = HUGE_VAL;
    QCOMPARE(
        oku(istemci(QStringLiteral("AYSE")).RaporAlinanSiparisler(giris(QStringLiteral("AYSE")), nan, inf))
            .recordCount(),
        0);
    QCOMPARE(oku(istemci(QStringLiteral("AYSE"))
                     .RaporEnCokSatilanStoklar(giris(QStringLiteral("AYSE")), -inf, -1e300))
                 .recordCount(),
             0);
    // The smallest possible button number takes the unknown-button path and returns no rows.
    QCOMPARE(oku(istemci(QStringLiteral("AYSE"))
                     .CariSepetVer(giris(QStringLiteral("AYSE")), std::numeric_limits<qint32>::min()))
                 .recordCount(),
             0);
    // A 10000-character search matches no customer.
    QCOMPARE(oku(istemci(QStringLiteral("AYSE"))
                     .CariAra(giris(QStringLiteral("AYSE")), QString(10000, QLatin1Char('Z'))))
                 .recordCount(),
             0);

    const qint32 ayse = giris(QStringLiteral("AYSE"))->Sirano();
    qint64 boy = -1;
    TServerMethods1Client &yonetici = istemci(QStringLiteral("AYSE"));
    // A negative customer number gives a size of 0.
    yonetici.RaporGetir(7, 7, ayse, -5, QStringLiteral("."), 0, 0, boy);
    QCOMPARE(boy, qint64(0));
    // A report is always asked for by a login; without one there is nothing to cover.
    boy = -1;
    yonetici.RaporGetir(6, 6, 0, 1, QStringLiteral("."), 46000, 46000, boy);
    QCOMPARE(boy, qint64(0));
    // Dates that are no dates give an (empty) summary, not an error.
    boy = -1;
    // With customer 1 and no usable dates, a PDF must still be announced and read back whole.
    QIODevice *stream = yonetici.RaporGetir(6, 6, ayse, 1, QStringLiteral("."), nan, inf, boy);
    QVERIFY(boy > 0);
    QVERIFY(CopyAnnouncedStream(stream, boy).has_value());
}

// Provides main with a QCoreApplication and runs the slots of TestOpsRepresentative; the offscreen
// setting above is already in place by then.
QTEST_GUILESS_MAIN(TestOpsRepresentative)
#include "tst_ops_representative.moc"
