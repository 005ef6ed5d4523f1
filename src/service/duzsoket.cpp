#include "service/duzsoket.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelvora {

namespace {

// Waits for `olay` on `fd` until the deadline; false on timeout.
bool bekle(int fd, short olay, const QDeadlineTimer &son)
{
    for (;;) {
        pollfd p{fd, olay, 0};
        const int r = ::poll(&p, 1, int(std::min<qint64>(son.remainingTime(), 1 << 30)));
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return true; // the call that follows reports the error
    }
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
    close();
    m_hata = Hata::Yok;
    const QDeadlineTimer son(zamanAsimiMs);
    addrinfo ipucu{};
    ipucu.ai_family = AF_UNSPEC;
    ipucu.ai_socktype = SOCK_STREAM;
    ipucu.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo *adresler = nullptr;
    const QByteArray ad = host.toUtf8();
    const QByteArray servis = QByteArray::number(port);
    if (::getaddrinfo(ad.constData(), servis.constData(), &ipucu, &adresler) != 0) {
        m_hata = Hata::AdresYok;
        return false;
    }
    for (addrinfo *a = adresler; a && m_fd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            hataKoy(errno);
            continue;
        }
        int sonuc = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (sonuc == EINPROGRESS) {
            if (!bekle(fd, POLLOUT, son)) {
                ::close(fd);
                m_hata = Hata::ZamanAsimi;
                break;
            }
            socklen_t boy = sizeof sonuc;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &sonuc, &boy);
        }
        if (sonuc != 0) {
            hataKoy(sonuc);
            ::close(fd);
            continue;
        }
        const int bir = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
        m_fd = fd;
    }
    ::freeaddrinfo(adresler);
    if (m_fd < 0)
        return false;
    m_bagli = true;
    m_hata = Hata::Yok;
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    return true;
}

bool DuzSoket::waitForReadyRead(int msecs)
{
    if (!bagli())
        return false;
    if (bekle(m_fd, POLLIN, QDeadlineTimer(msecs)))
        return true;
    m_hata = Hata::ZamanAsimi;
    return false;
}

qint64 DuzSoket::readData(char *data, qint64 maxSize)
{
    if (!bagli())
        return -1;
    for (;;) {
        const ssize_t n = ::recv(m_fd, data, size_t(maxSize), MSG_DONTWAIT);
        if (n > 0)
            return n;
        if (n == 0) {
            // The server closed its side.
            m_hata = Hata::Kapatti;
            m_bagli = false;
            return -1;
        }
        if (errno == EINTR)
            continue;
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
    const QDeadlineTimer son(m_yazmaSuresi);
    qint64 yazilan = 0;
    while (yazilan < size) {
        const ssize_t n = ::send(m_fd, data + yazilan, size_t(size - yazilan), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            yazilan += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (bekle(m_fd, POLLOUT, son))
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
