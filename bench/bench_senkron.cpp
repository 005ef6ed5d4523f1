// What waiting for the disk at every commit costs: the same small write
// transactions (one order header and five lines, as a basket send writes
// them) under synchronous=NORMAL and synchronous=FULL, side by side, on the
// store the server opens (WAL). Prints figures; fails nothing.
#include "server/storage/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zelvora::server;

namespace {

// Timing figures for one synchronous setting, all in milliseconds.
struct Olcum
{
    double ortalamaMs = 0, p50Ms = 0, p99Ms = 0;
};

// Opens a separate store at yol and runs adet transactions on it, each one S row and five L rows,
// so each commit writes six rows. The mean comes from one clock over the whole loop. The median
// and p99 come from the sorted per-transaction times.
Olcum calistir(const QString &yol, const char *ayar, int adet)
{
    std::unique_ptr<Db> db = Db::open(yol);
    db->exec(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(ayar)));
    db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS S (IDNO INTEGER PRIMARY KEY, NOTU TEXT)"));
    db->exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS L (NO INTEGER PRIMARY KEY, IDNO INTEGER, MIKTAR REAL)"));
    std::vector<double> sureler;
    sureler.reserve(size_t(adet));
    QElapsedTimer toplam;
    toplam.start();
    for (int i = 0; i < adet; ++i) {
        QElapsedTimer t;
        t.start();
        Transaction tx(*db);
        db->execute(QStringLiteral("INSERT INTO S (NOTU) VALUES (?)"), {QStringLiteral("sipariş notu")});
        // The header's new key is read inside the same transaction and stored in each of the five
        // lines.
        const qint64 idno = db->lastInsertId();
        for (int l = 0; l < 5; ++l)
            db->execute(QStringLiteral("INSERT INTO L (IDNO, MIKTAR) VALUES (?, ?)"), {idno, double(l + 1)});
        tx.commit();
        // This time is taken after commit, so it includes the wait for the disk.
        sureler.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(sureler.begin(), sureler.end());
    Olcum o;
    // The mean is the whole loop's time divided by adet, so it also counts the loop's own
    // overhead.
    o.ortalamaMs = toplam.nsecsElapsed() / 1e6 / adet;
    o.p50Ms = sureler[sureler.size() / 2];
    // For adet=2000 this is index min(1999, 1980)=1980. For adet=10 it is min(9, 9)=9, the slowest
    // transaction.
    o.p99Ms = sureler[std::min(sureler.size() - 1, sureler.size() * 99 / 100)];
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A number below 10, or text that atoi reads as 0, becomes 10 transactions.
    const int adet = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;
    QTemporaryDir klasor;
    std::printf("%d order-sized write transactions, WAL, in %s\n", adet, qPrintable(klasor.path()));
    std::printf("%-8s %10s %10s %10s\n", "setting", "mean ms", "p50 ms", "p99 ms");
    // Each setting gets its own file in the temporary folder. NORMAL always runs first.
    const Olcum normal = calistir(klasor.path() + QStringLiteral("/normal.db"), "NORMAL", adet);
    const Olcum full = calistir(klasor.path() + QStringLiteral("/full.db"), "FULL", adet);
    std::printf("%-8s %10.3f %10.3f %10.3f\n", "NORMAL", normal.ortalamaMs, normal.p50Ms, normal.p99Ms);
    std::printf("%-8s %10.3f %10.3f %10.3f\n", "FULL", full.ortalamaMs, full.p50Ms, full.p99Ms);
    std::printf("FULL / NORMAL: %.2fx mean, %.2fx p50\n", full.ortalamaMs / normal.ortalamaMs,
                full.p50Ms / normal.p50Ms);
    return 0;
}
