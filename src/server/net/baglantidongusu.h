#pragma once

#include "server/net/tls.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zelvora::server {

// How one protocol reads its requests off a connection. The loop owns the
// bytes; a reader only says when a whole request is there.
class IstekOkuyucu
{
public:
    virtual ~IstekOkuyucu() = default;

    enum class Durum
    {
        Eksik, // more bytes are needed
        Hazir, // istek() holds a whole request; tuketilen() bytes of the input made it
        Bozuk, // unreadable: hata() is the answer to send before the connection closes
    };
    // Looks at everything received and not yet used. While a worker answers
    // the request found, the loop leaves the reader alone.
    virtual Durum incele(QByteArrayView gelen) = 0;
    virtual qsizetype tuketilen() const = 0;
    virtual QByteArray hata() const = 0;
    // Bytes to send at once while the request is still coming (an HTTP
    // "100 Continue"); each is taken once.
    virtual QByteArray araCevap() { return {}; }
};

// A whole request as a worker answers it: the bytes to send back, and whether
// the connection ends after them.
struct Cevap
{
    QByteArray bayt;
    bool sonraKapat = false;
    // Closing: the sending side first, then what the peer still sends is read
    // and dropped for a moment. Closing with unread bytes makes the kernel
    // reset the connection, and the reset can destroy the answer before the
    // peer has read it.
    bool yavasKapat = false;
};

// Serves one listening port without tying a thread to a connection. One
// thread at a time, the leader, waits on every socket (epoll) and only
// collects bytes, so slow, silent or half-finished peers cost a few buffers
// and no worker. The leader that finds a whole request hands the waiting to
// an idle thread and answers the request itself: the request does not wait
// for another thread to wake up. With no thread idle, the request waits in a
// queue for the first to finish. Every connection is bounded in
// time: a request must arrive whole within `istekSuresiMs` of its first byte,
// an idle connection goes after `bosSureMs`, an answer nobody reads after as
// long. Connections are bounded in number, overall and per source address. A
// peer that closes its sending side after a whole request still gets the
// answer.
class BaglantiDongusu final
{
public:
    struct Ayarlar
    {
        int bosSureMs = 30000;
        int istekSuresiMs = 30000;
        int enCokBaglanti = 8192;
        int adresBasinaBaglanti = 512;
        qsizetype enBuyukTampon = 8 << 20; // unread input held per connection at most
        // With a context every connection speaks TLS, and its handshake too
        // must end within `istekSuresiMs`.
        TlsBaglami tls;
        // Requests answered at the same time at most; one thread more waits
        // on the sockets.
        int isciler = 16;
    };
    using OkuyucuYap = std::function<std::shared_ptr<IstekOkuyucu>()>;
    // Runs on a worker with the reader that found a whole request.
    using Isleyici = std::function<Cevap(IstekOkuyucu &okuyucu)>;

    BaglantiDongusu(const QString &ad, Ayarlar ayarlar, OkuyucuYap okuyucu, Isleyici isleyici);
    ~BaglantiDongusu();
    BaglantiDongusu(const BaglantiDongusu &) = delete;
    BaglantiDongusu &operator=(const BaglantiDongusu &) = delete;

    // Binds and starts the threads; false with the reason otherwise.
    bool dinle(const QString &adres, quint16 port, QString *hata);
    quint16 port() const { return m_port; }

private:
    struct Ic;
    std::unique_ptr<Ic> d;
    quint16 m_port = 0;
    std::vector<std::thread> m_isler;
};

} // namespace zelvora::server
