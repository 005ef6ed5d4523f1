/*
 * Builds an OpenSSL server context from a PEM certificate and key, first generating a self-signed
 * P-256 pair when neither file exists. tlsBaglamiYap is the entry point: it calls
 * kendindenImzaliYap only when both paths are missing, then loads the chain and key into a context
 * that refuses anything older than TLS 1.2 and checks that the two belong together. Every failure
 * returns an empty pointer and fills hata with OpenSSL's error text or a message naming both
 * files.
 */
#include "server/net/tls.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace zelvora::server {

namespace {

// Pops the earliest error queued for this thread by OpenSSL and formats it into at most 255
// characters plus the terminator.
QString opensslHatasi()
{
    const unsigned long e = ERR_get_error();
    char metin[256] = {};
    ERR_error_string_n(e, metin, sizeof metin);
    return QString::fromLatin1(metin);
}

bool kendindenImzaliYap(const QString &sertifika, const QString &anahtar, QString *hata)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), &X509_free);
    if (!k || !x) {
        *hata = opensslHatasi();
        return false;
    }
    // Version value 2 means X.509 v3, which the subject-alternative-name extension added below
    // requires.
    X509_set_version(x.get(), 2);
    unsigned char seri[16];
    RAND_bytes(seri, sizeof seri);
    // Clearing the top bit keeps the 128-bit serial positive when encoded as a DER INTEGER.
    seri[0] &= 0x7f;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(seri, sizeof seri, nullptr), &BN_free);
    BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(x.get()));
    // Valid from one hour in the past, so a peer whose clock runs slightly behind still accepts
    // it, until 825 days from now.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 825L * 24 * 3600);
    X509_set_pubkey(x.get(), k.get());
    X509_NAME *ad = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(ad, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("Zelvora B2B demo"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer set to the subject itself, which makes the certificate self-signed.
    X509_set_issuer_name(x.get(), ad);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Both issuer and subject are this certificate, so the extension below is resolved against the
    // certificate itself.
    X509V3_set_ctx(&ctx, x.get(), x.get(), nullptr, nullptr, 0);
    // Covers IPv4 loopback, IPv6 loopback and localhost; if the extension cannot be built, the
    // certificate is still signed without it.
    if (X509_EXTENSION *san =
            X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost")) {
        X509_add_ext(x.get(), san, -1);
        X509_EXTENSION_free(san);
    }
    // Signing comes after every name, date and extension is set, since the signature covers only
    // what is already in the certificate.
    if (!X509_sign(x.get(), k.get(), EVP_sha256())) {
        *hata = opensslHatasi();
        return false;
    }

    // Sets the permissions before any byte is written, then renders the PEM into a memory BIO and
    // writes it to the file in one call; a failure at any step gives false.
    const auto yaz = [&](const QString &yol, auto yazici, QFileDevice::Permissions izin) {
        QFile f(yol);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.setPermissions(izin))
            return false;
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!yazici(bio.get()))
            return false;
        char *veri = nullptr;
        const long boy = BIO_get_mem_data(bio.get(), &veri);
        return f.write(veri, boy) == boy;
    };
    // The key is written first, with owner-only permissions; because of the &&, the certificate is
    // not written when the key fails. The certificate is readable by group and others.
    const bool tamam =
        yaz(
            anahtar,
            [&](BIO *b) {
                return PEM_write_bio_PrivateKey(b, k.get(), nullptr, nullptr, 0, nullptr, nullptr);
            },
            QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        yaz(
            sertifika, [&](BIO *b) { return PEM_write_bio_X509(b, x.get()); },
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                QFileDevice::ReadOther);
    if (!tamam)
        *hata = QStringLiteral("%1 / %2 could not be written").arg(sertifika, anahtar);
    else
        std::fprintf(stderr, "zelvora-server: kendinden imzalı sertifika yapıldı: %s\n",
                     qPrintable(sertifika));
    return tamam;
}

} // namespace

TlsBaglami tlsBaglamiYap(const QString &sertifika, const QString &anahtar, QString *hata)
{
    // Generates a pair only when both files are missing; if just one exists, loading below fails
    // and the message names both paths.
    if (!QFileInfo::exists(sertifika) && !QFileInfo::exists(anahtar) &&
        !kendindenImzaliYap(sertifika, anahtar, hata))
        return {};
    TlsBaglami ctx(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free);
    if (!ctx) {
        *hata = opensslHatasi();
        return {};
    }
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    const QByteArray c = QFile::encodeName(sertifika), a = QFile::encodeName(anahtar);
    // A chain file may carry intermediates after the leaf; check_private_key confirms the key
    // matches the loaded certificate.
    if (SSL_CTX_use_certificate_chain_file(ctx.get(), c.constData()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx.get(), a.constData(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx.get()) != 1) {
        *hata = QStringLiteral("%1 / %2: %3").arg(sertifika, anahtar, opensslHatasi());
        return {};
    }
    return ctx;
}

} // namespace zelvora::server
