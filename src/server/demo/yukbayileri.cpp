/*
 * Names the load-test dealers and writes them into the demo store. yukBayileri derives each
 * dealer's user, password and workstation from its number. fillYukBayileri hashes all passwords in
 * parallel first, then inserts one CARI account and one KULLANICI login per dealer, using the next
 * free CARINO.
 */
#include "server/demo/yukbayileri.h"

#include "server/auth/parola.h"
#include "server/demo/demointernal.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace zelvora::server {

// n is clamped to 0..enCokYukBayisi; dealer 42 is YUK0042, with password YUK0042! and workstation
// ZLVYUK0042.
QList<YukBayisi> yukBayileri(int n)
{
    QList<YukBayisi> out;
    n = std::clamp(n, 0, enCokYukBayisi);
    out.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const QString no = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        out.append(YukBayisi{QStringLiteral("YUK") + no, QStringLiteral("YUK") + no + QLatin1Char('!'),
                             QStringLiteral("ZLVYUK") + no});
    }
    return out;
}

namespace demo {

namespace {

// One Argon2id hash costs about 12 ms on purpose; a thousand of them one
// after the other would hold the first start for 12 s, so every core takes
// its share.
QStringList ozetler(const QList<YukBayisi> &bayiler)
{
    QStringList out(bayiler.size());
    // hardware_concurrency may report 0, hence the lower bound of 1. Thread t hashes entries t, t
    // + is, t + 2·is, so with 4 threads the second takes 1, 5, 9; each slot of the presized list
    // is written by one thread only.
    const int is = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<std::exception_ptr> hatalar(static_cast<size_t>(is));
    std::vector<std::thread> iscler;
    for (int t = 0; t < is; ++t) {
        iscler.emplace_back([&, t] {
            try {
                for (qsizetype i = t; i < bayiler.size(); i += is)
                    out[i] = parolaOzeti(bayiler.at(i).password);
            } catch (...) {
                // Errors are kept per thread and rethrown only after all threads have joined, the
                // lowest thread's first.
                hatalar[size_t(t)] = std::current_exception();
            }
        });
    }
    for (std::thread &t : iscler)
        t.join();
    // The fill's transaction is rolled back as for any other failure.
    for (const std::exception_ptr &h : hatalar) {
        if (h)
            std::rethrow_exception(h);
    }
    return out;
}

} // namespace

void fillYukBayileri(Context &ctx, int n)
{
    const QList<YukBayisi> bayiler = yukBayileri(n);
    if (bayiler.isEmpty())
        return;
    const QStringList sifreler = ozetler(bayiler);
    Db &db = ctx.db;
    // New accounts continue after the largest CARINO already present, or from 1 in an empty CARI.
    qint64 carino = db.scalarInt(QStringLiteral("SELECT COALESCE(MAX(CARINO), 0) FROM CARI"));
    Statement cari = db.prepare(
        QStringLiteral("INSERT INTO CARI (CARINO, CARIKOD, CARIADI, IL, ULKE, EMAIL, ANAGRUP, OZELKOD, KOD4, "
                       "VADE, SATICINO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement kullanici =
        db.prepare(QStringLiteral("INSERT INTO KULLANICI (ADI, SIFRE, AKTIF, MUSTERITIPI, MAIL, CARINO, "
                                  "SATICINO, BILGISAYARID) VALUES (?, ?, 1, 0, ?, ?, ?, ?)"));
    for (qsizetype i = 0; i < bayiler.size(); ++i) {
        const YukBayisi &b = bayiler.at(i);
        // Drops the YUK prefix, leaving the four digits.
        const QString no = b.user.mid(3);
        const QString mail = QStringLiteral("siparis@yuk%1.com.tr").arg(no);
        // Spread over the representatives, as real dealers are.
        const qint64 satici = ctx.reps.empty() ? 1 : ctx.reps[size_t(i) % ctx.reps.size()].saticiNo;
        // With three representatives, the dealers at places 0 to 3 go to the first, second, third
        // and first again; sifreler.at(i) lines up with the same dealer.
        ++carino;
        cari.reset();
        const QString kod = QStringLiteral("120.98.") + no;
        const QString adi = u8("YÜK DENEME OTO YEDEK PARÇA ") + no + u8(" LTD. ŞTİ.");
        cari.bindAll({carino, kod, adi, QStringLiteral("İSTANBUL"), u8("TÜRKİYE"), mail,
                      QStringLiteral("BAYİLER"), QStringLiteral("BAYİ"), QStringLiteral("B2B"), qint64(60),
                      satici});
        cari.step();
        kullanici.reset();
        kullanici.bindAll({b.user, sifreler.at(i), mail, carino, satici, b.workstation});
        kullanici.step();
    }
}

} // namespace demo

} // namespace zelvora::server
