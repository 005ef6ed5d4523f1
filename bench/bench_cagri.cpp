// The cheapest call as the client makes it (a new connection, one request,
// the answer, close) against the service, beside a plain loopback
// connect–exchange–close of the same request and answer sizes with a server
// that does nothing but answer (the baseline). Calls run one after another;
// rounds of each are interleaved. Prints calls per second, the median and
// the 95th percentile, and the ratio to the baseline.
//
//   bench_cagri [calls per round] [rounds]    (defaults 2000 and 5)
#include "service/connection.h"
#include "service/servermethods.h"
#include "testserver.h"
#include "wire/codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zelvora;

namespace {

bool tamOku(int fd, char *p, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

// Answers every connection with `cevap` once `istek` bytes have come, then
// closes: what a server that does no work at all would cost.
class DuzSunucu
{
public:
    DuzSunucu(size_t istek, const QByteArray &cevap) : m_istek(istek), m_cevap(cevap.toStdString())
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_fd, 128);
        socklen_t l = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &l);
        m_port = ntohs(a.sin_port);
        m_is = std::thread([this] {
            std::vector<char> tampon(m_istek);
            for (;;) {
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c < 0 || m_dur)
                    break;
                const int bir = 1;
                ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
                if (tamOku(c, tampon.data(), m_istek))
                    ::send(c, m_cevap.data(), m_cevap.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    ~DuzSunucu()
    {
        m_dur = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_is.join();
    }
    quint16 port() const { return m_port; }

private:
    size_t m_istek;
    std::string m_cevap;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_dur{false};
    std::thread m_is;
};

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    TestServer server(400);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(error));
        return 1;
    }
    auto login = server.openConnection(QStringLiteral("DEMO"));
    login->close();
    const QString command = QStringLiteral("TServerMethods1.AcilisReklamAdet");

    // The sizes of that call on the wire, for the baseline.
    wire::Request request;
    request.command = command;
    request.user = login->param(QStringLiteral("DSAuthUser"));
    request.password = login->param(QStringLiteral("DSAuthPassword"));
    const size_t requestBytes = size_t(wire::encodeRequest(request).size());
    QByteArray answer;
    {
        auto c = login->clone();
        c->open();
        answer = wire::encodeResponse(c->execute(command, {}));
    }
    const size_t answerBytes = size_t(answer.size());
    // It answers with the real answer's bytes, so the client's own stack can
    // be timed against it too.
    DuzSunucu duz(requestBytes, answer);
    auto duzaBaglanti = login->clone();
    duzaBaglanti->setParam(QStringLiteral("Port"), QString::number(duz.port()));
    const std::string istek(requestBytes, 'r');

    std::vector<double> zelvora, plain, client;
    double zelvoraSec = 0, plainSec = 0, clientSec = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer round;
        round.start();
        for (int i = 0; i < calls; ++i) {
            QElapsedTimer t;
            t.start();
            auto c = login->clone();
            c->open();
            c->execute(command, {});
            c->close();
            zelvora.push_back(double(t.nsecsElapsed()) / 1e3);
        }
        zelvoraSec += double(round.nsecsElapsed()) / 1e9;

        round.restart();
        std::vector<char> cevap(answerBytes);
        for (int i = 0; i < calls; ++i) {
            QElapsedTimer t;
            t.start();
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            const int bir = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(duz.port());
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                ::send(fd, istek.data(), istek.size(), MSG_NOSIGNAL);
                tamOku(fd, cevap.data(), answerBytes);
            }
            ::close(fd);
            plain.push_back(double(t.nsecsElapsed()) / 1e3);
        }
        plainSec += double(round.nsecsElapsed()) / 1e9;

        round.restart();
        for (int i = 0; i < calls; ++i) {
            QElapsedTimer t;
            t.start();
            auto c = duzaBaglanti->clone();
            c->open();
            c->execute(command, {});
            c->close();
            client.push_back(double(t.nsecsElapsed()) / 1e3);
        }
        clientSec += double(round.nsecsElapsed()) / 1e9;
    }
    const double n = double(calls) * rounds;
    std::printf("call: %s, %zu bytes out, %zu back; %d calls x %d rounds\n\n", qPrintable(command),
                requestBytes, answerBytes, calls, rounds);
    const double plainRate = n / plainSec, zelvoraRate = n / zelvoraSec;
    const double plainP50 = quantile(plain, 0.5), zelvoraP50 = quantile(zelvora, 0.5);
    std::printf("%-32s %10s %10s %10s | %8s %8s\n", "", "calls/s", "p50 us", "p95 us", "rate", "p50");
    std::printf("%-32s %10s %10s %10s | %8s %8s\n", "", "", "", "", "x plain", "x plain");
    std::printf("%-32s %10.0f %10.1f %10.1f | %8.2f %8.2f\n", "plain connect-exchange-close", plainRate,
                plainP50, quantile(plain, 0.95), 1.0, 1.0);
    // Both ratios read "how much of the plain exchange the call achieves": above 1 is faster.
    std::printf("%-32s %10.0f %10.1f %10.1f | %8.2f %8.2f\n", "client's call, plain server", n / clientSec,
                quantile(client, 0.5), quantile(client, 0.95), (n / clientSec) / plainRate,
                plainP50 / quantile(client, 0.5));
    std::printf("%-32s %10.0f %10.1f %10.1f | %8.2f %8.2f\n", "zelvora call, new connection", zelvoraRate,
                zelvoraP50, quantile(zelvora, 0.95), zelvoraRate / plainRate, plainP50 / zelvoraP50);
    return 0;
}
