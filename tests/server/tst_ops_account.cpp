// Login lookup, account statement and the documents behind it, as the client
// receives them from a real server on its demo data.
#include "server/demo/demodata.h"
#include "server/storage/db.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "service/streamcopy.h"
#include "testserver.h"
#include "wire/errors.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <map>

using namespace zelvora;
using zelvora::server::Db;

namespace {

// A namespace-scope initializer runs before main, so the offscreen platform is set before QTest
// creates the application; a QT_QPA_PLATFORM already set is kept, and the returned true only gives
// the lambda a value to initialize with.
const bool offscreen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

// A connection made with openConnection and no login name, used as the default connection of this
// test.
std::unique_ptr<Connection> baglan(const TestServer &server)
{
    return server.openConnection();
}

// Puts the session of a login into `c`, as the login window does after OturumAc.
void oturumuKoy(Connection &c, const QString &user, const QString &anahtar)
{
    // Once both parameters are set, later calls on c carry that login's session.
    c.setParam(QStringLiteral("DSAuthUser"), user);
    c.setParam(QStringLiteral("DSAuthPassword"), anahtar);
}

// Linear search over the demo logins; with no match it returns a default-constructed DemoLogin,
// whose empty workstation the callers check.
server::DemoLogin demoGirisi(const QString &user)
{
    for (const server::DemoLogin &l : server::demoLogins()) {
        if (l.user == user)
            return l;
    }
    return {};
}

// 1-based position of the login in demoLogins, 0 when absent; for example, the third login gives
// 3, which the tests compare with the record's Sirano.
qsizetype siraNo(const QString &user)
{
    const QList<server::DemoLogin> logins = server::demoLogins();
    for (qsizetype i = 0; i < logins.size(); ++i) {
        if (logins[i].user == user)
            return i + 1;
    }
    return 0;
}

// A null reader yields an empty Table, so calls that answer no reader read as zero records instead
// of failing.
Table oku(TableReader *reader)
{
    Table t;
    if (reader)
        LoadFromReader(*reader, t);
    return t;
}

// Equal within 0.005: 10.004 and 10.000 count as equal, while 10.006 and 10.000 do not.
bool yakin(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

} // namespace

class TestOpsAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boundWorkstationGetsItsLogin_data();
    void boundWorkstationGetsItsLogin();
    void unknownWorkstationIsRecordedAndBoundToDemoDealer();
    void unknownWorkstationWithoutDemoBinding();
    void statementIsChronologicalWithWritableBalance();
    void invoiceLinesAndFooterAgree_data();
    void invoiceLinesAndFooterAgree();
    void invoiceOfAnotherCustomerIsEmpty();
    void collectionColumnsAreTheHeaders();
    void cardPaymentReceipt();
    void balanceTextForPaymentPage_data();
    void balanceTextForPaymentPage();
    void oddInputsStillGetAnAnswer();

private:
    // Rows of the statement of `carino` whose kind is exactly or contains `tur`.
    QList<std::pair<qint32, double>> belgeler(TServerMethods1Client &client, qint32 carino,
                                              const QString &tur, bool tam);
    // A client logged in as the demo login `user`, kept for the whole run:
    // each test reads an account as the login it belongs to.
    TServerMethods1Client &istemci(const QString &user);

    TestServer m_server{200};
    // Default connection and client, used by the tests that do not need a particular login.
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<TServerMethods1Client> m_client;
    // Opens the server's database file directly, so answers can be checked against the table
    // contents.
    std::unique_ptr<Db> m_db;
    // The client is built from a raw pointer to the connection; connection is declared first, so
    // members are destroyed in reverse and the client goes before the connection it uses.
    struct Oturum
    {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TServerMethods1Client> client;
    };
    // One session per login name, created on first use and kept until the test object is
    // destroyed.
    std::map<QString, Oturum> m_oturumlar;
};

TServerMethods1Client &TestOpsAccount::istemci(const QString &user)
{
    // operator[] inserts an empty Oturum on first use; the client is then created once and every
    // later call returns the same one.
    Oturum &o = m_oturumlar[user];
    if (!o.client) {
        o.connection = m_server.openConnection(user);
        o.client = std::make_unique<TServerMethods1Client>(o.connection.get());
    }
    return *o.client;
}

void TestOpsAccount::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_connection = baglan(m_server);
    m_client = std::make_unique<TServerMethods1Client>(m_connection.get());
    m_db = Db::open(m_server.databasePath());
}

void TestOpsAccount::boundWorkstationGetsItsLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("padding");
    QTest::newRow("demo dealer") << QStringLiteral("DEMO") << QString();
    // The blank padding checks that an id with surrounding spaces still finds its workstation and
    // is echoed back unchanged.
    QTest::newRow("dealer, id with blanks") << QStringLiteral("KARTAL") << QStringLiteral("  ");
    QTest::newRow("kind 3 dealer") << QStringLiteral("ANADOLU") << QString();
    // An inactive login: the record must say AKTIF 0, and no session is handed out.
    QTest::newRow("inactive second workstation") << QStringLiteral("KARTAL2") << QString();
    QTest::newRow("representative") << QStringLiteral("AHMET") << QString();
    QTest::newRow("sales manager") << QStringLiteral("AYSE") << QString();
}

void TestOpsAccount::boundWorkstationGetsItsLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, padding);
    const server::DemoLogin l = demoGirisi(user);
    QVERIFY(!l.workstation.isEmpty());
    // With padding "  ", the id sent is two blanks, the workstation, then two blanks.
    const QString idsi = padding + l.workstation + padding;

    // The login window's way in: the workstation's id with the name and
    // password typed.
    auto baglanti = m_server.openBareConnection();
    TServerMethods1Client client(baglanti.get());
    QString anahtar;
    // OturumAc returns the record and writes the session key into anahtar by reference; the key
    // stays empty when no session is given.
    TSonucBilgisi *kayit = client.OturumAc(idsi, l.user, l.password, anahtar);
    QVERIFY(kayit);
    QVERIFY(kayit->Varmi());
    QCOMPARE(kayit->Version(), 6);
    QCOMPARE(kayit->ADI(), l.user);
    // No record carries the password, not even as its hash.
    QVERIFY(kayit->SIFRE().isEmpty());
    QCOMPARE(kayit->AKTIF(), l.active ? 1 : 0);
    QCOMPARE(kayit->BILGISAYARID(), idsi);
    if (!l.active) {
        // A passive account is told so and gets no session to ask more with.
        QVERIFY(anahtar.isEmpty());
        return;
    }
    QVERIFY(!anahtar.isEmpty());

    // Later on the session's own record, whichever id the client names.
    oturumuKoy(*baglanti, l.user, anahtar);
    // Asked again with the same padded id, now through the session.
    kayit = client.BuyukGetir(idsi);
    QVERIFY(kayit);
    QVERIFY(kayit->Varmi());
    QCOMPARE(kayit->Version(), 6);
    QCOMPARE(kayit->ADI(), l.user);
    QVERIFY(kayit->SIFRE().isEmpty());
    QCOMPARE(kayit->AKTIF(), 1);
    QCOMPARE(kayit->MusteriTipi(), l.kind);
    QCOMPARE(kayit->Sirano(), qint32(siraNo(user)));
    QCOMPARE(kayit->SaticiNo(), l.saticiNo);
    QCOMPARE(kayit->BILGISAYARID(), padding + l.workstation + padding);
    QVERIFY(!kayit->Kullanicimail().isEmpty());

    // The seller's name is read straight from SATICI, so the record must match the database rather
    // than a fixed text.
    const QString saticiAdi = m_db->scalarText(
        QStringLiteral("SELECT SATICIADI FROM SATICI WHERE SATICINO = ?"), {qint64(l.saticiNo)});
    QCOMPARE(kayit->SaticiAdi(), saticiAdi);
    QVERIFY(!kayit->SaticiTelefon().isEmpty());
    QVERIFY(kayit->SaticiMail().contains(QLatin1Char('@')));

    if (l.kind == 1 || l.kind == 2) {
        // A representative has picked no customer yet.
        QCOMPARE(kayit->CARINO(), 0);
        QCOMPARE(kayit->CariAdi(), saticiAdi);
        QVERIFY(kayit->carikod().isEmpty());
    } else {
        QCOMPARE(kayit->CARINO(), qint32(l.carino));
        QCOMPARE(kayit->CariAdi(),
                 m_db->scalarText(QStringLiteral("SELECT CARIADI FROM CARI WHERE CARINO = ?"), {l.carino}));
        QCOMPARE(kayit->carikod(),
                 m_db->scalarText(QStringLiteral("SELECT CARIKOD FROM CARI WHERE CARINO = ?"), {l.carino}));
    }
}

void TestOpsAccount::unknownWorkstationIsRecordedAndBoundToDemoDealer()
{
    // An id bound to no login; the same id is used in both rounds below.
    const QString idsi = QStringLiteral("WD-WCC6Y7KJ2N9P");
    const QString demo = server::demoDealerUser();
    // Two logins from the same unknown id: both must be bound to the demo dealer, and the sighting
    // counter must reach 2.
    for (int i = 0; i < 2; ++i) {
        auto baglanti = m_server.openBareConnection();
        TServerMethods1Client client(baglanti.get());
        QString anahtar;
        TSonucBilgisi *kayit = client.OturumAc(idsi, demo, TestServer::demoParolasi(demo), anahtar);
        QVERIFY(kayit);
        QVERIFY(kayit->Varmi());
        QVERIFY(!anahtar.isEmpty());
        QCOMPARE(kayit->ADI(), demo);
        QVERIFY(kayit->SIFRE().isEmpty());
        QCOMPARE(kayit->Sirano(), qint32(siraNo(server::demoDealerUser())));
        QCOMPARE(kayit->CARINO(), qint32(demoGirisi(server::demoDealerUser()).carino));
        QCOMPARE(kayit->MusteriTipi(), 0);
        QCOMPARE(kayit->Version(), 6);
        QCOMPARE(kayit->BILGISAYARID(), idsi);
        // The session then answers the same record.
        oturumuKoy(*baglanti, demo, anahtar);
        kayit = client.BuyukGetir(idsi);
        QVERIFY(kayit);
        QCOMPARE(kayit->ADI(), demo);
        QCOMPARE(kayit->CARINO(), qint32(demoGirisi(demo).carino));
        QCOMPARE(kayit->BILGISAYARID(), idsi);
    }
    // SAYI counts the logins seen from this id, one for each round above, so 2.
    QCOMPARE(m_db->scalarInt(QStringLiteral("SELECT SAYI FROM BILINMEYENBILGISAYAR WHERE BILGISAYARID = ?"),
                             {idsi}),
             2);
    // Bound workstations are never noted as unknown.
    QCOMPARE(
        m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM BILINMEYENBILGISAYAR WHERE BILGISAYARID = ?"),
                        {demoGirisi(QStringLiteral("DEMO")).workstation}),
        0);
}

void TestOpsAccount::unknownWorkstationWithoutDemoBinding()
{
    // A second server started with --no-demo-binding, so unknown workstations are not bound to the
    // demo dealer.
    TestServer strict(100, {QStringLiteral("--no-demo-binding")});
    QString error;
    QVERIFY2(strict.start(&error), qPrintable(error));
    auto connection = strict.openBareConnection();
    TServerMethods1Client client(connection.get());
    const QString demo = server::demoDealerUser();

    // A made-up id and an empty one; both must be refused with the right name and password.
    for (const QString &idsi : {QStringLiteral("00-1A-2B-3C-4D-5E"), QString()}) {
        // Even the right name and password open nothing from a workstation
        // nobody is bound to.
        QString anahtar;
        TSonucBilgisi *kayit = client.OturumAc(idsi, demo, TestServer::demoParolasi(demo), anahtar);
        QVERIFY(kayit);
        QVERIFY(!kayit->Varmi());
        QVERIFY(anahtar.isEmpty());
        // The version check comes first on the client, even for strangers.
        QCOMPARE(kayit->Version(), 6);
        // The record must not claim a representative kind (1 or 2).
        QVERIFY(kayit->MusteriTipi() != 1 && kayit->MusteriTipi() != 2);
        QVERIFY(kayit->ADI().isEmpty());
        QVERIFY(kayit->SIFRE().isEmpty());
        QCOMPARE(kayit->CARINO(), 0);
        QCOMPARE(kayit->AKTIF(), 0);
    }
    auto db = Db::open(strict.databasePath());
    // Only the non-empty id is looked up; one refused attempt leaves SAYI at 1.
    QCOMPARE(db->scalarInt(QStringLiteral("SELECT SAYI FROM BILINMEYENBILGISAYAR WHERE BILGISAYARID = ?"),
                           {QStringLiteral("00-1A-2B-3C-4D-5E")}),
             1);

    // Bound workstations log in as before.
    const server::DemoLogin yildiz = demoGirisi(QStringLiteral("YILDIZ"));
    QString anahtar;
    TSonucBilgisi *kayit = client.OturumAc(yildiz.workstation, yildiz.user, yildiz.password, anahtar);
    QVERIFY(kayit);
    QVERIFY(kayit->Varmi());
    QCOMPARE(kayit->ADI(), yildiz.user);
    QVERIFY(!anahtar.isEmpty());
    // A stranger learns no customer's card, whatever workstation he names.
    try {
        client.MobilCariBilgisiGetir(0, yildiz.workstation);
        QFAIL("a card was answered without a session");
    } catch (const wire::RemoteError &e) {
        QCOMPARE(e.className(), QLatin1String(wire::errorclass::Auth));
    }
    // Logged in, the card is the session's own.
    oturumuKoy(*connection, yildiz.user, anahtar);
    // With the session set, the answer is the session's own card even though another workstation
    // id is named: its CARINO is the one of the login that opened it.
    TMobilCariBilgisi *cari = client.MobilCariBilgisiGetir(0, QStringLiteral("00-1A-2B-3C-4D-5E"));
    QVERIFY(cari);
    QCOMPARE(cari->CARINO(), qint32(yildiz.carino));
    QVERIFY(cari->SIFRE().isEmpty());
}

void TestOpsAccount::statementIsChronologicalWithWritableBalance()
{
    const qint64 carino = demoGirisi(QStringLiteral("KARTAL")).carino;
    TServerMethods1Client &kartal = istemci(QStringLiteral("KARTAL"));
    Table ekstre = oku(kartal.CariEkstreVer(qint32(carino)));
    QVERIFY(ekstre.recordCount() > 3);
    // One statement row per CARIHAREKET row of this customer.
    QCOMPARE(ekstre.recordCount(),
             m_db->scalarInt(QStringLiteral("SELECT COUNT(*) FROM CARIHAREKET WHERE CARINO = ?"), {carino}));

    // Expected kind of each statement column, checked by name.
    const struct
    {
        const char *name;
        FieldKind kind;
    } columns[] = {
        {"CARINO", FieldKind::Integer}, {"TARIH", FieldKind::DateTime}, {"TURADI", FieldKind::Text},
        {"EVRAK", FieldKind::Text},     {"BORC", FieldKind::Float},     {"ALACAK", FieldKind::Float},
        {"KUR", FieldKind::Text},       {"BAKIYE", FieldKind::Float},   {"D", FieldKind::Text},
        {"IDNO", FieldKind::Integer},   {"ACIKLAMA", FieldKind::Text}};
    for (const auto &c : columns)
        QVERIFY2(ekstre.fieldByName(QLatin1String(c.name)).kind() == c.kind, c.name);
    // D must hold at least one character so the client can write "B" or "A" into it.
    QVERIFY(ekstre.column(ekstre.indexOf(QStringLiteral("D"))).def().size >= 1);

    // The client runs the balance down the rows in the order they came and
    // writes it back into BAKIYE and D.
    double onceki = -1, bakiye = 0;
    for (ekstre.first(); !ekstre.eof(); ekstre.next()) {
        const double tarih = ekstre.fieldByName(QStringLiteral("TARIH")).asFloat();
        QVERIFY(tarih >= onceki);
        onceki = tarih;
        QCOMPARE(ekstre.fieldByName(QStringLiteral("CARINO")).asInteger(), qint32(carino));
        // Running sum of BORC − ALACAK: rows (100, 0) and (0, 30) give 100 then 70, and D "B"; a
        // balance of 0 or below writes "A".
        bakiye += ekstre.fieldByName(QStringLiteral("BORC")).asFloat() -
                  ekstre.fieldByName(QStringLiteral("ALACAK")).asFloat();
        // edit and post must succeed on every row, which shows BAKIYE and D are writable in the
        // table the client receives.
        ekstre.edit();
        ekstre.fieldByName(QStringLiteral("BAKIYE")).setValue(bakiye);
        ekstre.fieldByName(QStringLiteral("D"))
            .setValue(bakiye > 0 ? QStringLiteral("B") : QStringLiteral("A"));
        ekstre.post();
    }
    // After the loop the last row holds the final balance, which must match the running total.
    ekstre.last();
    QVERIFY(yakin(ekstre.fieldByName(QStringLiteral("BAKIYE")).asFloat(), bakiye));
    QCOMPARE(ekstre.fieldByName(QStringLiteral("D")).asString(),
             bakiye > 0 ? QStringLiteral("B") : QStringLiteral("A"));

    // A customer number that is not in the data gives an empty statement, not an error.
    QCOMPARE(oku(kartal.CariEkstreVer(987654)).recordCount(), 0);
}

QList<std::pair<qint32, double>> TestOpsAccount::belgeler(TServerMethods1Client &client, qint32 carino,
                                                          const QString &tur, bool tam)
{
    // With tam set, TURADI must equal tur exactly; otherwise containing it is enough. The amount
    // is BORC + ALACAK, which is the document's amount when only one of the two is filled.
    QList<std::pair<qint32, double>> out;
    Table ekstre = oku(client.CariEkstreVer(carino));
    for (ekstre.first(); !ekstre.eof(); ekstre.next()) {
        const QString turAdi = ekstre.fieldByName(QStringLiteral("TURADI")).asString();
        if (tam ? turAdi == tur : turAdi.contains(tur)) {
            const double tutar = ekstre.fieldByName(QStringLiteral("BORC")).asFloat() +
                                 ekstre.fieldByName(QStringLiteral("ALACAK")).asFloat();
            out.append({ekstre.fieldByName(QStringLiteral("IDNO")).asInteger(), tutar});
        }
    }
    return out;
}

void TestOpsAccount::invoiceLinesAndFooterAgree_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("kind");
    QTest::newRow("demo dealer, sale") << QStringLiteral("DEMO") << QStringLiteral("Satış Faturası");
    QTest::newRow("dealer, sale") << QStringLiteral("YILDIZ") << QStringLiteral("Satış Faturası");
    // No login given: the customer is found from the data below.
    QTest::newRow("any dealer, return") << QString() << QStringLiteral("İade Faturası");
}

void TestOpsAccount::invoiceLinesAndFooterAgree()
{
    QFETCH(QString, user);
    QFETCH(QString, kind);
    qint64 carino = user.isEmpty() ? 0 : demoGirisi(user).carino;
    // With no login, or a login without a customer, the first customer by SIRANO with a row of
    // this kind is used.
    if (carino == 0) {
        carino = m_db->scalarInt(
            QStringLiteral("SELECT CARINO FROM CARIHAREKET WHERE TURADI = ? ORDER BY SIRANO LIMIT 1"),
            {kind});
    }
    QVERIFY(carino > 0);
    // Read as the login of that customer, or as the sales manager, who sees every one.
    QString okuyan = user;
    if (okuyan.isEmpty()) {
        // Prefers an active login belonging to that customer; the sales manager is used only when
        // none exists.
        okuyan = m_db->scalarText(
            QStringLiteral(
                "SELECT ADI FROM KULLANICI WHERE CARINO = ? AND AKTIF = 1 ORDER BY SIRANO LIMIT 1"),
            {carino});
    }
    if (okuyan.isEmpty())
        okuyan = QStringLiteral("AYSE");
    TServerMethods1Client &client = istemci(okuyan);
    const auto faturalar = belgeler(client, qint32(carino), kind, true);
    // The test is skipped, not failed, when the customer has no document of exactly this kind.
    if (faturalar.isEmpty())
        QSKIP("this data set has no such invoice");

    // Checks at most the first three invoices.
    for (const auto &[idno, tutar] : faturalar.mid(0, 3)) {
        Table satirlar = oku(client.FaturaGetir(qint32(carino), idno));
        QVERIFY(satirlar.recordCount() >= 1);
        static const char *const floats[] = {"STOKHAR_MIKTAR",
                                             "STOKHAR_TLBIRIMFIYATI",
                                             "STOKHAR_TLTUTAR",
                                             "STOKHAR_INDIRIM1",
                                             "STOKHAR_INDIRIM2",
                                             "KDV",
                                             "STOKHAR_TOPLAMINDIRIM",
                                             "STOKHAR_TOPLAMMASRAF",
                                             "STOKHAR_NETTLBIRIMFIYATI",
                                             "STOKHAR_NETTLTUTAR",
                                             "STOKHAR_TLVERGI",
                                             "STOKHAR_INDIRIM3",
                                             "STOKHAR_INDIRIM8",
                                             "STOKHAR_DOVIZBIRIMFIYATI",
                                             "STOKHAR_DOVIZVERGI",
                                             "STOKHAR_DOVIZTUTAR",
                                             "STOKHAR_MASRAF1",
                                             "STOKHAR_MASRAF2",
                                             "STOKHAR_DOVIZTOPLAMINDIRIM",
                                             "STOKHAR_DOVIZTOPLAMMASRAF",
                                             "STOKHAR_NETDOVIZBIRIMFIYATI",
                                             "STOKHAR_NETDOVIZTUTAR",
                                             "STOKHAR_KURTL"};
        for (const char *name : floats)
            QVERIFY2(satirlar.fieldByName(QLatin1String(name)).kind() == FieldKind::Float, name);
        static const char *const texts[] = {"OEMNO",
                                            "STOKADI",
                                            "FINISHKOD",
                                            "MARKA",
                                            "MODEL",
                                            "ANAGRUP",
                                            "BIRIM",
                                            "OZELKOD",
                                            "BARKOD",
                                            "EVRAKNO",
                                            "STOKHAR_HAREKETTIPI2",
                                            "SATICIADI",
                                            "IRSALIYEEVRAKNO",
                                            "SATIRACIKLMASI",
                                            "STOKHAR_SAAT",
                                            "SIPARISEVRAKNO",
                                            "IRSALIYETIP2",
                                            "STOKHAR_PARTI",
                                            "STOKHAR_BEDEN",
                                            "STOKHAR_RENK",
                                            "SIPARISTIPI",
                                            "STOKCARIKOD",
                                            "KUR_KURSIMGE",
                                            "URETICIKODU",
                                            "DPKOD",
                                            "ENADI",
                                            "PKOD",
                                            "BELGENO"};
        for (const char *name : texts)
            QVERIFY2(satirlar.fieldByName(QLatin1String(name)).kind() == FieldKind::Text, name);
        for (const char *name : {"STOKHAR_HAREKETTARIHI", "STOKHAR_IRSTARIHI", "SIPARISTARIHI"})
            QVERIFY2(satirlar.fieldByName(QLatin1String(name)).kind() == FieldKind::DateTime, name);
        // These columns must only exist; their kinds are not checked.
        for (const char *name : {"STOKHAR_VADE", "IRSALIYETIPINO", "SUBE_NO", "STOKHAR_CARINO", "IDNO"})
            QVERIFY2(satirlar.findField(QLatin1String(name)).isValid(), name);

        // Header values on every row; the window reads the first.
        satirlar.first();
        QCOMPARE(satirlar.fieldByName(QStringLiteral("STOKHAR_HAREKETTIPI2")).asString(), kind);
        const QString evrakNo = satirlar.fieldByName(QStringLiteral("EVRAKNO")).asString();
        QVERIFY(!evrakNo.isEmpty());
        QVERIFY(!satirlar.fieldByName(QStringLiteral("SATICIADI")).asString().isEmpty());
        double toplam = 0, indirim = 0, vergi = 0;
        for (; !satirlar.eof(); satirlar.next()) {
            QCOMPARE(satirlar.fieldByName(QStringLiteral("EVRAKNO")).asString(), evrakNo);
            QCOMPARE(satirlar.fieldByName(QStringLiteral("STOKHAR_CARINO")).asInteger(), qint32(carino));
            QVERIFY(!satirlar.fieldByName(QStringLiteral("STOKADI")).asString().isEmpty());
            toplam += satirlar.fieldByName(QStringLiteral("STOKHAR_TLTUTAR")).asFloat();
            indirim += satirlar.fieldByName(QStringLiteral("STOKHAR_TOPLAMINDIRIM")).asFloat();
            vergi += satirlar.fieldByName(QStringLiteral("STOKHAR_TLVERGI")).asFloat();
        }

        Table alt = oku(client.FaturaAltGetir(idno));
        QCOMPARE(alt.recordCount(), 1);
        for (const char *name : {"TOPLAM", "TOPLAMINDIRIM", "MATRAH", "KDVTUTAR", "KDVDAHIL"})
            QVERIFY2(alt.fieldByName(QLatin1String(name)).kind() == FieldKind::Float, name);
        alt.first();
        const double T = alt.fieldByName(QStringLiteral("TOPLAM")).asFloat();
        const double I = alt.fieldByName(QStringLiteral("TOPLAMINDIRIM")).asFloat();
        const double M = alt.fieldByName(QStringLiteral("MATRAH")).asFloat();
        const double K = alt.fieldByName(QStringLiteral("KDVTUTAR")).asFloat();
        const double G = alt.fieldByName(QStringLiteral("KDVDAHIL")).asFloat();
        // The footer must add up: TOPLAM 100 with TOPLAMINDIRIM 10 gives MATRAH 90; with KDVTUTAR
        // 18, KDVDAHIL is 108.
        QVERIFY(yakin(M, T - I));
        QVERIFY(yakin(G, M + K));
        // The footer totals must also equal the sums of the lines added up above.
        QVERIFY(yakin(T, toplam));
        QVERIFY(yakin(I, indirim));
        QVERIFY(yakin(K, vergi));
        // The statement books the invoice at its VAT-inclusive total.
        QVERIFY(yakin(G, tutar));
    }
}

void TestOpsAccount::invoiceOfAnotherCustomerIsEmpty()
{
    const qint32 demo = qint32(demoGirisi(QStringLiteral("DEMO")).carino);
    const auto faturalar = belgeler(*m_client, demo, QStringLiteral("Fatura"), false);
    QVERIFY(!faturalar.isEmpty());
    // The same invoice asked for under the next customer number returns no lines, and so does a
    // negative invoice id.
    QCOMPARE(oku(m_client->FaturaGetir(demo + 1, faturalar.first().first)).recordCount(), 0);
    QCOMPARE(oku(m_client->FaturaGetir(demo, -5)).recordCount(), 0);
    // The footer always has its one row; an unknown invoice adds up to nothing.
    Table alt = oku(m_client->FaturaAltGetir(-5));
    QCOMPARE(alt.recordCount(), 1);
    alt.first();
    QCOMPARE(alt.fieldByName(QStringLiteral("KDVDAHIL")).asFloat(), 0.0);
}

void TestOpsAccount::collectionColumnsAreTheHeaders()
{
    const qint32 carino = qint32(demoGirisi(QStringLiteral("DEMO")).carino);
    const auto tahsilatlar = belgeler(*m_client, carino, QStringLiteral("Tahsilat"), true);
    QVERIFY(!tahsilatlar.isEmpty());
    // The reader of the first collection found in the demo dealer's statement.
    TableReader *reader = m_client->Tahsilat(tahsilatlar.first().first);
    QVERIFY(reader);
    const QStringList expected = {
        QStringLiteral("Tarih"),   QStringLiteral("Türü"),  QStringLiteral("Cins"),
        QStringLiteral("Vade"),    QStringLiteral("Tutar"), QStringLiteral("Açıklama"),
        QStringLiteral("EvrakNo"), QStringLiteral("Ref"),   QStringLiteral("Saat"),
        QStringLiteral("Kur"),     QStringLiteral("KurTL"), QStringLiteral("Döviz Tutar")};
    QStringList names;
    // Headers are read from the reader before it is loaded into a table.
    for (int i = 0; i < reader->columnCount(); ++i)
        names << reader->columnName(i);
    QCOMPARE(names, expected);
    Table t = oku(reader);
    QCOMPARE(t.recordCount(), 1);
    t.first();
    QCOMPARE(t.fieldByName(QStringLiteral("Tarih")).kind(), FieldKind::DateTime);
    QCOMPARE(t.fieldByName(QStringLiteral("Tutar")).kind(), FieldKind::Float);
    QCOMPARE(t.fieldByName(QStringLiteral("Türü")).asString(), QStringLiteral("Tahsilat"));
    // The collection's amount must match the amount the statement shows for it.
    QVERIFY(yakin(t.fieldByName(QStringLiteral("Tutar")).asFloat(), tahsilatlar.first().second));

    QCOMPARE(oku(m_client->Tahsilat(-1)).recordCount(), 0);
}

void TestOpsAccount::cardPaymentReceipt()
{
    const qint32 carino = qint32(demoGirisi(QStringLiteral("DEMO")).carino);
    qint32 sirano = 0;
    // Every collection is checked against the smallest SANALPOS SIRANO recorded for it, or 0 when
    // there is none; the first positive one found is kept for the PDF.
    for (const auto &[idno, tutar] : belgeler(*m_client, carino, QStringLiteral("Tahsilat"), true)) {
        const qint32 s = m_client->SanalposSiranoVer(idno);
        if (s > 0 && sirano == 0)
            sirano = s;
        QCOMPARE(s, qint32(m_db->scalarInt(QStringLiteral("SELECT COALESCE(MIN(SIRANO), 0) FROM SANALPOS "
                                                          "WHERE TAHSILATIDNO = ?"),
                                           {qint64(idno)})));
    }
    QVERIFY(sirano > 0);

    // Starting at -1 shows whether the call wrote a length.
    qint64 boy = -1;
    QIODevice *stream = m_client->SAnalPosPdfVer(sirano, boy);
    QVERIFY(boy > 0);
    // Copies the announced number of bytes from the stream; the result must be present and exactly
    // boy bytes long.
    const std::optional<QByteArray> bytes = CopyAnnouncedStream(stream, boy);
    QVERIFY(bytes.has_value());
    QCOMPARE(qint64(bytes->size()), boy);
    QVERIFY(bytes->startsWith("%PDF"));

    boy = -1;
    // An unknown number announces length 0, and a negative collection id gives 0.
    m_client->SAnalPosPdfVer(999999, boy);
    QCOMPARE(boy, qint64(0));
    QCOMPARE(m_client->SanalposSiranoVer(-3), 0);
}

void TestOpsAccount::balanceTextForPaymentPage_data()
{
    QTest::addColumn<qint32>("carino");
    QTest::addColumn<QString>("user");
    // The sales manager may look at every customer.
    for (qint32 carino = 1; carino <= 8; ++carino)
        QTest::addRow("customer %d", carino) << carino << QStringLiteral("AYSE");
    QTest::newRow("unknown customer") << 987654 << QStringLiteral("AYSE");
    QTest::newRow("no customer") << 0 << QStringLiteral("AYSE");
    // The demo dealer asking about another dealer's customer.
    QTest::newRow("another dealer's customer")
        << qint32(demoGirisi(QStringLiteral("KARTAL")).carino) << QStringLiteral("DEMO");
}

void TestOpsAccount::balanceTextForPaymentPage()
{
    QFETCH(qint32, carino);
    QFETCH(QString, user);
    const QString metin = istemci(user).CariDurumVer(carino);
    // Customer numbers of 0 or below, and another dealer's customer asked by the demo dealer, must
    // give empty text.
    if (carino <= 0 || (user == QStringLiteral("DEMO") && carino != demoGirisi(user).carino)) {
        // No account, or one the login may not see: nothing, which the page
        // shows as a balance it could not get.
        QCOMPARE(metin, QString());
        return;
    }
    // Digits, a comma, exactly two decimals, then an optional B or A, as in "1234,56B".
    static const QRegularExpression bicim(QStringLiteral("^(\\d+),(\\d\\d)([BA]?)$"));
    const QRegularExpressionMatch m = bicim.match(metin);
    QVERIFY2(m.hasMatch(), qPrintable(metin));

    const double bakiye = m_db->scalarReal(
        QStringLiteral("SELECT COALESCE(SUM(BORC - ALACAK), 0) FROM CARIHAREKET WHERE CARINO = ?"),
        {qint64(carino)});
    // "1234,56" reads as 1234 + 56 / 100 = 1234.56 and must equal the balance's absolute value.
    const double okunan = m.captured(1).toDouble() + m.captured(2).toDouble() / 100;
    QVERIFY2(yakin(okunan, std::fabs(bakiye)), qPrintable(metin));
    // A balance smaller than 0.005 in size carries no letter; otherwise B for positive and A for
    // negative.
    if (std::fabs(bakiye) < 0.005)
        QCOMPARE(m.captured(3), QString());
    else
        QCOMPARE(m.captured(3), bakiye > 0 ? QStringLiteral("B") : QStringLiteral("A"));
    // Of the rows, only the unknown customer 987654 is above 100; it has no movements, so its text
    // is exactly "0,00".
    if (carino > 100)
        QCOMPARE(metin, QStringLiteral("0,00"));
}

void TestOpsAccount::oddInputsStillGetAnAnswer()
{
    // Text that is not a workstation id, or that tries to be SQL, is just an
    // unknown workstation: the demo dealer on this server.
    const QString demo = server::demoDealerUser();
    // A 5000-character id, SQL-shaped text and text with a percent sign are each treated as an
    // unknown workstation.
    for (const QString &idsi :
         {QString(5000, QLatin1Char('A')), QStringLiteral("' OR 1=1 --"), QStringLiteral("ZLVDEMO%")}) {
        auto baglanti = m_server.openBareConnection();
        TServerMethods1Client client(baglanti.get());
        QString anahtar;
        TSonucBilgisi *kayit = client.OturumAc(idsi, demo, TestServer::demoParolasi(demo), anahtar);
        QVERIFY(kayit);
        QCOMPARE(kayit->ADI(), demo);
        QVERIFY(!anahtar.isEmpty());
        // A session asking with such an id gets its own record all the same.
        QCOMPARE(m_client->BuyukGetir(idsi)->ADI(), demo);
    }
    // No stored id is longer than 128 characters, so the 5000-character id is not kept at full
    // length.
    QCOMPARE(m_db->scalarInt(QStringLiteral(
                 "SELECT COUNT(*) FROM BILINMEYENBILGISAYAR WHERE LENGTH(BILGISAYARID) > 128")),
             0);
    // The SQL-shaped text is stored as the literal id, and counted once.
    QCOMPARE(m_db->scalarInt(QStringLiteral("SELECT SAYI FROM BILINMEYENBILGISAYAR WHERE BILGISAYARID = ?"),
                             {QStringLiteral("' OR 1=1 --")}),
             1);

    // Invalid numbers give empty tables, a zero length and empty text instead of errors.
    QCOMPARE(oku(m_client->CariEkstreVer(-1)).recordCount(), 0);
    QCOMPARE(oku(m_client->FaturaGetir(0, 0)).recordCount(), 0);
    QCOMPARE(oku(m_client->Tahsilat(0)).recordCount(), 0);
    qint64 boy = -1;
    m_client->SAnalPosPdfVer(-1, boy);
    QCOMPARE(boy, qint64(0));
    QCOMPARE(m_client->CariDurumVer(-7), QString());
}

QTEST_GUILESS_MAIN(TestOpsAccount)
#include "tst_ops_account.moc"
