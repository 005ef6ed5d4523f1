/*
 * Wraps libsodium for Argon2id password hashes, random session keys and the digests they are
 * stored under. Each entry point first makes sure the library is initialised.
 */
#include "server/auth/parola.h"

#include <sodium.h>

#include <stdexcept>

namespace zelvora::server {

namespace {

// 19 MiB and two passes: the smallest Argon2id setting the usual guidance
// accepts, about 15 ms here. A login waits for one hash; the demo store makes
// a few dozen.
constexpr unsigned long long gecisSayisi = 2;
// 19 << 20 is 19,922,944 bytes.
constexpr size_t bellek = size_t(19) << 20;

void sodyumHazirla()
{
    // The static runs sodium_init once per process; a failure is remembered, so every later call
    // throws too.
    static const bool hazir = sodium_init() >= 0;
    if (!hazir)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString parolaOzeti(const QString &parola)
{
    sodyumHazirla();
    const QByteArray p = parola.toUtf8();
    char ozet[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(ozet, p.constData(), quint64(p.size()), gecisSayisi, bellek,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(ozet);
}

bool parolaDogru(const QString &ozet, const QString &parola)
{
    // A stored value that is not our hash, such as a password kept as typed, never matches.
    if (!parolaOzetiMi(ozet))
        return false;
    sodyumHazirla();
    const QByteArray o = ozet.toLatin1();
    const QByteArray p = parola.toUtf8();
    return crypto_pwhash_str_verify(o.constData(), p.constData(), quint64(p.size())) == 0;
}

bool parolaOzetiMi(const QString &metin)
{
    // It must be shorter than crypto_pwhash_STRBYTES so the string and its terminator fit what
    // verification reads.
    return metin.startsWith(QLatin1String("$argon2id$")) && metin.size() < crypto_pwhash_STRBYTES;
}

QString rastgeleAnahtar()
{
    sodyumHazirla();
    unsigned char bayt[32];
    randombytes_buf(bayt, sizeof bayt);
    // 32 bytes give 43 characters without padding.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bayt), sizeof bayt)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString anahtarOzeti(const QString &anahtar)
{
    sodyumHazirla();
    const QByteArray a = anahtar.toUtf8();
    unsigned char ozet[32];
    // Unkeyed BLAKE2b with a 32-byte output, written as 64 hex characters. The same key always
    // gives the same digest, which lets a lookup find its row.
    crypto_generichash(ozet, sizeof ozet, reinterpret_cast<const unsigned char *>(a.constData()),
                       quint64(a.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(ozet), sizeof ozet).toHex());
}

} // namespace zelvora::server
