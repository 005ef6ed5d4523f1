// "Raporlar" against a real server: the two lists for a representative who
// sees his own customers and for a manager who sees all of them, either
// order of the days, only the page in front loading, the groups, their
// footers and the grid footers, and what a lost connection or a failing
// call leaves on the page.
#include "representative/raporform.h"

#include "grid/grid.h"
#include "grid/gridmodel.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include "modalda.h"
#include "scriptedseams.h"
#include "testserver.h"

#include <QDateTimeEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <tuple>

using namespace zelvora;

namespace {

// Dates in the database are OLE day numbers. Day 0 falls on this date, and day n falls n days
// later.
const QDate oleBaslangici(1899, 12, 30);

QDate gun(qint64 oleGun)
{
    return oleBaslangici.addDays(oleGun);
}

// The tolerance is just over half a kuruş, so totals that differ only in how the last digit was
// rounded still match.
bool yakin(double a, double b)
{
    return qAbs(a - b) < 0.006;
}

// One representative's group of orders: the name (empty when the order has none), how many orders,
// and their total.
struct Grup
{
    QString satici;
    qint64 adet = 0;
    double tutar = 0;
};

// The totals of the items list: how many distinct stocks, then the sums of quantity, net, VAT and
// net plus VAT.
struct StokToplami
{
    qint64 satir = 0;
    double miktar = 0, net = 0, vergi = 0, tutar = 0;
};

} // namespace

class TestRaporForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void yapi();
    void alinanSiparisler_data();
    void alinanSiparisler();
    void satilanStoklar_data();
    void satilanStoklar();
    void baglantiYokkenSatirlarKalir();
    void servisHatasindaSatirlarKalir();
    void menudenAcilir();

private:
    // Any name other than "AHMET" gives AYSE's record.
    const TSonucBilgisi &kim(const QString &kullanici) const;
    const Connection &bag(const QString &kullanici) const;
    // The window over `bilgi`, on the session of `oturum` (the record's own
    // login unless a test says otherwise).
    std::unique_ptr<Traporform> pencere(const TSonucBilgisi &bilgi, const QString &oturum = QString()) const;
    // Both pickers get the same time of day.
    static void tarihleriKoy(Traporform &p, qint64 gun1, qint64 gun2, QTime saat);
    // The condition on CARI c that gives the customers a login may see, as
    // its kind says: a representative (1) his own, a manager (2) all.
    QString kapsam(const QString &kullanici) const;
    QList<Grup> beklenenGruplar(const QString &kullanici, qint64 ilk, qint64 son) const;
    StokToplami beklenenStoklar(const QString &kullanici, qint64 ilk, qint64 son) const;

    TestServer m_server;
    // The main window's connection of each login, logged in as it.
    Connection m_bagAhmet;
    Connection m_bagAyse;
    TSonucBilgisi m_ahmet; // kind 1
    TSonucBilgisi m_ayse;  // kind 2
    // Recreated in init for each test, so counts of events, messages, sleeps and errors start from
    // zero.
    std::unique_ptr<ScriptedSeams> m_seams;
    // Days (OLE day numbers) on which orders and invoices were made, so both
    // ends of each range hold some.
    qint64 m_siparisIlk = 0, m_siparisSon = 0;
    qint64 m_faturaIlk = 0, m_faturaSon = 0;
};

void TestRaporForm::initTestCase()
{
    // Turkish becomes the default QLocale for everything created after this point.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QString hata;
    QVERIFY2(m_server.start(&hata), qPrintable(hata));
    // The two logins as their own workstations get them, each on its own
    // session.
    const std::tuple<QString, TSonucBilgisi *, Connection *> girisler[] = {
        {QStringLiteral("AHMET"), &m_ahmet, &m_bagAhmet}, {QStringLiteral("AYSE"), &m_ayse, &m_bagAyse}};
    // For each login, this points its connection at the local server, logs it in, looks up its
    // workstation id, and fetches the login record for that id over a connection opened as the
    // same user.
    for (const auto &[ad, kayit, bagc] : girisler) {
        bagc->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bagc->setParam(QStringLiteral("Port"), QString::number(m_server.port()));
        QVERIFY2(m_server.oturumAc(*bagc, ad), qPrintable(ad));
        const QString istasyon =
            m_server.sql(QStringLiteral("SELECT BILGISAYARID FROM KULLANICI WHERE ADI = '%1'").arg(ad));
        QVERIFY(!istasyon.isEmpty());
        auto c = m_server.openConnection(ad);
        TServerMethods1Client istemci(c.get());
        const TSonucBilgisi *bulunan = istemci.BuyukGetir(istasyon);
        QVERIFY(bulunan);
        // The record is copied into the member, which is what the windows later point at.
        kayit->Kopyala(*bulunan);
        QCOMPARE(kayit->ADI(), ad);
        // Passwords never leave the server.
        QVERIFY(kayit->SIFRE().isEmpty());
    }
    QCOMPARE(m_ahmet.MusteriTipi(), 1);
    QCOMPARE(m_ayse.MusteriTipi(), 2);
    // As after the customer selection: the record names one customer; the
    // reports cover every customer of the login all the same.
    m_ahmet.setCARINO(qint32(m_server.tamsayi(QStringLiteral("SELECT MIN(c.CARINO) FROM CARI c WHERE ") +
                                              kapsam(QStringLiteral("AHMET")))));
    m_ayse.setCARINO(1);

    // This returns the whole day number of the record at a given offset when sorted newest first.
    // Offset 10 is the 11th newest record and offset 90 the 91st, so the order range spans at
    // least those 81 orders across all customers.
    auto gunSirasi = [&](const char *tablo, int atla) {
        return m_server.tamsayi(QStringLiteral("SELECT CAST(TARIH AS INTEGER) FROM %1 ORDER BY TARIH DESC "
                                               "LIMIT 1 OFFSET %2")
                                    .arg(QLatin1String(tablo))
                                    .arg(atla));
    };
    m_siparisSon = gunSirasi("SIPARIS", 10);
    m_siparisIlk = gunSirasi("SIPARIS", 90);
    m_faturaSon = gunSirasi("FATURA", 5);
    m_faturaIlk = gunSirasi("FATURA", 120);
    // A zero day would mean the query gave nothing. Equal days would collapse the range to one
    // day.
    QVERIFY(m_siparisIlk > 0 && m_siparisIlk < m_siparisSon);
    QVERIFY(m_faturaIlk > 0 && m_faturaIlk < m_faturaSon);
}

void TestRaporForm::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestRaporForm::cleanup()
{
    m_seams.reset();
}

const TSonucBilgisi &TestRaporForm::kim(const QString &kullanici) const
{
    return kullanici == QStringLiteral("AHMET") ? m_ahmet : m_ayse;
}

const Connection &TestRaporForm::bag(const QString &kullanici) const
{
    return kullanici == QStringLiteral("AHMET") ? m_bagAhmet : m_bagAyse;
}

std::unique_ptr<Traporform> TestRaporForm::pencere(const TSonucBilgisi &bilgi, const QString &oturum) const
{
    auto p = std::make_unique<Traporform>();
    // An empty oturum picks the record's own login. The window gets a clone, so the member
    // connections are never changed by it.
    p->bag = bag(oturum.isEmpty() ? bilgi.ADI() : oturum).clone();
    p->sbilgi = &bilgi;
    p->resize(1400, 800);
    return p;
}

void TestRaporForm::tarihleriKoy(Traporform &p, qint64 gun1, qint64 gun2, QTime saat)
{
    p.tarih1->setDateTime(QDateTime(gun(gun1), saat));
    p.tarih2->setDateTime(QDateTime(gun(gun2), saat));
}

QString TestRaporForm::kapsam(const QString &kullanici) const
{
    const QStringList satir =
        m_server
            .sql(
                QStringLiteral("SELECT MUSTERITIPI, SATICINO FROM KULLANICI WHERE ADI = '%1'").arg(kullanici))
            .split(QLatin1Char('|'));
    // A missing user, or any kind other than 1 or 2, gives "0 = 1", which matches no customer.
    if (satir.size() != 2)
        return QStringLiteral("0 = 1");
    if (satir.at(0) == QStringLiteral("1"))
        return QStringLiteral("c.SATICINO = ") + satir.at(1);
    return satir.at(0) == QStringLiteral("2") ? QStringLiteral("1 = 1") : QStringLiteral("0 = 1");
}

// The orders of the range per representative: how many, and what they come
// to (each order's net and VAT rounded to the kuruş, as its lines add up).
QList<Grup> TestRaporForm::beklenenGruplar(const QString &kullanici, qint64 ilk, qint64 son) const
{
    // Each order is assigned to its own SATICINO, or else to its customer's. Each order's net and
    // VAT are rounded separately before they are added. The end bound is son+1, exclusive, so any
    // time on the last day counts. ORDER BY 1 sorts by name, which is the order the loop below
    // compares with the grid's groups.
    const QString cikti = m_server.sql(
        QStringLiteral(
            "SELECT COALESCE(t.SATICIADI, ''), COUNT(*), printf('%.2f', TOTAL(x.T)) FROM SIPARIS o "
            "JOIN CARI c ON c.CARINO = o.CARINO "
            "LEFT JOIN SATICI t ON t.SATICINO = COALESCE(o.SATICINO, c.SATICINO) "
            "LEFT JOIN (SELECT IDNO, ROUND(SUM(NETTUTAR), 2) + ROUND(SUM(VERGITUTARI), 2) AS T "
            "FROM SIPARISSATIR GROUP BY IDNO) x ON x.IDNO = o.IDNO "
            "WHERE %1 AND o.TARIH >= %2 AND o.TARIH < %3 GROUP BY 1 ORDER BY 1")
            .arg(kapsam(kullanici))
            .arg(ilk)
            .arg(son + 1));
    QList<Grup> gruplar;
    // Rows are split on newlines and fields on "|". A line without exactly three fields is
    // skipped.
    for (const QString &satir : cikti.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList s = satir.split(QLatin1Char('|'));
        if (s.size() == 3)
            gruplar.append({s.at(0), s.at(1).toLongLong(), s.at(2).toDouble()});
    }
    return gruplar;
}

// Sold less returned per item over the invoices of the range; each item's
// net and VAT rounded to the kuruş.
StokToplami TestRaporForm::beklenenStoklar(const QString &kullanici, qint64 ilk, qint64 son) const
{
    // Return invoice lines count negative: an item sold 5 and returned 2 gives m = 3. COUNT(*)
    // counts the grouped stocks, not the invoice lines. TOTAL gives 0.0 when no row matches.
    const QStringList s =
        m_server
            .sql(QStringLiteral(
                     "SELECT COUNT(*), TOTAL(m), printf('%.2f', TOTAL(n)), printf('%.2f', TOTAL(v)), "
                     "printf('%.2f', TOTAL(n + v)) FROM (SELECT s.STOKNO, "
                     "SUM(s.STOKHAR_MIKTAR * CASE WHEN f.TURU = 'İade Faturası' THEN -1 ELSE 1 END) AS m, "
                     "ROUND(SUM(s.STOKHAR_NETTLTUTAR * CASE WHEN f.TURU = 'İade Faturası' THEN -1 ELSE 1 "
                     "END), "
                     "2) AS n, "
                     "ROUND(SUM(s.STOKHAR_TLVERGI * CASE WHEN f.TURU = 'İade Faturası' THEN -1 ELSE 1 END), "
                     "2) "
                     "AS v FROM FATURASATIR s JOIN FATURA f ON f.IDNO = s.IDNO "
                     "JOIN CARI c ON c.CARINO = f.CARINO WHERE %1 AND f.TARIH >= %2 AND f.TARIH < %3 "
                     "GROUP BY s.STOKNO)")
                     .arg(kapsam(kullanici))
                     .arg(ilk)
                     .arg(son + 1))
            .split(QLatin1Char('|'));
    StokToplami t;
    // If the output does not split into five fields, all totals stay zero.
    if (s.size() == 5)
        t = {s.at(0).toLongLong(), s.at(1).toDouble(), s.at(2).toDouble(), s.at(3).toDouble(),
             s.at(4).toDouble()};
    return t;
}

void TestRaporForm::yapi()
{
    // The date is read before and after the window is built, so the default date check still
    // passes if midnight falls in between.
    const QDate once = QDate::currentDate();
    auto p = pencere(m_ahmet);
    const QDate sonra = QDate::currentDate();

    QCOMPARE(p->windowTitle(), QStringLiteral("Raporlar"));
    QCOMPARE(p->PageControl1->count(), 2);
    QCOMPARE(p->PageControl1->tabText(0), QStringLiteral("Alınan Siparişler"));
    QCOMPARE(p->PageControl1->tabText(1), QStringLiteral("Satılan Stoklar"));
    QCOMPARE(p->PageControl1->widget(0), p->tabsiparis);
    QCOMPARE(p->PageControl1->widget(1), p->tabstok);
    QCOMPARE(p->Button1->text(), QStringLiteral("Göster"));
    for (const QDateTimeEdit *kutu : {p->tarih1, p->tarih2})
        QVERIFY(kutu->date() == once || kutu->date() == sonra);

    // Columns in the window's order, the field names as headers.
    const QStringList siparisKolonlari = {
        QStringLiteral("SATICIADI"), QStringLiteral("TARIH"),    QStringLiteral("IDNO"),
        QStringLiteral("VERGI"),     QStringLiteral("NETTUTAR"), QStringLiteral("TUTAR"),
        QStringLiteral("CARINO"),    QStringLiteral("KUR"),      QStringLiteral("KURTL"),
        QStringLiteral("VERENIDNO"), QStringLiteral("KARGO"),    QStringLiteral("TESLIM"),
        QStringLiteral("VEREN"),     QStringLiteral("CARIKOD"),  QStringLiteral("CARIADI"),
        QStringLiteral("DURUM"),     QStringLiteral("KARGOADI")};
    const QSet<QString> gizli = {QStringLiteral("SATICIADI"), QStringLiteral("IDNO"),
                                 QStringLiteral("CARINO"),    QStringLiteral("KUR"),
                                 QStringLiteral("KURTL"),     QStringLiteral("VERENIDNO")};
    // Every order column is checked by position, with its caption equal to its field name and its
    // visibility matching the hidden set.
    grid::Grid *g1 = p->cxGrid1DBTableView1;
    QCOMPARE(g1->columns().size(), siparisKolonlari.size());
    for (int i = 0; i < siparisKolonlari.size(); ++i) {
        const grid::ColumnDef &k = g1->columns().at(i);
        QCOMPARE(k.field, siparisKolonlari.at(i));
        QCOMPARE(k.shownCaption(), siparisKolonlari.at(i));
        QCOMPARE(k.visible, !gizli.contains(k.field));
    }
    // The orders are grouped by the SATICIADI column.
    QCOMPARE(g1->model()->groupColumn(), g1->columnOf(QStringLiteral("SATICIADI")));
    QCOMPARE(g1->table(), &p->siparis);

    const QStringList stokKolonlari = {QStringLiteral("BARKOD"),  QStringLiteral("KOD"),
                                       QStringLiteral("ADI"),     QStringLiteral("DEPARTMAN"),
                                       QStringLiteral("MIKTAR"),  QStringLiteral("NETTUTAR"),
                                       QStringLiteral("TLVERGI"), QStringLiteral("TUTAR")};
    grid::Grid *g2 = p->cxGridDBTableView1;
    QCOMPARE(g2->columns().size(), stokKolonlari.size());
    for (int i = 0; i < stokKolonlari.size(); ++i) {
        const grid::ColumnDef &k = g2->columns().at(i);
        QCOMPARE(k.field, stokKolonlari.at(i));
        QVERIFY(k.visible);
        // Only the last four columns, MIKTAR to TUTAR, carry a sum footer.
        QCOMPARE(k.footer, i >= 4 ? grid::Summary::Sum : grid::Summary::None);
    }
    QCOMPARE(g2->model()->groupColumn(), -1);
    QCOMPARE(g2->table(), &p->stok);

    // Nothing before the first "Göster".
    QCOMPARE(p->siparis.recordCount(), 0);
    QCOMPARE(p->stok.recordCount(), 0);
    QCOMPARE(g1->model()->rowCount(), 0);
    // Building the window makes no call, so nothing is recorded.
    QVERIFY(m_seams->events().isEmpty());
}

void TestRaporForm::alinanSiparisler_data()
{
    QTest::addColumn<QString>("kullanici"); // whose session asks
    QTest::addColumn<QString>("kayit");     // whose login record goes with the call
    QTest::addColumn<bool>("ters");
    QTest::addColumn<QTime>("saat");
    const QString ahmet = QStringLiteral("AHMET");
    const QString ayse = QStringLiteral("AYSE");
    QTest::newRow("representative (kind 1)") << ahmet << ahmet << false << QTime(0, 0);
    QTest::newRow("representative, later day first") << ahmet << ahmet << true << QTime(0, 0);
    QTest::newRow("manager (kind 2)") << ayse << ayse << false << QTime(0, 0);
    // The pickers' time of day is not sent: the first day still counts whole.
    QTest::newRow("manager, later day first, evening") << ayse << ayse << true << QTime(21, 45);
    // What a call may see is the session's: a manager's record sent on a
    // representative's session still covers only his own customers.
    QTest::newRow("manager's record on a representative's session") << ahmet << ayse << false << QTime(0, 0);
}

void TestRaporForm::alinanSiparisler()
{
    QFETCH(QString, kullanici);
    QFETCH(QString, kayit);
    QFETCH(bool, ters);
    QFETCH(QTime, saat);
    // The expected groups follow the session user's scope, not the record's. That is why the last
    // data row expects AHMET's groups while sending AYSE's record.
    const QList<Grup> beklenen = beklenenGruplar(kullanici, m_siparisIlk, m_siparisSon);
    QVERIFY(!beklenen.isEmpty());
    // These sums are what the grid's overall footers must show.
    qint64 adet = 0;
    double toplam = 0;
    for (const Grup &g : beklenen) {
        adet += g.adet;
        toplam += g.tutar;
    }
    // Orders on both end days, or the range would prove nothing about them.
    const QString kosul = QStringLiteral("SELECT COUNT(*) FROM SIPARIS o JOIN CARI c ON c.CARINO = o.CARINO "
                                         "WHERE %1 AND CAST(o.TARIH AS INTEGER) = %2")
                              .arg(kapsam(kullanici));
    // kosul still holds %2 after the first arg, which takes each end day here. The CAST matches
    // any time within that day.
    QVERIFY(m_server.tamsayi(kosul.arg(m_siparisIlk)) > 0);
    QVERIFY(m_server.tamsayi(kosul.arg(m_siparisSon)) > 0);

    // This pairs kayit's record with kullanici's session.
    auto p = pencere(kim(kayit), kullanici);
    // ters puts the later day in the first picker, and the window must still return the same
    // orders.
    if (ters)
        tarihleriKoy(*p, m_siparisSon, m_siparisIlk, saat);
    else
        tarihleriKoy(*p, m_siparisIlk, m_siparisSon, saat);
    p->Button1->click();

    // No message, dialog or error of any kind was recorded. The joined events become the failure
    // text.
    QVERIFY2(m_seams->events().isEmpty(), qPrintable(m_seams->events().join(QLatin1Char('\n'))));
    const Table &t = p->siparis;
    QCOMPARE(qint64(t.recordCount()), adet);
    // Only customers the login may see.
    QSet<qint32> cariler;
    for (const QString &no :
         m_server.sql(QStringLiteral("SELECT c.CARINO FROM CARI c WHERE ") + kapsam(kullanici))
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        cariler.insert(no.toInt());
    const int carino = t.indexOf(QStringLiteral("CARINO"));
    for (qsizetype r = 0; r < t.recordCount(); ++r)
        QVERIFY2(cariler.contains(t.value(r, carino).toInt()), qPrintable(t.value(r, carino).toString()));
    // For a representative the scope must be a strict subset of all customers, or the check above
    // would prove nothing.
    if (kullanici == QStringLiteral("AHMET"))
        QVERIFY(qsizetype(cariler.size()) <
                qsizetype(m_server.tamsayi(QStringLiteral("SELECT COUNT(*) FROM CARI"))));
    // IDNO carries the money format too, like the amounts.
    for (const char *alan : {"IDNO", "KURTL", "VERGI", "NETTUTAR", "TUTAR"})
        QCOMPARE(t.column(t.indexOf(QLatin1String(alan))).displayFormat(), QStringLiteral("#,###,##0.00"));

    // One collapsed row per representative, each with its footer.
    grid::GridModel *m = p->cxGrid1DBTableView1->model();
    const int tarih = m->columnOf(QStringLiteral("TARIH"));
    const int tutar = m->columnOf(QStringLiteral("TUTAR"));
    // Groups start collapsed, so each one is a header row plus a footer row. With 3
    // representatives that makes 6 rows.
    QCOMPARE(m->groupCount(), int(beklenen.size()));
    QCOMPARE(m->rowCount(), 2 * int(beklenen.size()));
    for (int g = 0; g < m->groupCount(); ++g) {
        const Grup &b = beklenen.at(g);
        QVERIFY(!m->isGroupExpanded(g));
        QCOMPARE(m->rowKind(2 * g), grid::GridModel::RowKind::GroupHeader);
        QCOMPARE(m->rowKind(2 * g + 1), grid::GridModel::RowKind::GroupFooter);
        // The caption reads "SATICIADI: " followed by the name and the order count in parentheses.
        QCOMPARE(m->groupCaption(g), QStringLiteral("SATICIADI: %1 (%2)").arg(b.satici).arg(b.adet));
        // The TARIH footer counts orders, while the TUTAR footer sums them.
        QCOMPARE(m->groupFooterValue(g, tarih).toLongLong(), b.adet);
        QVERIFY2(yakin(m->groupFooterValue(g, tutar).toDouble(), b.tutar),
                 qPrintable(b.satici + QLatin1Char(' ') + m->groupFooterValue(g, tutar).toString()));
    }
    QCOMPARE(m->footerValue(tarih).toLongLong(), adet);
    QVERIFY(yakin(m->footerValue(tutar).toDouble(), toplam));

    // The page behind was not asked for.
    QCOMPARE(p->stok.recordCount(), 0);
    QVERIFY(!p->bag->connected());
}

void TestRaporForm::satilanStoklar_data()
{
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<bool>("ters");
    QTest::newRow("representative (kind 1)") << QStringLiteral("AHMET") << false;
    QTest::newRow("representative, later day first") << QStringLiteral("AHMET") << true;
    QTest::newRow("manager (kind 2)") << QStringLiteral("AYSE") << false;
    QTest::newRow("manager, later day first") << QStringLiteral("AYSE") << true;
}

void TestRaporForm::satilanStoklar()
{
    QFETCH(QString, kullanici);
    QFETCH(bool, ters);
    // At least two stocks are needed for the totals to add up across lines.
    const StokToplami beklenen = beklenenStoklar(kullanici, m_faturaIlk, m_faturaSon);
    QVERIFY(beklenen.satir > 1);

    auto p = pencere(kim(kullanici));
    // The orders are loaded and group 0 is expanded first, so the state of that page can be
    // checked after the items load.
    tarihleriKoy(*p, m_siparisIlk, m_siparisSon, QTime(0, 0));
    p->Button1->click();
    const qsizetype siparisler = p->siparis.recordCount();
    QVERIFY(siparisler > 0);
    p->cxGrid1DBTableView1->model()->setGroupExpanded(0, true);
    const int siparisSatirlari = p->cxGrid1DBTableView1->model()->rowCount();

    // With the items tab in front, "Göster" loads only that page. The 9:30 time checks again that
    // the first day counts whole.
    p->PageControl1->setCurrentWidget(p->tabstok);
    if (ters)
        tarihleriKoy(*p, m_faturaSon, m_faturaIlk, QTime(9, 30));
    else
        tarihleriKoy(*p, m_faturaIlk, m_faturaSon, QTime(9, 30));
    p->Button1->click();

    QVERIFY2(m_seams->events().isEmpty(), qPrintable(m_seams->events().join(QLatin1Char('\n'))));
    const Table &t = p->stok;
    QCOMPARE(qint64(t.recordCount()), beklenen.satir);
    // After the load the first record is current, and the grid focuses row 0.
    QCOMPARE(t.recNo(), qsizetype(0));
    QCOMPARE(p->cxGridDBTableView1->focusedTableRow(), qsizetype(0));
    for (const char *alan : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        QCOMPARE(t.column(t.indexOf(QLatin1String(alan))).displayFormat(), QStringLiteral("#,###,##0.00"));
    grid::GridModel *m = p->cxGridDBTableView1->model();
    auto toplam = [&](const char *alan) {
        return m->footerValue(m->columnOf(QLatin1String(alan))).toDouble();
    };
    QVERIFY(yakin(toplam("MIKTAR"), beklenen.miktar));
    QVERIFY(yakin(toplam("NETTUTAR"), beklenen.net));
    QVERIFY(yakin(toplam("TLVERGI"), beklenen.vergi));
    QVERIFY(yakin(toplam("TUTAR"), beklenen.tutar));

    // The orders' page is as it was, its opened group included.
    QCOMPARE(p->siparis.recordCount(), siparisler);
    QCOMPARE(p->cxGrid1DBTableView1->model()->rowCount(), siparisSatirlari);
    QVERIFY(p->cxGrid1DBTableView1->model()->isGroupExpanded(0));
}

void TestRaporForm::baglantiYokkenSatirlarKalir()
{
    auto p = pencere(m_ayse);
    tarihleriKoy(*p, m_siparisIlk, m_siparisSon, QTime(0, 0));
    p->Button1->click();
    const qsizetype satir = p->siparis.recordCount();
    const int gruplar = p->cxGrid1DBTableView1->model()->groupCount();
    QVERIFY(satir > 0);
    QVERIFY(m_seams->events().isEmpty());

    // KapaliPort gives a port that nothing listens on. 0 would mean it found none.
    const quint16 kapali = KapaliPort();
    QVERIFY(kapali != 0);
    // Only the window's own connection is pointed there, so the next click fails while the server
    // stays up.
    p->bag->setParam(QStringLiteral("Port"), QString::number(kapali));
    p->Button1->click();

    // Only the attempts' own messages; the final one is the quiet form's to skip.
    QCOMPARE(m_seams->messages().size(), 11);
    // One sleep is recorded per attempt message.
    QCOMPARE(m_seams->sleeps().size(), 11);
    // A lost connection stays quiet on this form, with neither a dialog nor an error.
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->errors().isEmpty());
    // The rows and groups of the last good load remain, and the connection is left closed.
    QCOMPARE(p->siparis.recordCount(), satir);
    QCOMPARE(p->cxGrid1DBTableView1->model()->groupCount(), gruplar);
    QVERIFY(!p->bag->connected());
}

void TestRaporForm::servisHatasindaSatirlarKalir()
{
    auto p = pencere(m_ahmet);
    p->PageControl1->setCurrentWidget(p->tabstok);
    tarihleriKoy(*p, m_faturaIlk, m_faturaSon, QTime(0, 0));
    p->Button1->click();
    const qsizetype satir = p->stok.recordCount();
    QVERIFY(satir > 0);
    const QString ilkBarkod = p->stok.value(0, p->stok.indexOf(QStringLiteral("BARKOD"))).toString();

    // The server cannot read its invoice lines for a moment.
    QVERIFY(!m_server.sql(QStringLiteral("ALTER TABLE FATURASATIR RENAME TO FATURASATIR_YOK")).isNull());
    // The table is renamed back right after the click and before any check, so a failing assertion
    // cannot leave FATURASATIR missing for later tests.
    p->Button1->click();
    const QString geriAl = m_server.sql(QStringLiteral("ALTER TABLE FATURASATIR_YOK RENAME TO FATURASATIR"));
    QVERIFY(!geriAl.isNull());

    // Exactly one error is recorded, with no attempt messages and no dialog. This sets a failing
    // call apart from a lost connection.
    QCOMPARE(m_seams->errors().size(), 1);
    QVERIFY(m_seams->messages().isEmpty());
    QVERIFY(m_seams->dialogs().isEmpty());
    QCOMPARE(p->stok.recordCount(), satir);
    QCOMPARE(p->stok.value(0, p->stok.indexOf(QStringLiteral("BARKOD"))).toString(), ilkBarkod);
    QVERIFY(!p->bag->connected());

    // Once the server is whole again the next "Göster" brings the list.
    p->Button1->click();
    QCOMPARE(m_seams->errors().size(), 1);
    QCOMPARE(p->stok.recordCount(), satir);
}

void TestRaporForm::menudenAcilir()
{
    // The context is set up the way the main window would hand it over, for AHMET as kind 1.
    SayfaBaglami baglam;
    baglam.bagc = &m_bagAhmet;
    baglam.sbilgi = &m_ahmet;
    baglam.MusteriTipi = 1;

    // The handler copies what it needs into this local struct and closes the window, because the
    // window is gone by the time RaporlariGoster returns.
    struct
    {
        bool acildi = false;
        bool buyuk = false;
        const Connection *bag = nullptr;
        QMap<QString, QString> parametreler;
        const TSonucBilgisi *sbilgi = nullptr;
        // -1 stays if the handler never ran, so a 0 later really means empty tables.
        qsizetype satir = -1;
    } g;
    ModaldaYap<Traporform>([&](Traporform *p) {
        g.acildi = true;
        g.buyuk = p->windowState().testFlag(Qt::WindowMaximized);
        g.bag = p->bag.get();
        // This guards against a window that has no connection.
        g.parametreler = p->bag ? p->bag->params() : QMap<QString, QString>();
        g.sbilgi = p->sbilgi;
        g.satir = p->siparis.recordCount() + p->stok.recordCount();
        p->close();
    });
    RaporlariGoster(baglam, nullptr);

    QVERIFY(g.acildi);
    QVERIFY(g.buyuk);
    // Its own connection to the same server, and the main window's own record.
    QVERIFY(g.bag && g.bag != &m_bagAhmet);
    // The session included.
    QCOMPARE(g.parametreler, m_bagAhmet.params());
    QCOMPARE(g.parametreler.value(QStringLiteral("DSAuthUser")), QStringLiteral("AHMET"));
    QVERIFY(!g.parametreler.value(QStringLiteral("DSAuthPassword")).isEmpty());
    QCOMPARE(g.sbilgi, &m_ahmet);
    // Opening from the menu loads nothing until "Göster" is pressed.
    QCOMPARE(g.satir, qsizetype(0));
    QVERIFY(m_seams->events().isEmpty());
}

QTEST_MAIN(TestRaporForm)
#include "tst_raporform.moc"
