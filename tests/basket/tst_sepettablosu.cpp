// The basket table as the main window keeps it: loaded whole from the real
// server for the acting customer, money columns formatted for display, and
// left alone when the server cannot be reached.
#include "basket/sepettablosu.h"
#include "scriptedseams.h"
#include "service/connection.h"
#include "table/table.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace zelvora;

namespace {

// Passed as the customer number in every load that must return rows; emptyBasketIsOpenWithColumns
// uses 999999 instead, as an account with no basket lines.
constexpr qint32 demoCarino = 1; // the DEMO dealer's account

// The main window's connection: only its parameters, never opened here.
std::unique_ptr<Connection> baglantiTanimi(quint16 port)
{
    // Only HostName and Port are set, so the same helper gives either the test server's connection
    // or, with KapaliPort(), one that reaches nothing; the loads below are expected to leave this
    // object unconnected and use it only for its parameters.
    auto bagc = std::make_unique<Connection>();
    bagc->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    bagc->setParam(QStringLiteral("Port"), QString::number(port));
    return bagc;
}

TSonucBilgisi girisKaydi(qint32 carino)
{
    // Only CARINO is filled in, so the load has nothing but the customer number to choose the
    // basket by.
    TSonucBilgisi sbilgi;
    sbilgi.setCARINO(carino);
    return sbilgi;
}

} // namespace

// Each slot builds its own Table and connection, so no table state carries from one slot to the
// next; only the server started in initTestCase and the per-test seams are shared.
class TestSepetTablosu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void neverLoadedIsClosed();
    void loadsTheDealersBasket();
    void contractColumns_data();
    void contractColumns();
    void floatsGetTheDisplayFormat();
    void secondLoadReplacesRows();
    void emptyBasketIsOpenWithColumns();
    void unreachableServerKeepsTable_data();
    void unreachableServerKeepsTable();

private:
    // One server for all slots, started once in initTestCase; slots that load first log a
    // connection's parameters in through oturumAc.
    TestServer m_server{400};
    // Created in init and dropped in cleanup, so the dialogs, messages and sleeps recorded in one
    // slot never reach the next slot's checks.
    std::unique_ptr<ScriptedSeams> m_seams;
};

void TestSepetTablosu::initTestCase()
{
    QString error;
    // A failed start stops the whole run with the server's own error text, since most slots load
    // from it.
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestSepetTablosu::init()
{
    m_seams = std::make_unique<ScriptedSeams>();
}

void TestSepetTablosu::cleanup()
{
    m_seams.reset();
}

void TestSepetTablosu::neverLoadedIsClosed()
{
    Table sepet;
    // A default-constructed Table counts as closed; unreachableServerKeepsTable relies on this
    // when it checks that a failed first load leaves the table closed.
    QVERIFY(!sepet.active());
}

void TestSepetTablosu::loadsTheDealersBasket()
{
    const auto bagc = baglantiTanimi(m_server.port());
    QVERIFY(m_server.oturumAc(*bagc));
    Table sepet;
    QVERIFY(SepetYukle(*bagc, girisKaydi(demoCarino), sepet));
    QVERIFY(sepet.active());
    QVERIFY(sepet.recordCount() > 0);
    QVERIFY(m_seams->dialogs().isEmpty());
    QVERIFY(m_seams->messages().isEmpty());
    // The caller's connection is only the pattern; it is never opened by the load.
    QVERIFY(!bagc->connected());
    // Every row is walked, not just the first, so any basket line with a non-positive order
    // number, item number or quantity fails the test.
    sepet.first();
    while (!sepet.eof()) {
        QVERIFY(sepet.fieldByName(QStringLiteral("SIRANO")).asInteger() > 0);
        QVERIFY(sepet.fieldByName(QStringLiteral("STOKNO")).asInteger() > 0);
        QVERIFY(sepet.fieldByName(QStringLiteral("MIKTAR")).asFloat() > 0);
        sepet.next();
    }
}

void TestSepetTablosu::contractColumns_data()
{
    QTest::addColumn<QString>("name");
    // One data row per column the main window reads, so a missing column is reported under its own
    // name instead of stopping a single loop at the first gap.
    for (const char *name :
         {"SEC",           "SIRANO",        "STOKNO",        "BARKOD",        "STOKADI",       "MARKA",
          "FINISHKOD",     "MODEL",         "MIKTAR",        "BIRIMFIYAT",    "NETBIRIMFIYAT", "KDV",
          "INDIRIMORANI1", "INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMORANI4", "TUTAR",         "INDIRIMTUTAR",
          "VERGITUTARI",   "NETTUTAR",      "INDIRIMYAZI",   "DURUM",         "KALAN",         "CARINO"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSepetTablosu::contractColumns()
{
    QFETCH(QString, name);
    const auto bagc = baglantiTanimi(m_server.port());
    QVERIFY(m_server.oturumAc(*bagc));
    Table sepet;
    QVERIFY(SepetYukle(*bagc, girisKaydi(demoCarino), sepet));
    // indexOf gives a negative index for an absent column; the name is printed with the failure so
    // the missing column is plain.
    const int i = sepet.indexOf(name);
    QVERIFY2(i >= 0, qPrintable(name));
    QCOMPARE(sepet.column(i).name(), name);
}

void TestSepetTablosu::floatsGetTheDisplayFormat()
{
    const auto bagc = baglantiTanimi(m_server.port());
    QVERIFY(m_server.oturumAc(*bagc));
    Table sepet;
    QVERIFY(SepetYukle(*bagc, girisKaydi(demoCarino), sepet));
    // Counts Float columns while checking each has the grouped two-decimal format; requiring at
    // least five catches a load whose money columns came back as another kind and so got no
    // format.
    int floats = 0;
    for (int i = 0; i < sepet.fieldCount(); ++i) {
        if (sepet.column(i).kind() == FieldKind::Float) {
            ++floats;
            QCOMPARE(sepet.column(i).displayFormat(), QStringLiteral("#,###,##0.00"));
        }
    }
    QVERIFY(floats >= 5);
    // TUTAR itself must be Float, so the display check below goes through the formatted path.
    const int tutar = sepet.indexOf(QStringLiteral("TUTAR"));
    QCOMPARE(sepet.column(tutar).kind(), FieldKind::Float);
    // What the grid shows: two decimals whatever the amount.
    QVERIFY(sepet.displayText(0, tutar).contains(QRegularExpression(QStringLiteral("[.,]\\d\\d$"))));
}

void TestSepetTablosu::secondLoadReplacesRows()
{
    const auto bagc = baglantiTanimi(m_server.port());
    QVERIFY(m_server.oturumAc(*bagc));
    Table sepet;
    QVERIFY(SepetYukle(*bagc, girisKaydi(demoCarino), sepet));
    // With the basket unchanged on the server, a load that appended would double this count;
    // equality shows the second load replaces the rows.
    const qsizetype rows = sepet.recordCount();
    QVERIFY(SepetYukle(*bagc, girisKaydi(demoCarino), sepet));
    QCOMPARE(sepet.recordCount(), rows);
}

void TestSepetTablosu::emptyBasketIsOpenWithColumns()
{
    // No account of that number: no lines, but the server's columns.
    const auto bagc = baglantiTanimi(m_server.port());
    QVERIFY(m_server.oturumAc(*bagc));
    Table sepet;
    // The load still succeeds for a customer with no lines and opens the table.
    QVERIFY(SepetYukle(*bagc, girisKaydi(999999), sepet));
    QVERIFY(sepet.active());
    QCOMPARE(sepet.recordCount(), 0);
    QVERIFY(sepet.indexOf(QStringLiteral("SIRANO")) >= 0);
    // SEC and SIRANO are present with zero rows, so code reading columns right after a load can do
    // so without checking the row count first.
    QVERIFY(sepet.indexOf(QStringLiteral("SEC")) >= 0);
}

void TestSepetTablosu::unreachableServerKeepsTable_data()
{
    // The failure is run once on a closed table and once on a filled one, so both halves of
    // leaving the table alone are checked.
    QTest::addColumn<bool>("loadedBefore");
    QTest::newRow("never loaded stays closed") << false;
    QTest::newRow("loaded keeps its rows") << true;
}

void TestSepetTablosu::unreachableServerKeepsTable()
{
    QFETCH(bool, loadedBefore);
    Table sepet;
    qsizetype rows = 0;
    if (loadedBefore) {
        const auto iyi = baglantiTanimi(m_server.port());
        QVERIFY(m_server.oturumAc(*iyi));
        QVERIFY(SepetYukle(*iyi, girisKaydi(demoCarino), sepet));
        rows = sepet.recordCount();
        QVERIFY(rows > 0);
    }
    // KapaliPort() supplies the port this suite treats as unreachable; SepetYukle must then return
    // false.
    const auto kotu = baglantiTanimi(KapaliPort());
    QVERIFY(!SepetYukle(*kotu, girisKaydi(demoCarino), sepet));
    // A failed load must neither open a closed table nor close an open one, and an open table
    // keeps its row count.
    QCOMPARE(sepet.active(), loadedBefore);
    if (loadedBefore)
        QCOMPARE(sepet.recordCount(), rows);
    const QList<MesajIstegi> dialogs = m_seams->dialogs();
    // Exactly one dialog after all the attempts, not one per attempt, with this exact text.
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    // The load is expected to sleep eleven times before giving up; changing its retry count breaks
    // this check.
    QCOMPARE(m_seams->sleeps().size(), 11);
}

QTEST_MAIN(TestSepetTablosu)
#include "tst_sepettablosu.moc"
