// Crash safety of orders: a dealer fills his basket and sends it again and
// again while the server is killed with SIGKILL at random moments and started
// again on the same data. An order whose answer was lost is sent again with
// the same key until an answer comes. Afterwards every acknowledged order must
// be in the store exactly once with all its lines, none of its lines may be
// left in the basket, no order may be there twice, and the store must pass
// its integrity check. Loopback only; stops by itself.
//   bench_kesinti [ORDERS] [SECONDS]     (defaults 1000 and 900)
#include "testserver.h"

#include "service/connection.h"
#include "table/table.h"
#include "wire/errors.h"
#include "wire/objects.h"
#include "wire/value.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

using namespace zelvora;

namespace {

// Pid of the running server, shared with the killer thread. Main stores it after each start or
// restart; the killer swaps it to 0 before killing, so each started server is killed at most once.
std::atomic<qint64> sunucuPid{0};
// Set by main when the order loop ends; the killer checks it before each sleep.
std::atomic<bool> bitti{false};
// Counts only kills that kill() reported as done.
std::atomic<int> oldurulen{0};

// Kills the server at random moments, 5 to 150 ms after it is up.
void olduren()
{
    // A fixed seed makes the sleeps repeat from run to run. bounded(145) gives 0 to 144, so each
    // pause lasts 5 to 149 ms.
    QRandomGenerator rng(20261213);
    while (!bitti) {
        QThread::msleep(5 + rng.bounded(145));
        // A 0 here means main has not yet published the restarted server, so this round kills
        // nothing.
        const qint64 pid = sunucuPid.exchange(0);
        if (pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0)
            ++oldurulen;
    }
}

struct Oturum
{
    // Kept across kills and reset only when its login is gone, so that reopening keeps the same
    // session.
    std::unique_ptr<Connection> c;
    QByteArray kayit;
    qint32 carino = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least one order; a bad or zero argument becomes 1.
    const int hedef = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    // The time limit is at least 10 seconds.
    const int sureSn = argc > 2 ? std::max(10, atoi(argv[2])) : 900;

    TestServer sunucu;
    QString hata;
    if (!sunucu.start(&hata)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(hata));
        return 1;
    }
    const qint32 carino =
        qint32(sunucu.tamsayi(QStringLiteral("SELECT CARINO FROM KULLANICI WHERE ADI = 'DEMO'")));
    // Up to 50 stock numbers. The tool prints one per line, and each line is turned into an int.
    const QList<qint32> stoklar = [&] {
        QList<qint32> s;
        for (const QString &satir :
             sunucu.sql(QStringLiteral("SELECT STOKNO FROM STOK ORDER BY STOKNO LIMIT 50"))
                 .split(QLatin1Char('\n')))
            s << satir.toInt();
        return s;
    }();
    // The lowest delivery, cargo and firm ids, so every order uses rows that exist.
    const qint32 teslim = qint32(sunucu.tamsayi(QStringLiteral("SELECT MIN(TESLIMID) FROM TESLIMCINSI")));
    const qint32 kargo = qint32(sunucu.tamsayi(QStringLiteral("SELECT MIN(KARGOID) FROM KARGOFIRMA")));
    const qint32 firma = qint32(
        sunucu.tamsayi(QStringLiteral("SELECT MIN(SIRANO) FROM KARGOFIRMA WHERE KARGOID = %1").arg(kargo)));

    Oturum o;
    // Loops until a connection is open. It restarts a dead server and publishes its pid to the
    // killer. A connection that got no DSAuthPassword counts as a failure.
    const auto baglan = [&] {
        // A session survives the server's restarts: it lives in the store.
        for (;;) {
            if (!sunucu.running()) {
                sunucu.restart(&hata);
                sunucuPid = sunucu.pid();
            }
            try {
                if (!o.c) {
                    o.c = sunucu.openConnection(QStringLiteral("DEMO"));
                    if (o.c->param(QStringLiteral("DSAuthPassword")).isEmpty())
                        throw ConnectionError(QStringLiteral("no session"));
                } else if (!o.c->connected()) {
                    o.c->open();
                }
                return;
            } catch (const std::exception &) {
                // A connection with a session is kept for the next open(). One without a session
                // is dropped so the next pass logs in again.
                if (o.c && o.c->param(QStringLiteral("DSAuthPassword")).isEmpty())
                    o.c.reset();
                QThread::msleep(20);
                // Every failure restarts the server, even if it is still running.
                sunucu.restart(&hata);
                sunucuPid = sunucu.pid();
            }
        }
    };
    // Runs one call until an answer comes, reconnecting after every lost one.
    const auto cagir = [&](const QString &komut, const wire::Values &p) -> wire::Values {
        for (;;) {
            baglan();
            try {
                return o.c->execute(QStringLiteral("TServerMethods1.") + komut, p);
            } catch (const wire::RemoteError &e) {
                // Any other remote error is printed and the same call is sent again. This loop has
                // no limit on tries.
                if (e.className() == QLatin1String(wire::errorclass::Auth))
                    o.c.reset(); // the login went with a store that was never committed
                else
                    std::fprintf(stderr, "%s: %s\n", qPrintable(komut), qPrintable(e.message()));
            } catch (const std::exception &) {
                // Closing makes the next baglan() reopen this connection instead of creating a new
                // one.
                if (o.c)
                    o.c->close();
            }
        }
    };

    TSonucBilgisi bilgi;
    bilgi.setCARINO(carino);
    bilgi.setADI(QStringLiteral("DEMO"));
    // The login record, passed as the first argument of every basket and order call.
    const wire::Value kayit = wire::Value::object(toJson(&bilgi));

    // Must be set before the killer starts, or its first rounds find 0 and kill nothing.
    sunucuPid = sunucu.pid();
    std::thread katil(olduren);
    QElapsedTimer sure;
    sure.start();
    QRandomGenerator rng(7);
    QStringList onaylanan;
    QList<int> satirSayilari;
    int reddedilen = 0, tekrarlanan = 0;
    // Ends at the target count of acknowledged orders or at the time limit, whichever comes first.
    while (onaylanan.size() < hedef && sure.elapsed() < qint64(sureSn) * 1000) {
        // Empties the basket first, so lines left by a refused order do not join the next one.
        cagir(QStringLiteral("SepetHepsiniSil"), {kayit});
        // One to three lines per order.
        const int eklenecek = 1 + int(rng.bounded(3));
        for (int i = 0; i < eklenecek; ++i) {
            const qint32 stokno = stoklar.at(int(rng.bounded(stoklar.size())));
            cagir(QStringLiteral("SepetEkle2"),
                  {kayit, wire::Value::int32(carino), wire::Value::int32(stokno),
                   wire::Value::text(QString()), wire::Value::text(QString()),
                   wire::Value::real(1 + rng.bounded(5)), wire::Value::real(20), wire::Value::real(100),
                   wire::Value::real(0), wire::Value::int32(0), wire::Value::int32(0), wire::Value::real(0),
                   wire::Value::real(0), wire::Value::real(0)});
        }
        // What the order must hold: the marked lines now in the basket (a lost
        // answer may have added a line twice).
        const wire::Values sepet = cagir(QStringLiteral("SepetVer2"), {wire::Value::int32(carino)});
        // The basket table is the last value of the answer. Its row count is what the saved order
        // must hold.
        const int satirlar = int(sepet.last().asTable()->recordCount());
        // Numbered by all attempts so far (acknowledged plus refused), so each label is unique. It
        // is saved as VERENINNOTU and looked up later.
        const QString etiket = QStringLiteral("kesinti-%1").arg(onaylanan.size() + reddedilen);
        // Made once per order. Every resend in the loop below carries the same key.
        const QString anahtar = QUuid::createUuid().toString(QUuid::WithoutBraces);
        int deneme = 0;
        wire::Values cevap;
        // Works like cagir, but counts tries and retries remote errors other than Auth without
        // printing them.
        for (;;) {
            ++deneme;
            baglan();
            try {
                cevap =
                    o.c->execute(QStringLiteral("TServerMethods1.SiparisKaydet3"),
                                 {kayit, wire::Value::int32(carino), wire::Value::int32(teslim),
                                  wire::Value::int32(kargo), wire::Value::text(etiket), wire::Value::int32(0),
                                  wire::Value::int32(firma), wire::Value::text(anahtar)});
                break;
            } catch (const wire::RemoteError &e) {
                if (e.className() == QLatin1String(wire::errorclass::Auth))
                    o.c.reset();
            } catch (const std::exception &) {
                if (o.c)
                    o.c->close();
            }
        }
        // Counts orders that took more than one send, not the number of extra sends.
        if (deneme > 1)
            ++tekrarlanan;
        // The last value says whether the server took the order. Only taken orders are checked
        // afterwards.
        if (cevap.last().asBool()) {
            onaylanan << etiket;
            satirSayilari << satirlar;
        } else {
            ++reddedilen;
        }
        // The asBool check stops a repeat print when a refusal leaves the count on the same
        // multiple of 100, including 0.
        if (onaylanan.size() % 100 == 0 && cevap.last().asBool())
            std::printf("%lld acknowledged, %d kills so far\n", qint64(onaylanan.size()), int(oldurulen));
    }
    // The killer is stopped and joined before any checking. The last kill may have left the server
    // down, hence the restart.
    bitti = true;
    katil.join();
    if (!sunucu.running())
        sunucu.restart(&hata);

    // kayip counts labels not found exactly once. eksikSatir counts orders whose saved lines
    // differ from the basket's row count at send time.
    int kayip = 0, eksikSatir = 0;
    for (int i = 0; i < onaylanan.size(); ++i) {
        const qint64 adet = sunucu.tamsayi(
            QStringLiteral("SELECT COUNT(*) FROM SIPARIS WHERE VERENINNOTU = '%1'").arg(onaylanan.at(i)));
        if (adet != 1)
            ++kayip;
        const qint64 satir =
            sunucu.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SIPARISSATIR L JOIN SIPARIS S ON "
                                          "S.IDNO = L.IDNO WHERE S.VERENINNOTU = '%1'")
                               .arg(onaylanan.at(i)));
        if (satir != satirSayilari.at(i))
            ++eksikSatir;
    }
    // Counts labels saved more than once among all kesinti- orders, refused ones included.
    const qint64 cift = sunucu.tamsayi(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT VERENINNOTU FROM SIPARIS WHERE VERENINNOTU LIKE 'kesinti-%' "
        "GROUP BY VERENINNOTU HAVING COUNT(*) > 1)"));
    // Basket rows whose SIRANO also appears as an order line, meaning a line was ordered but never
    // left the basket.
    const qint64 sepetteKalan =
        sunucu.tamsayi(QStringLiteral("SELECT COUNT(*) FROM SEPET B WHERE B.SIRANO IN (SELECT L.SIRANO FROM "
                                      "SIPARISSATIR L JOIN SIPARIS S ON "
                                      "S.IDNO = L.IDNO WHERE S.VERENINNOTU LIKE 'kesinti-%')"));
    // SQLite's integrity check prints "ok" when it finds no problems.
    const QString butunluk = sunucu.sql(QStringLiteral("PRAGMA integrity_check"));

    std::printf("\n%lld orders acknowledged in %.1f s, %d refused, %d sent again after a lost answer\n",
                qint64(onaylanan.size()), sure.elapsed() / 1000.0, reddedilen, tekrarlanan);
    std::printf("server killed %d times\n", int(oldurulen));
    std::printf("lost or not exactly once: %d\nwith lines missing or extra: %d\nsaved twice: %lld\n"
                "order lines still in the basket: %lld\nintegrity_check: %s\n",
                kayip, eksikSatir, cift, sepetteKalan, qPrintable(butunluk));
    // The run passes only if all five checks hold. The exit code is 0 on a pass and 1 on a
    // failure.
    const bool iyi =
        kayip == 0 && eksikSatir == 0 && cift == 0 && sepetteKalan == 0 && butunluk == QLatin1String("ok");
    std::printf("%s\n", iyi ? "OK" : "FAILED");
    return iyi ? 0 : 1;
}
