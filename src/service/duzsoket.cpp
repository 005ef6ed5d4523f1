/*
 * Opens, reads and writes a plain TCP connection through POSIX sockets behind the QIODevice
 * interface. baglan resolves the host, tries each address with a non-blocking connect under one
 * shared deadline, and opens the device buffered; numeric addresses skip the resolver. After that,
 * Qt's buffering calls readData and writeData, which use non-blocking recv and send, wait with
 * poll where needed, and turn errno into a Hata kind through hataKoy. Once a read or write fails,
 * m_bagli is cleared, bagli() turns false and later reads, writes and waits fail at once.
 */
#include "service/duzsoket.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelvora {

namespace {

// Waits for `olay` on `fd` until the deadline: the events seen, 0 on
// timeout, POLLERR when the wait itself failed (the call that follows
// reports the error).
short bekle(int fd, short olay, const QDeadlineTimer &son)
{
    for (;;) {
        pollfd p{fd, olay, 0};
        // A deadline built from a negative time never expires, and its remainingTime() of -1 makes
        // poll wait without end. The cap keeps larger values inside int. Each retry after EINTR
        // asks the timer again, so the waits add up to no more than the deadline.
        const int r = ::poll(&p, 1, int(std::min<qint64>(son.remainingTime(), 1 << 30)));
        if (r > 0)
            return p.revents;
        if (r == 0)
            return 0;
        if (errno != EINTR)
            return POLLERR;
    }
}

// One address to try, as the socket calls take it.
struct Adres
{
    sockaddr_storage adres{};
    socklen_t boy = 0;
};

// An address written as digits needs no lookup: the resolver would still
// ask the kernel for the machine's interfaces on every call, which costs
// more than the whole exchange on the same machine.
bool sayisalAdres(const QByteArray &host, quint16 port, Adres *a)
{
    auto *v4 = reinterpret_cast<sockaddr_in *>(&a->adres);
    if (::inet_pton(AF_INET, host.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        a->boy = sizeof(sockaddr_in);
        return true;
    }
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&a->adres);
    if (::inet_pton(AF_INET6, host.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        a->boy = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

} // namespace

DuzSoket::~DuzSoket()
{
    close();
}

void DuzSoket::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_bagli = false;
    if (isOpen())
        QIODevice::close();
}

void DuzSoket::hataKoy(int hataNo)
{
    // Groups errno values into the kinds the user's messages tell apart; any other value is Diger,
    // and the system's text for it becomes errorString().
    switch (hataNo) {
    case ECONNREFUSED:
        m_hata = Hata::Reddedildi;
        break;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
        m_hata = Hata::AgYok;
        break;
    case ECONNRESET:
    case EPIPE:
        m_hata = Hata::Kapatti;
        break;
    case EACCES:
    case EPERM:
        m_hata = Hata::Izin;
        break;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        m_hata = Hata::Kaynak;
        break;
    case ETIMEDOUT:
        m_hata = Hata::ZamanAsimi;
        break;
    default:
        m_hata = Hata::Diger;
        break;
    }
    setErrorString(QString::fromLocal8Bit(strerror(hataNo)));
}

bool DuzSoket::baglan(const QString &host, quint16 port, int zamanAsimiMs)
{
    // Any earlier socket is closed first, so one object can connect again after a failure.
    close();
    m_hata = Hata::Yok;
    // One deadline covers all addresses: with 3000 ms and the first address refused after 100 ms,
    // the second gets the remaining 2900 ms.
    const QDeadlineTimer son(zamanAsimiMs);
    const QByteArray ad = host.toUtf8();
    std::vector<Adres> adresler(1);
    if (!sayisalAdres(ad, port, &adresler[0])) {
        adresler.clear();
        addrinfo ipucu{};
        ipucu.ai_family = AF_UNSPEC;
        ipucu.ai_socktype = SOCK_STREAM;
        // The service is the port in digits, hence AI_NUMERICSERV; AI_ADDRCONFIG leaves out
        // families the machine has no configured address for.
        ipucu.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
        addrinfo *bulunan = nullptr;
        const QByteArray servis = QByteArray::number(port);
        if (::getaddrinfo(ad.constData(), servis.constData(), &ipucu, &bulunan) != 0) {
            m_hata = Hata::AdresYok;
            return false;
        }
        for (addrinfo *a = bulunan; a; a = a->ai_next) {
            if (a->ai_addrlen > sizeof(sockaddr_storage))
                continue;
            Adres &yeni = adresler.emplace_back();
            std::memcpy(&yeni.adres, a->ai_addr, a->ai_addrlen);
            yeni.boy = a->ai_addrlen;
        }
        ::freeaddrinfo(bulunan);
    }
    for (const Adres &a : adresler) {
        const int fd = ::socket(a.adres.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
        if (fd < 0) {
            hataKoy(errno);
            continue;
        }
        const int bir = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
        int sonuc = ::connect(fd, reinterpret_cast<const sockaddr *>(&a.adres), a.boy) == 0 ? 0 : errno;
        // EINPROGRESS means the connect goes on in the background; writability marks its end, in
        // success or failure.
        if (sonuc == EINPROGRESS) {
            const short olan = bekle(fd, POLLOUT, son);
            if (olan == 0) {
                ::close(fd);
                m_hata = Hata::ZamanAsimi;
                // Time is up, so the remaining addresses are not tried and the result is
                // ZamanAsimi.
                break;
            }
            // Writable with nothing else said: connected, no need to ask.
            if (olan == POLLOUT) {
                sonuc = 0;
            } else {
                // Any other event, including the POLLERR that bekle gives when poll itself failed,
                // sends us to SO_ERROR for the connect's real outcome.
                socklen_t boy = sizeof sonuc;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &sonuc, &boy);
            }
        }
        if (sonuc != 0) {
            // The next address is tried, so after the last one m_hata names the last address's
            // error.
            hataKoy(sonuc);
            ::close(fd);
            continue;
        }
        m_fd = fd;
        break;
    }
    if (m_fd < 0)
        return false;
    m_bagli = true;
    m_hata = Hata::Yok;
    // Buffered: a small answer comes in with its header in one read.
    QIODevice::open(QIODevice::ReadWrite);
    return true;
}

bool DuzSoket::waitForReadyRead(int msecs)
{
    if (!bagli())
        return false;
    // Any event counts, error or hang-up included, so the read that follows is what reports a
    // close or failure.
    if (bekle(m_fd, POLLIN, QDeadlineTimer(msecs)) != 0)
        return true;
    m_hata = Hata::ZamanAsimi;
    return false;
}

qint64 DuzSoket::readData(char *data, qint64 maxSize)
{
    if (!bagli())
        return -1;
    // QIODevice asks for nothing at times; a recv of nothing would read as
    // the server's close.
    if (maxSize <= 0)
        return 0;
    for (;;) {
        const ssize_t n = ::recv(m_fd, data, size_t(maxSize), MSG_DONTWAIT);
        if (n > 0)
            return n;
        if (n == 0) {
            // The server closed its side.
            m_hata = Hata::Kapatti;
            // With m_bagli cleared, bagli() is false and every later read, write or wait fails at
            // once.
            m_bagli = false;
            return -1;
        }
        if (errno == EINTR)
            continue;
        // No data yet is 0 bytes, not an error; the caller waits with waitForReadyRead and reads
        // again.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        hataKoy(errno);
        m_bagli = false;
        return -1;
    }
}

qint64 DuzSoket::writeData(const char *data, qint64 size)
{
    if (!bagli())
        return -1;
    // One deadline covers the whole write: with the default 120000 ms, a send that keeps finding
    // the buffer full fails once 120 seconds are spent in total, not per wait.
    const QDeadlineTimer son(m_yazmaSuresi);
    qint64 yazilan = 0;
    while (yazilan < size) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE, which hataKoy names
        // Kapatti, instead of raising a signal.
        const ssize_t n = ::send(m_fd, data + yazilan, size_t(size - yazilan), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            yazilan += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (bekle(m_fd, POLLOUT, son) != 0)
                continue;
            m_hata = Hata::ZamanAsimi;
            return -1;
        }
        hataKoy(errno);
        m_bagli = false;
        return -1;
    }
    return yazilan;
}

} // namespace zelvora
