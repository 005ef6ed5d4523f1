#pragma once

#include <QByteArray>
#include <QString>

namespace zelvora::server {

// Passwords are kept only as Argon2id hashes (libsodium's string form, salt
// and cost inside), so a copy of the store gives nobody a login.
QString parolaOzeti(const QString &parola);
// Whether `parola` is the one `ozet` was made from; false for anything that is
// not a hash of ours.
bool parolaDogru(const QString &ozet, const QString &parola);
// Whether `metin` is already a hash of ours, not a password kept as typed.
bool parolaOzetiMi(const QString &metin);

// A fresh random key in URL-safe base64 (32 bytes), and the hex digest under
// which the store keeps it: a key read from the store opens nothing.
QString rastgeleAnahtar();
QString anahtarOzeti(const QString &anahtar);

} // namespace zelvora::server
