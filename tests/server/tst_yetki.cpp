// Nobody reads or changes another account's data: every operation of the
// catalogue, asked about one customer (the victim) by callers who may not see
// him: no session, a password sent in place of a session, another dealer, a
// representative whose customers he is not among, and a dealer whose record
// claims the sales manager's kind. Each gets the operation's ordinary empty
// answer (or, without a session, the refusal), and the victim's rows are the
// same afterwards.
#include "testserver.h"

#include "service/connection.h"
#include "table/table.h"
#include "wire/catalogue.h"
#include "wire/errors.h"
#include "wire/objects.h"
#include "wire/objects_json.h"
#include "wire/value.h"

#include <QSet>
#include <QTest>

#include <memory>

using namespace zelvora;

namespace {

// Each caller that must not see the victim's data; the data rows store these values as int and the
// test casts them back, so reordering the list only renames rows.
enum class Arayan
{
    OturumYok,     // no session at all
    ParolaIle,     // the password sent with each request, as before sessions
    BaskaBayi,     // DEMO, a dealer, with the victim's numbers
    KapsamDisi,    // AHMET, a representative the victim is not a customer of
    Tip2IddiaEden, // DEMO again, every record claiming kind 2
};

// What everybody may read once logged in: lists of choices, pictures,
// banners, announcements.
const QSet<QString> herkeseAcik = {
    QStringLiteral("ResimVer5"),          QStringLiteral("TeslimVer"),
    QStringLiteral("KargoVer"),           QStringLiteral("KargolarVer"),
    QStringLiteral("AcilisEkranlarVer2"), QStringLiteral("KayanYaziGetir"),
    QStringLiteral("BannerResimVer"),     QStringLiteral("BannerResimVer2"),
    QStringLiteral("BannerResimVer3"),    QStringLiteral("AcilisReklamAdet"),
    QStringLiteral("AcilisREklamVer"),
};

// Lists bounded by the caller's own login: a representative sees his
// customers there, a dealer his own account at most, and never the victim.
const QSet<QString> temsilciAlani = {
    QStringLiteral("CariAra"),
    QStringLiteral("CariSepetVer"),
    QStringLiteral("SepetSayisi"),
    QStringLiteral("TusSonuclariVer"),
    QStringLiteral("RaporAlinanSiparisler"),
    QStringLiteral("RaporEnCokSatilanStoklar"),
};

// Requests the office reads: a logged-in user may always send one.
const QSet<QString> istekler = {QStringLiteral("MailGonserCari"), QStringLiteral("MailGonserCariNormal")};

} // namespace

class TestYetki : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void istenmeyenCevapYok_data();
    void istenmeyenCevapYok();
    void kurbaninKayitlariAyni();
    void kendiBakiyeFiyatiTip2IddiasiylaDegismez();
    void baskasininRaporuBos_data();
    void baskasininRaporuBos();
    void turlerIslemdenOnceDenetlenir_data();
    void turlerIslemdenOnceDenetlenir();

private:
    // Identifiers of the victim's records that initTestCase looks up; a field left at zero means
    // no such record, and only kullanici may stay zero.
    struct Kurban
    {
        qint64 carino = 0, kullanici = 0, sepetSatiri = 0, siparis = 0, siparisSatiri = 0, satirStok = 0,
               fatura = 0, tahsilat = 0, makbuz = 0;
    };

    // Text of all the victim's rows in six tables, compared before and after the tests to show
    // that nothing of his changed.
    QString anlikGoruntu() const;
    // Builds an operation's input values from its parameter names, filled with the victim's
    // identifiers and a forged record.
    wire::Values parametreler(const wire::Operation &op, Arayan arayan) const;
    // Opens the connection for one caller kind; the two kinds that use DEMO differ only in what
    // parametreler puts in the record.
    std::unique_ptr<Connection> baglanti(Arayan arayan) const;

    // Started once and shared by every test; no test restarts it, so what one test writes stays
    // for the later ones.
    TestServer m_server;
    Kurban m_k;
    // Login and account numbers of the callers themselves, used where an operation asks who is
    // calling rather than about whom.
    qint64 m_demoKullanici = 0, m_demoCari = 0, m_ahmetKullanici = 0;
    // Snapshot taken at the end of initTestCase, before any data-driven test runs.
    QString m_once;
};

// Qt Test runs the slots in their declared order, so this setup and its snapshot come before
// istenmeyenCevapYok, and kurbaninKayitlariAyni compares after it.
void TestYetki::initTestCase()
{
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
    // Every lookup below reads a single integer from the server's store.
    const auto sayi = [&](const QString &sql) { return m_server.tamsayi(sql); };
    m_demoKullanici = sayi(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = 'DEMO'"));
    m_demoCari = sayi(QStringLiteral("SELECT CARINO FROM KULLANICI WHERE ADI = 'DEMO'"));
    m_ahmetKullanici = sayi(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = 'AHMET'"));
    const qint64 ahmetSatici = sayi(QStringLiteral("SELECT SATICINO FROM KULLANICI WHERE ADI = 'AHMET'"));

    // A customer with every kind of record, neither DEMO nor one of AHMET's.
    m_k.carino = sayi(
        QStringLiteral("SELECT C.CARINO FROM CARI C "
                       "WHERE C.CARINO <> %1 AND C.SATICINO <> %2 "
                       "AND EXISTS (SELECT 1 FROM SEPET S WHERE S.CARINO = C.CARINO) "
                       "AND EXISTS (SELECT 1 FROM SIPARISSATIR S WHERE S.CARINO = C.CARINO AND S.KALAN > 0) "
                       "AND EXISTS (SELECT 1 FROM FATURA S WHERE S.CARINO = C.CARINO) "
                       "AND EXISTS (SELECT 1 FROM SANALPOS S WHERE S.CARINO = C.CARINO) "
                       "ORDER BY C.CARINO LIMIT 1")
            .arg(m_demoCari)
            .arg(ahmetSatici));
    // The victim must exist, or every later identifier would be zero and the checks below would
    // compare empty sets.
    QVERIFY2(m_k.carino > 0, "the demo data has no dealer with every kind of record outside AHMET's");
    const QString c = QString::number(m_k.carino);
    // COALESCE gives 0 when the victim has no login of his own, which is why kullanici is left out
    // of the positivity check below.
    m_k.kullanici =
        sayi(QStringLiteral("SELECT COALESCE(MIN(SIRANO), 0) FROM KULLANICI WHERE CARINO = ") + c);
    m_k.sepetSatiri = sayi(QStringLiteral("SELECT MIN(SIRANO) FROM SEPET WHERE CARINO = ") + c);
    m_k.siparisSatiri =
        sayi(QStringLiteral("SELECT MIN(STOKHAR_NO) FROM SIPARISSATIR WHERE KALAN > 0 AND CARINO = ") + c);
    // The order and the stock both come from the same open order line, so the order number and the
    // stock match that line.
    m_k.siparis =
        sayi(QStringLiteral("SELECT IDNO FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(m_k.siparisSatiri));
    m_k.satirStok =
        sayi(QStringLiteral("SELECT STOKNO FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(m_k.siparisSatiri));
    m_k.fatura = sayi(QStringLiteral("SELECT MIN(IDNO) FROM FATURA WHERE CARINO = ") + c);
    m_k.makbuz = sayi(QStringLiteral("SELECT MIN(SIRANO) FROM SANALPOS WHERE CARINO = ") + c);
    // The collection is the one that the chosen virtual-POS receipt points at, keeping the receipt
    // and the collection a matching pair.
    m_k.tahsilat =
        sayi(QStringLiteral("SELECT TAHSILATIDNO FROM SANALPOS WHERE SIRANO = %1").arg(m_k.makbuz));
    // Each identifier an operation may be aimed at must be real; a zero would let an operation
    // return empty for the wrong reason.
    for (qint64 v : {m_k.sepetSatiri, m_k.siparis, m_k.siparisSatiri, m_k.satirStok, m_k.fatura, m_k.makbuz,
                     m_k.tahsilat})
        QVERIFY(v > 0);
    // Taken only after every identifier is known, so the snapshot covers the records the tests aim
    // at.
    m_once = anlikGoruntu();
    QVERIFY(!m_once.isEmpty());
}

// Everything of the victim's that an operation could change.
QString TestYetki::anlikGoruntu() const
{
    QStringList parcalar;
    const QString c = QString::number(m_k.carino);
    // The victim's rows in six tables, each ordered by its key so that two snapshots of unchanged
    // data give the same text.
    for (const char *sorgu : {"SELECT * FROM SEPET WHERE CARINO = %1 ORDER BY SIRANO",
                              "SELECT * FROM SIPARIS WHERE CARINO = %1 ORDER BY IDNO",
                              "SELECT * FROM SIPARISSATIR WHERE CARINO = %1 ORDER BY STOKHAR_NO",
                              "SELECT * FROM CARIHAREKET WHERE CARINO = %1 ORDER BY SIRANO",
                              "SELECT * FROM KULLANICI WHERE CARINO = %1 ORDER BY SIRANO",
                              "SELECT * FROM CARI WHERE CARINO = %1"})
        parcalar << m_server.sql(QString::fromLatin1(sorgu).arg(c));
    // The separator keeps the end of one table's text from running into the start of the next.
    return parcalar.join(QStringLiteral("\n--\n"));
}

std::unique_ptr<Connection> TestYetki::baglanti(Arayan arayan) const
{
    switch (arayan) {
    case Arayan::OturumYok:
        // A connection with no session and no credentials at all.
        return m_server.openBareConnection();
    case Arayan::ParolaIle: {
        auto c = m_server.openBareConnection();
        // The user name and password go as connection parameters with each request instead of a
        // session, which the server must refuse like no login.
        c->setParam(QStringLiteral("DSAuthUser"), QStringLiteral("DEMO"));
        c->setParam(QStringLiteral("DSAuthPassword"), TestServer::demoParolasi(QStringLiteral("DEMO")));
        return c;
    }
    // AHMET is logged in properly, but the victim is not among his customers.
    case Arayan::KapsamDisi:
        return m_server.openConnection(QStringLiteral("AHMET"));
    // BaskaBayi and Tip2IddiaEden share DEMO's session; only the kind in the forged record tells
    // them apart.
    case Arayan::BaskaBayi:
    case Arayan::Tip2IddiaEden:
        return m_server.openConnection(QStringLiteral("DEMO"));
    }
    // Reached only by a value outside the enum.
    return {};
}

wire::Values TestYetki::parametreler(const wire::Operation &op, Arayan arayan) const
{
    const QString ad = QLatin1String(op.name);
    // The record a forger would send: the victim's account and login, and
    // for the last caller the sales manager's kind.
    TSonucBilgisi kayit;
    // The forged record names the victim's account and login, so a handler that trusts the record
    // instead of the session would act on the victim.
    kayit.setCARINO(qint32(m_k.carino));
    kayit.setSirano(qint32(m_k.kullanici));
    // Only Tip2IddiaEden claims kind 2; every other caller sends 0.
    kayit.setMusteriTipi(arayan == Arayan::Tip2IddiaEden ? 2 : 0);
    kayit.setAKTIF(1);
    kayit.setVarmi(true);

    wire::Values v;
    // Output parameters are not sent, so the values line up with the input parameters only.
    for (const wire::Param &p : op.params) {
        if (p.out)
            continue;
        const QString n = QLatin1String(p.name);
        // A parameter name not matched below stays 0.
        qint64 sayi = 0;
        // Names map to the victim's records: idnosu gives the order for Siparis* operations, the
        // invoice for Fatura*, and the collection otherwise (FaturaAltGetir gets m_k.fatura);
        // sirano gives the receipt for SAnalPosPdfVer, the basket line for SepetSecimGuncelle,
        // else 0; raporno 6, gn 1, secim 0; idno is the caller's own login (AHMET's for
        // KapsamDisi, DEMO's for all others), and verenid is the victim's login.
        if (n == QLatin1String("carino") || n == QLatin1String("_carino") || n == QLatin1String("cario"))
            sayi = m_k.carino;
        else if (n == QLatin1String("idnosu"))
            sayi = ad.startsWith(QLatin1String("Siparis"))  ? m_k.siparis
                   : ad.startsWith(QLatin1String("Fatura")) ? m_k.fatura
                                                            : m_k.tahsilat;
        else if (n == QLatin1String("siranosu"))
            sayi = m_k.siparis;
        else if (n == QLatin1String("sirano"))
            sayi = ad == QLatin1String("SAnalPosPdfVer")       ? m_k.makbuz
                   : ad == QLatin1String("SepetSecimGuncelle") ? m_k.sepetSatiri
                                                               : 0;
        else if (n == QLatin1String("satirno") || n == QLatin1String("_sepetsirano"))
            sayi = m_k.sepetSatiri;
        else if (n == QLatin1String("siparissirano"))
            sayi = m_k.siparisSatiri;
        else if (n == QLatin1String("stokno"))
            sayi = m_k.satirStok;
        else if (n == QLatin1String("secim") || n == QLatin1String("gn") || n == QLatin1String("raporno"))
            sayi = n == QLatin1String("raporno") ? 6 : (n == QLatin1String("gn") ? 1 : 0);
        else if (n == QLatin1String("idno"))
            sayi = arayan == Arayan::KapsamDisi ? m_ahmetKullanici : m_demoKullanici;
        else if (n == QLatin1String("satici"))
            sayi = 2;
        else if (n == QLatin1String("verenid"))
            sayi = m_k.kullanici;

        // The value sent follows the parameter's declared kind, so the server's kind check passes
        // and the handler itself is reached.
        switch (p.kind) {
        case wire::Kind::Int32:
            // Narrowed to 32 bits; the identifiers read from the store are used here as they are.
            v.append(wire::Value::int32(qint32(sayi)));
            break;
        case wire::Kind::Double:
            // tarih1 gets 1.0 and any other date parameter 80000.0, giving a wide date range;
            // every other real gets 1.0.
            v.append(wire::Value::real(
                n.startsWith(QLatin1String("tarih")) ? (n == QLatin1String("tarih1") ? 1.0 : 80000.0) : 1.0));
            break;
        case wire::Kind::Object:
            // Every object parameter gets the forged record.
            v.append(wire::Value::object(toJson(&kayit)));
            break;
        default:
            // Text parameters get "x", except kod, which gets "FRE".
            v.append(
                wire::Value::text(n == QLatin1String("kod") ? QStringLiteral("FRE") : QStringLiteral("x")));
            break;
        }
    }
    return v;
}

// One row for each catalogue operation and each of the five callers, so an operation added to the
// catalogue is tested without any change here.
void TestYetki::istenmeyenCevapYok_data()
{
    QTest::addColumn<QString>("islem");
    QTest::addColumn<int>("arayan");
    const std::pair<Arayan, const char *> arayanlar[] = {
        {Arayan::OturumYok, "no session"},
        {Arayan::ParolaIle, "password instead of a session"},
        {Arayan::BaskaBayi, "another dealer"},
        {Arayan::KapsamDisi, "representative out of scope"},
        {Arayan::Tip2IddiaEden, "dealer claiming kind 2"},
    };
    // OturumAc and OturumKapat are skipped; every other operation gets a row for each caller.
    for (const wire::Operation &op : wire::catalogue()) {
        const QString ad = QLatin1String(op.name);
        // The login itself, and the logout, which would end the caller's own session.
        if (ad == QLatin1String("OturumAc") || ad == QLatin1String("OturumKapat"))
            continue;
        // Rows are named by the operation and the caller's description, for example "CariAra,
        // another dealer".
        for (const auto &[arayan, adi] : arayanlar)
            QTest::addRow("%s, %s", op.name, adi) << ad << int(arayan);
    }
}

void TestYetki::istenmeyenCevapYok()
{
    QFETCH(QString, islem);
    QFETCH(int, arayan);
    // Turns the stored int back into the caller kind, which depends on the enum order above.
    const Arayan kim = Arayan(arayan);
    const wire::Operation *op = wire::findOperation(islem);
    QVERIFY(op);
    std::unique_ptr<Connection> c = baglanti(kim);
    QVERIFY(c);

    wire::Values cevap;
    QString hataSinifi;
    // Only remote errors are caught and their class kept; any other exception escapes and fails
    // the row.
    try {
        cevap = c->execute(op->command(), parametreler(*op, kim));
    } catch (const wire::RemoteError &e) {
        hataSinifi = e.className();
    }

    // Without a login only MailGonserCari may succeed; every other operation must fail with the
    // Auth error class. Nothing more is checked for these callers.
    if (kim == Arayan::OturumYok || kim == Arayan::ParolaIle) {
        // Only the unknown workstation's access request may come without a login.
        if (islem == QLatin1String("MailGonserCari"))
            QVERIFY(hataSinifi.isEmpty());
        else
            QCOMPARE(hataSinifi, QLatin1String(wire::errorclass::Auth));
        return;
    }
    // A logged-in caller gets no error at all: the refusal shows only as an ordinary empty answer,
    // never as an exception.
    QCOMPARE(hataSinifi, QString());
    // The public operations and the office requests are not checked for content.
    if (herkeseAcik.contains(islem) || istekler.contains(islem))
        return;
    if (op->form == wire::ResultForm::None)
        return; // the store check afterwards covers it
    // The result is taken as the last value returned.
    const wire::Value &sonuc = cevap.last();

    switch (op->form) {
    case wire::ResultForm::Reader:
    case wire::ResultForm::Packet: {
        const Table &t = *sonuc.asTable();
        // A negative index is taken to mean the table has no CARINO column, as the checks below
        // treat it.
        const int carino = t.indexOf(QStringLiteral("CARINO"));
        // BalonGetir always returns one row; only the basket, balance and campaign counts must be
        // zero.
        if (islem == QLatin1String("BalonGetir")) {
            // The counts of public pages may show; the victim's basket and balances not.
            QCOMPARE(t.recordCount(), qsizetype(1));
            QCOMPARE(t.value(0, t.indexOf(QStringLiteral("SEPET"))).toDouble(), 0.0);
            QCOMPARE(t.value(0, t.indexOf(QStringLiteral("BAKIYE"))).toDouble(), 0.0);
            QCOMPARE(t.value(0, t.indexOf(QStringLiteral("KAMPANYA"))).toInt(), 0);
        } else if (islem == QLatin1String("FaturaAltGetir")) {
            // An unknown invoice's footer: one row of zeros, which the window reads.
            QCOMPARE(t.recordCount(), qsizetype(1));
            // Every field of the single row must be zero.
            for (int c = 0; c < t.fieldCount(); ++c)
                QCOMPARE(t.value(0, c).toDouble(), 0.0);
        } else if (temsilciAlani.contains(islem)) {
            // Lists of what the caller's own login may see: never the victim.
            QVERIFY(carino >= 0 || islem == QLatin1String("RaporEnCokSatilanStoklar") ||
                    t.recordCount() == 0);
            // The account column, where present, must never hold the victim's number in any row;
            // RaporEnCokSatilanStoklar may come without that column.
            for (qsizetype r = 0; carino >= 0 && r < t.recordCount(); ++r)
                QVERIFY(t.value(r, carino).toLongLong() != m_k.carino);
        } else {
            // Any other table answer must have no rows at all.
            QCOMPARE(t.recordCount(), qsizetype(0));
        }
        break;
    }
    case wire::ResultForm::Scalar:
        // Counts must be zero, except for AHMET on his own customer lists, where he may count his
        // own customers.
        if (op->result == wire::Kind::Int32) {
            if (!(temsilciAlani.contains(islem) && kim == Arayan::KapsamDisi))
                QCOMPARE(sonuc.asInt32(), 0);
        } else if (op->result == wire::Kind::Bool) {
            // Yes-or-no answers must be false, and text answers empty.
            QCOMPARE(sonuc.asBool(), false);
        } else {
            QCOMPARE(sonuc.asText(), QString());
        }
        break;
    case wire::ResultForm::Stream:
        // A document asked about the victim must be empty.
        QCOMPARE(sonuc.asStream().size(), qsizetype(0));
        break;
    case wire::ResultForm::Object: {
        // Each object operation has its own check; the answer must parse as the expected type.
        const QByteArray json = sonuc.asObjectJson();
        if (islem == QLatin1String("SiparisAytintisiDip")) {
            const auto dip = fromJsonAs<TSiparisDipAyrinti>(json);
            QVERIFY(dip);
            QCOMPARE(dip->Durumu(), QString());
            QCOMPARE(dip->Veren(), QString());
        } else if (islem == QLatin1String("BuyukGetir")) {
            const auto kayit = fromJsonAs<TSonucBilgisi>(json);
            QVERIFY(kayit);
            QVERIFY(kayit->CARINO() != m_k.carino);
            // A record returned must not be the victim's and must carry no password.
            QCOMPARE(kayit->SIFRE(), QString());
        } else if (islem == QLatin1String("MobilCariBilgisiGetir")) {
            const auto kart = fromJsonAs<TMobilCariBilgisi>(json);
            QVERIFY(kart);
            QVERIFY(kart->CARINO() != m_k.carino);
            QCOMPARE(kart->SIFRE(), QString());
        } else if (islem == QLatin1String("TusSonuclariVer")) {
            // The representative's own counts, or none for a dealer; nothing to
            // tell the victim's from here but the store check afterwards.
        } else {
            // An object operation without a branch here fails the row, so a new one cannot pass
            // unchecked.
            QFAIL(qPrintable(QStringLiteral("no check for %1").arg(islem)));
        }
        break;
    }
    case wire::ResultForm::None:
        break;
    }
}

// Runs after istenmeyenCevapYok, so any change made by any of its rows shows as a different
// snapshot.
void TestYetki::kurbaninKayitlariAyni()
{
    QCOMPARE(anlikGoruntu(), m_once);
}

// The kind that may change a balance's price is the session's: a dealer whose
// record says 2 changes not even his own line.
void TestYetki::kendiBakiyeFiyatiTip2IddiasiylaDegismez()
{
    // DEMO's own first open order line, so the caller is acting on his own data.
    const qint64 satir = m_server.tamsayi(
        QStringLiteral("SELECT MIN(STOKHAR_NO) FROM SIPARISSATIR WHERE KALAN > 0 AND CARINO = %1")
            .arg(m_demoCari));
    QVERIFY(satir > 0);
    const QString once =
        m_server.sql(QStringLiteral("SELECT * FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(satir));
    auto c = m_server.openConnection(QStringLiteral("DEMO"));
    TSonucBilgisi kayit;
    kayit.setCARINO(qint32(m_demoCari));
    kayit.setSirano(qint32(m_demoKullanici));
    // DEMO claims the sales-manager kind in his own, otherwise true, record.
    kayit.setMusteriTipi(2);
    const wire::Values cevap =
        c->execute(QStringLiteral("TServerMethods1.BakiyeFiyatDegistir"),
                   {wire::Value::object(toJson(&kayit)), wire::Value::int32(0), wire::Value::int32(0),
                    wire::Value::int32(qint32(satir)), wire::Value::real(1), wire::Value::real(1),
                    wire::Value::text(QString()), wire::Value::real(1.0), wire::Value::real(0)});
    // The answer must be 0 and the line's row exactly the same as before.
    QCOMPARE(cevap.last().asInt32(), 0);
    QCOMPARE(m_server.sql(QStringLiteral("SELECT * FROM SIPARISSATIR WHERE STOKHAR_NO = %1").arg(satir)),
             once);
}

void TestYetki::baskasininRaporuBos_data()
{
    QTest::addColumn<int>("raporno");
    QTest::addColumn<bool>("tekCari");
    // Report 6 is asked both for the victim alone and for all customers; report 7 only for the
    // victim.
    QTest::newRow("customer summary") << 6 << true;
    QTest::newRow("all customers' overdue debts") << 6 << false;
    QTest::newRow("purchases and sales") << 7 << true;
}

// A report asked for in another login's name is nothing at all, not a
// document with no rows.
void TestYetki::baskasininRaporuBos()
{
    QFETCH(int, raporno);
    QFETCH(bool, tekCari);
    // AYSE's login number, which AHMET sends as the one the report is for.
    const qint64 ayse = m_server.tamsayi(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = 'AYSE'"));
    auto c = m_server.openConnection(QStringLiteral("AHMET"));
    const wire::Values cevap =
        c->execute(QStringLiteral("TServerMethods1.RaporGetir"),
                   {wire::Value::int32(raporno), wire::Value::int32(0), wire::Value::int32(qint32(ayse)),
                    wire::Value::int32(tekCari ? qint32(m_k.carino) : 0), wire::Value::text(QString()),
                    wire::Value::real(1.0), wire::Value::real(80000.0)});
    // The document must be empty, and the leading returned value must also be zero.
    QCOMPARE(cevap.last().asStream().size(), qsizetype(0));
    QCOMPARE(cevap.first().asInt64(), qint64(0));
}

void TestYetki::turlerIslemdenOnceDenetlenir_data()
{
    QTest::addColumn<QString>("islem");
    // Counts only input parameters: 0 is the first one sent, 3 the fourth.
    QTest::addColumn<int>("bozuk"); // the parameter sent as the wrong kind
    // Neither handler reads the parameter given the wrong kind, so only the
    // check before them can refuse it.
    QTest::newRow("SiparisAytintisiDip, carino as text") << QStringLiteral("SiparisAytintisiDip") << 0;
    QTest::newRow("SepetEkle2, barkod as a number") << QStringLiteral("SepetEkle2") << 3;
}

void TestYetki::turlerIslemdenOnceDenetlenir()
{
    QFETCH(QString, islem);
    QFETCH(int, bozuk);
    const wire::Operation *op = wire::findOperation(islem);
    QVERIFY(op);
    auto c = m_server.openConnection(QStringLiteral("DEMO"));
    TSonucBilgisi kayit;
    kayit.setCARINO(qint32(m_demoCari));
    kayit.setSirano(qint32(m_demoKullanici));
    const qint64 stokno = m_server.tamsayi(QStringLiteral("SELECT MIN(STOKNO) FROM STOK"));
    wire::Values v;
    // Counts only the input parameters, matching how bozuk is numbered.
    int i = 0;
    for (const wire::Param &p : op->params) {
        if (p.out)
            continue;
        // Exactly one input parameter, the one at index bozuk, is sent as the wrong kind; for
        // SepetEkle2 that is the fourth.
        const bool yanlis = i++ == bozuk;
        const QString ad = QLatin1String(p.name);
        // A text parameter becomes an integer 1; any other kind becomes the text "1".
        if (yanlis && p.kind == wire::Kind::Text)
            v.append(wire::Value::int32(1));
        else if (yanlis)
            v.append(wire::Value::text(QStringLiteral("1")));
        else if (p.kind == wire::Kind::Object)
            v.append(wire::Value::object(toJson(&kayit)));
        else if (p.kind == wire::Kind::Int32)
            v.append(wire::Value::int32(ad == QLatin1String("carino")   ? qint32(m_demoCari)
                                        : ad == QLatin1String("stokno") ? qint32(stokno)
                                                                        : qint32(m_k.siparis)));
        else if (p.kind == wire::Kind::Double)
            v.append(wire::Value::real(ad == QLatin1String("miktar") ? 1.0 : 0.0));
        else
            v.append(wire::Value::text(QStringLiteral("x")));
    }
    // The basket row count beforehand; an operation that ran anyway could add a row.
    const qint64 satirlar = m_server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SEPET"));
    QString sinif;
    try {
        c->execute(op->command(), v);
    } catch (const wire::RemoteError &e) {
        sinif = e.className();
    }
    // The refusal must be the Argument error class; a call that succeeds leaves the class empty
    // and fails here.
    QCOMPARE(sinif, QLatin1String(wire::errorclass::Argument));
    // No basket row was added, so the handler did not run.
    QCOMPARE(m_server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SEPET")), satirlar);
}

QTEST_GUILESS_MAIN(TestYetki)
#include "tst_yetki.moc"
