#include "server/net/baglantidongusu.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDongu, "zelvora.server.connections", QtWarningMsg)

namespace zelvora::server {

namespace {

qint64 simdiMs()
{
    static const QElapsedTimer saat = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return saat.elapsed();
}

QString adresMetni(const sockaddr_storage &a)
{
    char metin[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(a).sin_addr, metin, sizeof metin);
    else if (a.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 &>(a).sin6_addr, metin, sizeof metin);
    return QString::fromLatin1(metin);
}

} // namespace

struct BaglantiDongusu::Ic
{
    struct Baglanti
    {
        int fd = -1;
        quint64 kimlik = 0;
        QString adres;
        std::shared_ptr<IstekOkuyucu> okuyucu;
        QByteArray gelen;
        QByteArray giden;
        qsizetype gidenBasi = 0;
        qint64 sonEtkinlik = 0;
        qint64 istekBasi = -1; // when the first byte of the request now arriving came
        qint64 acilis = 0;
        SSL *ssl = nullptr; // with memory BIOs: the socket is read and written here
        bool isleniyor = false;
        // Both directions went while a worker answered: closed when it is
        // done, since until then the worker may still send on the socket.
        bool gitti = false;
        bool okumaBitti = false; // the peer will send nothing more
        bool sonraKapat = false;
        bool yavasKapat = false;
        qint64 kapanis = -1; // while closing slowly: when the connection goes at the latest
        qint64 atilan = 0;   // bytes read and dropped while closing slowly
        quint32 ilgi = 0;    // epoll events asked for
    };
    struct Sonuc
    {
        quint64 kimlik;
        Cevap cevap;
        qsizetype gonderilen = 0; // sent by the worker itself
    };

    QString ad;
    Ayarlar ayarlar;
    OkuyucuYap okuyucuYap;
    Isleyici isleyici;

    int dinleyen = -1;
    int epoll = -1;
    int uyandirici = -1;
    std::atomic<bool> dur{false};
    bool kabulDurdu = false;
    quint64 sonKimlik = 0;
    std::unordered_map<int, std::unique_ptr<Baglanti>> baglantilar;
    std::unordered_map<quint64, int> kimliktenFd;
    QHash<QString, int> adresSayilari;
    // The batch of events being worked through: a new leader goes on where
    // the last one left it.
    std::vector<epoll_event> olaylar = std::vector<epoll_event>(256);
    int olaySayisi = 0;
    int olaySirasi = 0;
    bool turBitti = true; // the last batch of events is done with
    qint64 sonDenetim = 0;

    std::mutex sonucKilidi;
    std::vector<Sonuc> sonuclar;
    // Connections whose answer the loop wants to hear about at once: bytes
    // or the end came while a worker answered. Any other answer that went
    // out whole is picked up on the loop's next wake-up without one of its
    // own; the connection's next bytes or end wake the loop anyway.
    std::unordered_set<quint64> haberBekleyen;

    // Everything above is the leader's alone, but for what the workers touch
    // under `sonucKilidi`.
    struct Bekleyen
    {
        std::condition_variable sira;
        bool lider = false;
    };
    std::mutex isKilidi;                     // the three below, and `Bekleyen::lider`
    std::deque<std::function<void()>> isler; // whole requests no thread has taken yet
    // Threads waiting to lead, the last to come at the back. The one that
    // came last takes over: the same few threads, and their memory, stay in
    // use while the load is light.
    std::vector<Bekleyen *> bostakiler;
    bool liderVar = false;
    std::vector<std::unique_ptr<Bekleyen>> herBiri; // one per thread, made before they start

    Ic(const QString &a, Ayarlar ay, OkuyucuYap o, Isleyici i)
        : ad(a), ayarlar(ay), okuyucuYap(std::move(o)), isleyici(std::move(i))
    {}

    void ilgiKoy(Baglanti &b, quint32 olaylar)
    {
        if (b.ilgi == olaylar)
            return;
        epoll_event e{};
        e.events = olaylar;
        e.data.fd = b.fd;
        epoll_ctl(epoll, EPOLL_CTL_MOD, b.fd, &e);
        b.ilgi = olaylar;
    }

    void kapat(int fd, const char *neden)
    {
        auto it = baglantilar.find(fd);
        if (it == baglantilar.end())
            return;
        Baglanti &b = *it->second;
        if (neden)
            qCInfo(lcDongu).noquote() << ad << "closing connection from" << b.adres << ":" << neden;
        ::close(fd); // which takes it out of the epoll set too
        if (b.ssl)
            SSL_free(b.ssl);
        kimliktenFd.erase(b.kimlik);
        if (--adresSayilari[b.adres] <= 0)
            adresSayilari.remove(b.adres);
        baglantilar.erase(it);
    }

    void kabulEt()
    {
        for (;;) {
            sockaddr_storage adres{};
            socklen_t boy = sizeof adres;
            const int fd =
                ::accept4(dinleyen, reinterpret_cast<sockaddr *>(&adres), &boy, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EMFILE || errno == ENFILE) {
                    // The waiting connection would wake the loop at once again:
                    // stop listening until the next check frees descriptors.
                    qCWarning(lcDongu).noquote() << ad << "out of file descriptors; a connection waits";
                    epoll_ctl(epoll, EPOLL_CTL_DEL, dinleyen, nullptr);
                    kabulDurdu = true;
                }
                return;
            }
            const QString metin = adresMetni(adres);
            if (int(baglantilar.size()) >= ayarlar.enCokBaglanti ||
                adresSayilari.value(metin) >= ayarlar.adresBasinaBaglanti) {
                qCWarning(lcDongu).noquote() << ad << "too many connections; refusing one from" << metin;
                ::close(fd);
                continue;
            }
            const int bir = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
            auto b = std::make_unique<Baglanti>();
            b->fd = fd;
            b->kimlik = ++sonKimlik;
            b->adres = metin;
            b->okuyucu = okuyucuYap();
            b->sonEtkinlik = simdiMs();
            b->acilis = b->sonEtkinlik;
            if (ayarlar.tls) {
                b->ssl = SSL_new(ayarlar.tls.get());
                if (!b->ssl) {
                    ::close(fd);
                    continue;
                }
                SSL_set_bio(b->ssl, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
                SSL_set_accept_state(b->ssl);
            }
            b->ilgi = EPOLLIN | EPOLLRDHUP;
            epoll_event e{};
            e.events = b->ilgi;
            e.data.fd = fd;
            if (epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &e) != 0) {
                ::close(fd);
                continue;
            }
            ++adresSayilari[metin];
            kimliktenFd.emplace(b->kimlik, fd);
            baglantilar.emplace(fd, std::move(b));
        }
    }

    void oku(Baglanti &b)
    {
        char tampon[64 * 1024];
        if (b.kapanis >= 0) {
            for (;;) {
                const ssize_t n = ::read(b.fd, tampon, sizeof tampon);
                if (n > 0 && (b.atilan += n) < 1024 * 1024)
                    continue;
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return;
                kapat(b.fd, nullptr); // the peer is done too, or sends too much
                return;
            }
        }
        for (;;) {
            const ssize_t n = ::read(b.fd, tampon, sizeof tampon);
            if (n > 0) {
                b.sonEtkinlik = simdiMs();
                if (b.ssl) {
                    BIO_write(SSL_get_rbio(b.ssl), tampon, int(n));
                    if (!tlsCoz(b))
                        return;
                } else {
                    if (b.gelen.isEmpty())
                        b.istekBasi = simdiMs();
                    b.gelen.append(tampon, n);
                }
                if (b.gelen.size() > ayarlar.enBuyukTampon)
                    break;
                // A short read emptied the socket: the next bytes or the end
                // are told by the next wake-up, with no read for nothing now.
                if (n < qsizetype(sizeof tampon))
                    break;
                continue;
            }
            if (n == 0) {
                b.okumaBitti = true;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                b.okumaBitti = true;
            break;
        }
        if (b.isleniyor) {
            // Kept for when the answer has gone. Past the end or the limit
            // the socket would wake the loop again and again: it rests.
            if (b.okumaBitti || b.gelen.size() > ayarlar.enBuyukTampon)
                ilgiKoy(b, 0);
            haberBekle(b);
            return;
        }
        // What the TLS layer has to say (its handshake) goes out first.
        if (!b.giden.isEmpty() && b.gidenBasi == 0)
            ilgiKoy(b, EPOLLIN | EPOLLOUT | EPOLLRDHUP);
        isle(b);
    }

    // Asks the worker answering `b` to wake the loop when it is done.
    void haberBekle(const Baglanti &b)
    {
        std::lock_guard kilit(sonucKilidi);
        haberBekleyen.insert(b.kimlik);
    }

    // Turns what came in over TLS into request bytes; false when the
    // connection was closed for a broken handshake or record.
    bool tlsCoz(Baglanti &b)
    {
        char duz[16 * 1024];
        for (;;) {
            const int n = SSL_read(b.ssl, duz, sizeof duz);
            if (n > 0) {
                if (b.gelen.isEmpty())
                    b.istekBasi = simdiMs();
                b.gelen.append(duz, n);
                continue;
            }
            const int hata = SSL_get_error(b.ssl, n);
            if (hata == SSL_ERROR_WANT_READ || hata == SSL_ERROR_WANT_WRITE)
                break;
            if (hata == SSL_ERROR_ZERO_RETURN) {
                b.okumaBitti = true;
                break;
            }
            kapat(b.fd, "TLS handshake or record refused");
            return false;
        }
        tlsCikisi(b);
        return true;
    }

    // Moves what the TLS layer wrote into the bytes to send.
    void tlsCikisi(Baglanti &b)
    {
        BIO *cikis = SSL_get_wbio(b.ssl);
        while (BIO_ctrl_pending(cikis) > 0) {
            char tampon[16 * 1024];
            const int n = BIO_read(cikis, tampon, sizeof tampon);
            if (n <= 0)
                break;
            b.giden.append(tampon, n);
        }
    }

    // Queues `duz` to go out, sealed when the connection speaks TLS.
    void gonder(Baglanti &b, const QByteArray &duz)
    {
        if (!b.ssl) {
            b.giden.append(duz);
            return;
        }
        if (!duz.isEmpty())
            SSL_write(b.ssl, duz.constData(), int(duz.size()));
        tlsCikisi(b);
    }

    // Hands a whole request to a worker, answers a broken one, or waits.
    void isle(Baglanti &b)
    {
        if (b.isleniyor || !b.giden.isEmpty())
            return;
        if (!b.gelen.isEmpty()) {
            switch (b.okuyucu->incele(b.gelen)) {
            case IstekOkuyucu::Durum::Hazir: {
                b.gelen.remove(0, b.okuyucu->tuketilen());
                b.istekBasi = b.gelen.isEmpty() ? -1 : simdiMs();
                // One request at a time per connection: what comes meanwhile
                // waits in the buffer, up to its limit.
                b.isleniyor = true;
                std::lock_guard kuyruk(isKilidi);
                isler.push_back([this, kimlik = b.kimlik, okuyucu = b.okuyucu, fd = b.fd, duz = !b.ssl] {
                    Cevap c;
                    try {
                        c = isleyici(*okuyucu);
                    } catch (const std::exception &e) {
                        qCWarning(lcDongu).noquote() << ad << "request failed:" << e.what();
                        c.sonraKapat = true;
                    }
                    // A plain connection gets what fits at once from here: the
                    // answer does not wait for this loop to wake up. The loop
                    // keeps the socket open meanwhile and sends the rest.
                    qsizetype gonderilen = 0;
                    while (duz && gonderilen < c.bayt.size()) {
                        const ssize_t n =
                            ::send(fd, c.bayt.constData() + gonderilen, size_t(c.bayt.size() - gonderilen),
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
                        if (n > 0)
                            gonderilen += n;
                        else if (!(n < 0 && errno == EINTR))
                            break;
                    }
                    // The loop has work only when something is left to send,
                    // the connection ends here, or it asked to hear.
                    bool uyandir = gonderilen < c.bayt.size() || c.sonraKapat;
                    {
                        std::lock_guard kilit(sonucKilidi);
                        uyandir = haberBekleyen.erase(kimlik) > 0 || uyandir;
                        sonuclar.push_back({kimlik, std::move(c), gonderilen});
                    }
                    if (uyandir) {
                        const quint64 bir = 1;
                        [[maybe_unused]] const ssize_t w = ::write(uyandirici, &bir, sizeof bir);
                    }
                });
                return;
            }
            case IstekOkuyucu::Durum::Bozuk:
                gonder(b, b.okuyucu->hata());
                b.yavasKapat = true;
                b.sonraKapat = true;
                b.gelen.clear();
                yaz(b);
                return;
            case IstekOkuyucu::Durum::Eksik:
                if (b.gelen.size() > ayarlar.enBuyukTampon) {
                    kapat(b.fd, "request larger than any allowed");
                    return;
                }
                if (const QByteArray ara = b.okuyucu->araCevap(); !ara.isEmpty()) {
                    gonder(b, ara);
                    ilgiKoy(b, EPOLLIN | EPOLLOUT | EPOLLRDHUP);
                    return;
                }
                break;
            }
        }
        if (b.okumaBitti)
            kapat(b.fd, b.gelen.isEmpty() ? nullptr : "peer stopped in the middle of a request");
    }

    void uyandiriciyiBosalt()
    {
        quint64 sayac = 0;
        [[maybe_unused]] const ssize_t r = ::read(uyandirici, &sayac, sizeof sayac);
    }

    void sonuclariAl()
    {
        std::vector<Sonuc> gelenler;
        {
            std::lock_guard kilit(sonucKilidi);
            if (sonuclar.empty())
                return;
            gelenler.swap(sonuclar);
            for (const Sonuc &s : gelenler)
                haberBekleyen.erase(s.kimlik);
        }
        for (Sonuc &s : gelenler) {
            const auto fd = kimliktenFd.find(s.kimlik);
            if (fd == kimliktenFd.end())
                continue; // the connection went meanwhile
            Baglanti &b = *baglantilar.at(fd->second);
            b.isleniyor = false;
            if (b.gitti) {
                kapat(b.fd, s.gonderilen < s.cevap.bayt.size() ? "peer gone before its answer" : nullptr);
                continue;
            }
            gonder(b, s.gonderilen > 0 ? s.cevap.bayt.sliced(s.gonderilen) : s.cevap.bayt);
            b.sonraKapat = b.sonraKapat || s.cevap.sonraKapat;
            b.yavasKapat = s.cevap.yavasKapat;
            b.sonEtkinlik = simdiMs();
            yaz(b);
        }
    }

    void yaz(Baglanti &b)
    {
        while (b.gidenBasi < b.giden.size()) {
            const ssize_t n = ::send(b.fd, b.giden.constData() + b.gidenBasi,
                                     size_t(b.giden.size() - b.gidenBasi), MSG_NOSIGNAL);
            if (n > 0) {
                b.gidenBasi += n;
                b.sonEtkinlik = simdiMs();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                ilgiKoy(b, EPOLLOUT | EPOLLRDHUP);
                return;
            }
            kapat(b.fd, "peer gone while being answered");
            return;
        }
        b.giden.clear();
        b.gidenBasi = 0;
        if (b.sonraKapat && b.yavasKapat && !b.okumaBitti) {
            if (b.kapanis < 0) {
                ::shutdown(b.fd, SHUT_WR);
                b.kapanis = simdiMs() + std::min(ayarlar.bosSureMs, 2000);
                b.gelen.clear();
                ilgiKoy(b, EPOLLIN | EPOLLRDHUP);
            }
            return;
        }
        if (b.sonraKapat) {
            kapat(b.fd, nullptr);
            return;
        }
        ilgiKoy(b, b.okumaBitti ? EPOLLRDHUP : (EPOLLIN | EPOLLRDHUP));
        // Bytes of the next request may have come with the last one.
        isle(b);
    }

    void olayIsle(const epoll_event &olay)
    {
        const int fd = olay.data.fd;
        const quint32 ev = olay.events;
        if (fd == dinleyen) {
            kabulEt();
            return;
        }
        if (fd == uyandirici) {
            uyandiriciyiBosalt();
            sonuclariAl();
            return;
        }
        auto it = baglantilar.find(fd);
        if (it == baglantilar.end())
            return;
        Baglanti &b = *it->second;
        if (ev & (EPOLLERR | EPOLLHUP)) {
            // Both directions are gone; an answer being made is dropped.
            if (b.isleniyor) {
                b.gitti = true;
                epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
                haberBekle(b);
                return;
            }
            kapat(fd, !b.giden.isEmpty() ? "peer gone before its answer" : nullptr);
            return;
        }
        if (ev & EPOLLOUT) {
            yaz(b);
            return;
        }
        if (ev & EPOLLIN) {
            oku(b);
            return;
        }
        if ((ev & EPOLLRDHUP) && b.kapanis >= 0) {
            kapat(fd, nullptr);
            return;
        }
        if (ev & EPOLLRDHUP) {
            // Half closed: the request already read is still answered.
            b.okumaBitti = true;
            ilgiKoy(b, b.giden.isEmpty() ? 0u : quint32(EPOLLOUT));
            if (b.isleniyor)
                haberBekle(b);
            else if (b.giden.isEmpty())
                isle(b);
        }
    }

    // A request waiting and a thread idle to take over the waiting: the
    // leader answers it and the idle thread leads.
    std::function<void()> isAl()
    {
        std::unique_lock kilit(isKilidi);
        if (isler.empty() || bostakiler.empty())
            return {};
        std::function<void()> is = std::move(isler.front());
        isler.pop_front();
        Bekleyen *sonraki = bostakiler.back();
        bostakiler.pop_back();
        sonraki->lider = true;
        // Told after the lock is let go, or it would wake only to wait for it.
        kilit.unlock();
        sonraki->sira.notify_one();
        return is;
    }

    // Leads until the leader takes a request to answer; empty when stopping.
    std::function<void()> yonet()
    {
        while (!dur) {
            if (std::function<void()> is = isAl())
                return is;
            if (olaySirasi < olaySayisi) {
                olayIsle(olaylar[size_t(olaySirasi++)]);
                continue;
            }
            if (!turBitti) {
                // Answers that came in while the loop asked to hear of them,
                // and the clock.
                sonuclariAl();
                if (simdiMs() - sonDenetim >= 100) {
                    sureleriDenetle();
                    sonDenetim = simdiMs();
                }
                turBitti = true;
                continue;
            }
            olaySayisi = std::max(0, epoll_wait(epoll, olaylar.data(), int(olaylar.size()), 100));
            olaySirasi = 0;
            turBitti = false;
            // Answers first, so a connection whose answer went out is free
            // for what woke the loop.
            sonuclariAl();
        }
        return {};
    }

    // Every thread: answers what waits, else waits to lead.
    void dolas(Bekleyen &ben)
    {
        for (;;) {
            std::function<void()> is;
            {
                std::unique_lock kilit(isKilidi);
                if (dur)
                    return;
                if (!isler.empty()) {
                    is = std::move(isler.front());
                    isler.pop_front();
                } else if (!liderVar) {
                    liderVar = true; // the first thread to get here
                } else {
                    ben.lider = false;
                    bostakiler.push_back(&ben);
                    ben.sira.wait(kilit, [&] { return ben.lider || dur; });
                    if (!ben.lider)
                        return; // stopping
                }
            }
            if (!is) {
                is = yonet();
                if (!is) {
                    // Stopping: whoever waits to lead goes too.
                    std::lock_guard kilit(isKilidi);
                    for (Bekleyen *b : bostakiler)
                        b->sira.notify_one();
                    return;
                }
            }
            is();
        }
    }

    void sureleriDenetle()
    {
        const qint64 simdi = simdiMs();
        std::vector<std::pair<int, const char *>> gidecek;
        for (const auto &[fd, b] : baglantilar) {
            if (b->isleniyor)
                continue; // the time is the server's own
            if (b->kapanis >= 0) {
                if (simdi >= b->kapanis)
                    gidecek.emplace_back(fd, nullptr);
                continue;
            }
            if (b->ssl && !SSL_is_init_finished(b->ssl) && simdi - b->acilis > ayarlar.istekSuresiMs) {
                gidecek.emplace_back(fd, "TLS handshake not done in time");
                continue;
            }
            if (!b->giden.isEmpty()) {
                if (simdi - b->sonEtkinlik > ayarlar.bosSureMs)
                    gidecek.emplace_back(fd, "answer not read in time");
            } else if (!b->gelen.isEmpty() && b->istekBasi >= 0) {
                if (simdi - b->istekBasi > ayarlar.istekSuresiMs)
                    gidecek.emplace_back(fd, "request not whole in time");
            } else if (simdi - b->sonEtkinlik > ayarlar.bosSureMs) {
                gidecek.emplace_back(fd, nullptr);
            }
        }
        for (const auto &[fd, neden] : gidecek)
            kapat(fd, neden);
        if (kabulDurdu) {
            epoll_event e{};
            e.events = EPOLLIN;
            e.data.fd = dinleyen;
            epoll_ctl(epoll, EPOLL_CTL_ADD, dinleyen, &e);
            kabulDurdu = false;
        }
    }
};

BaglantiDongusu::BaglantiDongusu(const QString &ad, Ayarlar ayarlar, OkuyucuYap okuyucu, Isleyici isleyici)
    : d(std::make_unique<Ic>(ad, ayarlar, std::move(okuyucu), std::move(isleyici)))
{}

BaglantiDongusu::~BaglantiDongusu()
{
    d->dur = true;
    if (d->uyandirici >= 0) {
        const quint64 bir = 1;
        [[maybe_unused]] const ssize_t w = ::write(d->uyandirici, &bir, sizeof bir);
    }
    // A request being answered is finished first: its thread writes to the
    // wake-up descriptor and may send on its socket.
    for (std::thread &t : m_isler)
        t.join();
    for (auto &[fd, b] : d->baglantilar)
        ::close(fd);
    for (int fd : {d->dinleyen, d->epoll, d->uyandirici}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool BaglantiDongusu::dinle(const QString &adres, quint16 port, QString *hata)
{
    addrinfo ipucu{};
    ipucu.ai_family = AF_UNSPEC;
    ipucu.ai_socktype = SOCK_STREAM;
    ipucu.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *sonuc = nullptr;
    const QByteArray host = adres.toUtf8();
    const QByteArray servis = QByteArray::number(port);
    if (const int r =
            getaddrinfo(host.isEmpty() ? nullptr : host.constData(), servis.constData(), &ipucu, &sonuc);
        r != 0) {
        *hata = QStringLiteral("%1: %2").arg(adres, QString::fromLocal8Bit(gai_strerror(r)));
        return false;
    }
    int fd = -1;
    QString neden;
    for (addrinfo *a = sonuc; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        const int bir = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &bir, sizeof bir);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0)
            break;
        neden = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        fd = -1;
    }
    freeaddrinfo(sonuc);
    if (fd < 0) {
        *hata = neden.isEmpty() ? QStringLiteral("no address to listen on") : neden;
        return false;
    }
    sockaddr_storage yerel{};
    socklen_t boy = sizeof yerel;
    getsockname(fd, reinterpret_cast<sockaddr *>(&yerel), &boy);
    m_port = yerel.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 &>(yerel).sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in &>(yerel).sin_port);

    d->dinleyen = fd;
    d->epoll = epoll_create1(EPOLL_CLOEXEC);
    d->uyandirici = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (d->epoll < 0 || d->uyandirici < 0) {
        *hata = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    for (int f : {d->dinleyen, d->uyandirici}) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = f;
        epoll_ctl(d->epoll, EPOLL_CTL_ADD, f, &e);
    }
    d->sonDenetim = simdiMs();
    const int sayi = std::max(1, d->ayarlar.isciler) + 1;
    for (int i = 0; i < sayi; ++i)
        d->herBiri.push_back(std::make_unique<Ic::Bekleyen>());
    for (int i = 0; i < sayi; ++i)
        m_isler.emplace_back([this, ben = d->herBiri[size_t(i)].get()] { d->dolas(*ben); });
    return true;
}

} // namespace zelvora::server
