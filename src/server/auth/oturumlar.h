#pragma once

#include <QString>
#include <QStringList>

namespace zelvora::server {

class Db;

// Sessions live in the store, not in the process: any server on the same
// store recognises a key, and a restart logs nobody out. Only the key's
// digest is kept.
namespace oturum {

// A session is dropped after this long without a request, and in any case
// after a day, so a key copied off a shared machine does not last.
inline constexpr qint64 bosSuresi = 12 * 3600;
inline constexpr qint64 enUzunSure = 24 * 3600;

// Starts a session for KULLANICI row `kullanici`; the key goes to the client
// once and is never stored.
QString baslat(Db &db, qint64 kullanici, qint64 simdi);
// The KULLANICI row behind `anahtar` while the session is alive and its login
// still active; 0 otherwise.
qint64 sahibi(Db &db, const QString &anahtar, qint64 simdi);
void bitir(Db &db, const QString &anahtar);

// Wrong passwords slow the next try down: after five failures for a user name
// or a workstation, each further attempt must wait twice as long as the one
// before (up to five minutes) or it is turned away unchecked. Waiting costs
// the server nothing: no worker sleeps.
inline constexpr int serbestHata = 5;
inline constexpr qint64 enUzunBekleme = 300;
QStringList denemeAnahtarlari(const QString &kullaniciAdi, const QString &istasyon);
// Seconds still to wait before the next attempt is looked at; 0 when none.
qint64 beklemeSuresi(Db &db, const QStringList &anahtarlar, qint64 simdi);
void hataliGiris(Db &db, const QStringList &anahtarlar, qint64 simdi);
void basariliGiris(Db &db, const QStringList &anahtarlar);

} // namespace oturum

} // namespace zelvora::server
