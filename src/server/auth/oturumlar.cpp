/*
 * Keeps login sessions and failed-login counters in the store. baslat creates a session row
 * holding only the key's digest, sahibi checks a key on each request and refreshes its last use
 * only now and then, and bitir removes it. Failures are counted under the keys from
 * denemeAnahtarlari: beklemeSuresi turns the counts into a wait, hataliGiris raises them and
 * basariliGiris clears them.
 */
#include "server/auth/oturumlar.h"

#include "server/auth/parola.h"
#include "server/storage/db.h"

#include <algorithm>

namespace zelvora::server::oturum {

namespace {

// A session's last use is written at most this often: a write per request
// would make every read a writer.
constexpr qint64 kullanimAraligi = 300;

// Seconds a key must wait after its last failure: 0 below serbestHata failures, then doubling. For
// example, 5 failures give 1, 7 give 4 and 13 give 256, while 14 would give 512 and is cut to
// enUzunBekleme. The shift is capped at 16, so a very large count cannot overflow it.
qint64 bekleme(qint64 hata)
{
    if (hata < serbestHata)
        return 0;
    const qint64 kat = std::min<qint64>(hata - serbestHata, 16);
    return std::min(enUzunBekleme, qint64(1) << kat);
}

} // namespace

QString baslat(Db &db, qint64 kullanici, qint64 simdi)
{
    const QString anahtar = rastgeleAnahtar();
    // The cleanup and the new row commit together or not at all.
    Transaction tx(db);
    // Old sessions of everybody go on the way, so the table never grows
    // beyond the sessions of the last day.
    db.execute(QStringLiteral("DELETE FROM OTURUM WHERE SONKULLANIM < ? OR BASLANGIC < ?"),
               {simdi - bosSuresi, simdi - enUzunSure});
    db.execute(
        QStringLiteral("INSERT INTO OTURUM (ANAHTAR, KULLANICI, BASLANGIC, SONKULLANIM) VALUES (?, ?, ?, ?)"),
        {anahtarOzeti(anahtar), kullanici, simdi, simdi});
    tx.commit();
    return anahtar;
}

qint64 sahibi(Db &db, const QString &anahtar, qint64 simdi)
{
    // Longer keys are turned away before hashing; ours are 43 characters, which is 32 bytes in
    // unpadded base64.
    if (anahtar.isEmpty() || anahtar.size() > 128)
        return 0;
    const QString ozet = anahtarOzeti(anahtar);
    qint64 kullanici = 0, son = 0;
    {
        // The statement lives in its own block so it is finished before the update below runs.
        Statement st = db.prepare(QStringLiteral(
            "SELECT O.KULLANICI, O.SONKULLANIM FROM OTURUM O JOIN KULLANICI K ON K.SIRANO = O.KULLANICI "
            "WHERE O.ANAHTAR = ? AND K.AKTIF = 1 AND O.SONKULLANIM >= ? AND O.BASLANGIC >= ?"));
        st.bindAll({ozet, simdi - bosSuresi, simdi - enUzunSure});
        // An unknown key, an expired session and an inactive login all end here with 0.
        if (!st.step())
            return 0;
        kullanici = st.int64(0);
        son = st.int64(1);
    }
    // For example, with last use at 1000, a request at 1200 writes nothing and one at 1300 writes
    // 1300.
    if (simdi - son >= kullanimAraligi) {
        try {
            db.execute(QStringLiteral("UPDATE OTURUM SET SONKULLANIM = ? WHERE ANAHTAR = ?"), {simdi, ozet});
        } catch (const DbError &) {
            // Another writer holds the store: the session is valid all the same,
            // and the next request writes its use.
        }
    }
    return kullanici;
}

void bitir(Db &db, const QString &anahtar)
{
    if (anahtar.isEmpty() || anahtar.size() > 128)
        return;
    db.execute(QStringLiteral("DELETE FROM OTURUM WHERE ANAHTAR = ?"), {anahtarOzeti(anahtar)});
}

QStringList denemeAnahtarlari(const QString &kullaniciAdi, const QString &istasyon)
{
    // The prefixes keep a user name and a workstation id with the same text in separate rows.
    QStringList anahtarlar{QStringLiteral("K:") + kullaniciAdi.trimmed().left(64)};
    if (!istasyon.trimmed().isEmpty())
        anahtarlar << QStringLiteral("I:") + istasyon.trimmed().left(128);
    return anahtarlar;
}

qint64 beklemeSuresi(Db &db, const QStringList &anahtarlar, qint64 simdi)
{
    qint64 kalan = 0;
    Statement st = db.prepare(QStringLiteral("SELECT HATA, SON FROM GIRISDENEME WHERE ANAHTAR = ?"));
    for (const QString &a : anahtarlar) {
        st.reset();
        st.bindAll({a});
        // The longest wait over all keys counts. HATA 7 and SON 1000 at time 1002 leave 1000 + 4 -
        // 1002 = 2 seconds.
        if (st.step())
            kalan = std::max(kalan, st.int64(1) + bekleme(st.int64(0)) - simdi);
    }
    return std::max<qint64>(kalan, 0);
}

void hataliGiris(Db &db, const QStringList &anahtarlar, qint64 simdi)
{
    Transaction tx(db);
    for (const QString &a : anahtarlar) {
        // A first failure creates a row with 1; later failures add 1 and move SON to now.
        db.execute(QStringLiteral("INSERT INTO GIRISDENEME (ANAHTAR, HATA, SON) VALUES (?, 1, ?) "
                                  "ON CONFLICT (ANAHTAR) DO UPDATE SET HATA = HATA + 1, SON = excluded.SON"),
                   {a, simdi});
    }
    tx.commit();
}

void basariliGiris(Db &db, const QStringList &anahtarlar)
{
    Transaction tx(db);
    for (const QString &a : anahtarlar)
        db.execute(QStringLiteral("DELETE FROM GIRISDENEME WHERE ANAHTAR = ?"), {a});
    tx.commit();
}

} // namespace zelvora::server::oturum
