#include "caller.h"

#include "wire/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

namespace zelvora::load {

namespace {

// How long one wait may last before the abort flag is looked at again.
constexpr int sliceMs = 100;

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString errnoText(const char *what, int e)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(e)));
}

// Waits for `events`; 1 ready, 0 deadline passed, -1 aborted, -2 poll failed.
int waitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool> &abort)
{
    for (;;) {
        if (abort.load(std::memory_order_relaxed))
            return -1;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return 0;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(std::min<long long>(left, sliceMs)));
        if (r > 0)
            return 1;
        if (r < 0 && errno != EINTR)
            return -2;
    }
}

CallResult result(Outcome outcome, const QString &text)
{
    CallResult r;
    r.outcome = outcome;
    r.text = text;
    return r;
}

bool isLoopback(const sockaddr_storage &a)
{
    if (a.ss_family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(&a);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (a.ss_family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&a);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

// An error answer that says the server had no room for the call.
bool busyAnswer(const QString &errorClass, const QString &message)
{
    return errorClass == QLatin1String(wire::errorclass::Database) &&
           (message.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
            message.contains(QLatin1String("busy"), Qt::CaseInsensitive));
}

} // namespace

std::optional<Endpoint> loopbackEndpoint(const QString &host, quint16 port, QString &error)
{
    const QString name = host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host;
    const QByteArray text = name.toLatin1();
    Endpoint e;
    auto *in = reinterpret_cast<sockaddr_in *>(&e.address);
    auto *in6 = reinterpret_cast<sockaddr_in6 *>(&e.address);
    if (::inet_pton(AF_INET, text.constData(), &in->sin_addr) == 1) {
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        e.length = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, text.constData(), &in6->sin6_addr) == 1) {
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        e.length = sizeof(sockaddr_in6);
    } else {
        error = QStringLiteral("--host %1: give a loopback address (127.0.0.1 … 127.255.255.254 or ::1); "
                               "this tool loads only a server on this machine")
                    .arg(host);
        return std::nullopt;
    }
    if (!isLoopback(e.address)) {
        error = QStringLiteral("--host %1 is not a loopback address: this tool loads only a server on this "
                               "machine (127.0.0.0/8 or ::1)")
                    .arg(host);
        return std::nullopt;
    }
    return e;
}

std::vector<Endpoint> sourceAddresses(const Endpoint &server, int k)
{
    std::vector<Endpoint> out;
    if (server.address.ss_family == AF_INET6) {
        Endpoint e;
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(&e.address);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_loopback;
        e.length = sizeof(sockaddr_in6);
        out.push_back(e);
        return out;
    }
    for (int i = 1; i <= std::clamp(k, 1, 254); ++i) {
        Endpoint e;
        auto *in = reinterpret_cast<sockaddr_in *>(&e.address);
        in->sin_family = AF_INET;
        in->sin_addr.s_addr = htonl((127u << 24) | quint32(i));
        e.length = sizeof(sockaddr_in);
        out.push_back(e);
    }
    return out;
}

CallResult callOnce(const Endpoint &server, const Endpoint &source, const QByteArray &frame,
                    Clock::time_point deadline, const std::atomic<bool> &abort)
{
    Fd fd(::socket(server.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return result(Outcome::Failed, errnoText("socket", errno));
    const int one = 1;
    // The port is chosen at connect time, by the whole address pair: a bind
    // alone would hold a port per source address even for other servers.
    ::setsockopt(fd.get(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&source.address), source.length) != 0)
        return result(Outcome::Failed, errnoText("bind", errno));

    if (::connect(fd.get(), reinterpret_cast<const sockaddr *>(&server.address), server.length) != 0) {
        if (errno == ECONNREFUSED)
            return result(Outcome::Refused, QStringLiteral("connection refused"));
        if (errno != EINPROGRESS)
            return result(Outcome::Failed, errnoText("connect", errno));
        const int w = waitFor(fd.get(), POLLOUT, deadline, abort);
        if (w == -1)
            return result(Outcome::Aborted, QString());
        if (w == 0)
            return result(Outcome::Failed, QStringLiteral("connect timed out"));
        int soError = 0;
        socklen_t len = sizeof soError;
        ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &soError, &len);
        if (soError == ECONNREFUSED)
            return result(Outcome::Refused, QStringLiteral("connection refused"));
        if (soError != 0)
            return result(Outcome::Failed, errnoText("connect", soError));
    }

    for (qsizetype sent = 0; sent < frame.size();) {
        const ssize_t n =
            ::send(fd.get(), frame.constData() + sent, size_t(frame.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int w = waitFor(fd.get(), POLLOUT, deadline, abort);
            if (w == -1)
                return result(Outcome::Aborted, QString());
            if (w == 0)
                return result(Outcome::Failed, QStringLiteral("send timed out"));
            continue;
        }
        // The server drops a connection at once when it is over its limits.
        if (errno == EPIPE || errno == ECONNRESET)
            return result(Outcome::Refused, QStringLiteral("closed by the server while sending"));
        return result(Outcome::Failed, errnoText("send", errno));
    }

    QByteArray in;
    qsizetype want = wire::HeaderSize;
    bool haveHeader = false;
    in.resize(want);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::recv(fd.get(), in.data() + got, size_t(want - got), 0);
        if (n > 0) {
            got += n;
            if (got < want)
                continue;
            if (haveHeader)
                break;
            try {
                const quint32 length = wire::parseHeader(QByteArrayView(in.constData(), wire::HeaderSize),
                                                         wire::DefaultResponseLimit);
                want = qsizetype(length);
                in.resize(want);
                got = 0;
                haveHeader = true;
                continue;
            } catch (const wire::WireError &e) {
                return result(Outcome::Failed, QStringLiteral("bad answer header: ") + e.message());
            }
        }
        if (n == 0 || (n < 0 && errno == ECONNRESET)) {
            if (!haveHeader && got == 0)
                return result(Outcome::Refused, QStringLiteral("closed without an answer"));
            return result(Outcome::Failed, QStringLiteral("answer cut off"));
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return result(Outcome::Failed, errnoText("recv", errno));
        const int w = waitFor(fd.get(), POLLIN, deadline, abort);
        if (w == -1)
            return result(Outcome::Aborted, QString());
        if (w == 0)
            return result(Outcome::Failed, QStringLiteral("no answer in time"));
    }

    try {
        wire::Message m = wire::decodePayload(in);
        CallResult r;
        if (m.type == wire::MessageType::Error) {
            r.outcome = busyAnswer(m.errorClass, m.errorMessage) ? Outcome::Refused : Outcome::ErrorAnswer;
            r.errorClass = m.errorClass;
            r.text = m.errorClass + QStringLiteral(": ") + m.errorMessage;
            return r;
        }
        if (m.type != wire::MessageType::Response)
            return result(Outcome::Failed, QStringLiteral("the answer is no answer frame"));
        r.outcome = Outcome::Answer;
        r.values = std::move(m.values);
        return r;
    } catch (const wire::WireError &e) {
        return result(Outcome::Failed, QStringLiteral("bad answer: ") + e.message());
    }
}

} // namespace zelvora::load
