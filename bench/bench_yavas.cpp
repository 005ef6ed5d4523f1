// Slow and idle clients against the service port: a stock search timed on a
// quiet server, then again while 1,000 connections sit idle and 100 more send
// one byte a second, and once more after the server has dropped them. The
// crowd comes from other loopback addresses (127.0.0.2 ...) so the per-address
// limit is not what turns it away. Loopback only; ends by itself.
//   bench_yavas [IDLE] [SLOW] [SECONDS]     (defaults 1000, 100, 20)
#include "testserver.h"

#include "service/connection.h"
#include "service/servermethods.h"
#include "wire/objects.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zelvora;

namespace {

int baglan(quint16 port, int kaynak)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in yerel{};
    yerel.sin_family = AF_INET;
    yerel.sin_addr.s_addr = htonl(0x7f000000u | quint32(2 + kaynak % 8)); // 127.0.0.2 .. 127.0.0.9
    ::bind(fd, reinterpret_cast<sockaddr *>(&yerel), sizeof yerel);
    sockaddr_in hedef{};
    hedef.sin_family = AF_INET;
    hedef.sin_port = htons(port);
    hedef.sin_addr.s_addr = htonl(0x7f000001u);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&hedef), sizeof hedef) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Median and worst of `kac` searches, each on a new connection as the client makes them.
std::pair<double, double> aramaSuresi(const TestServer &sunucu, const TSonucBilgisi &kayit, int kac)
{
    std::vector<double> sureler;
    for (int i = 0; i < kac; ++i) {
        QElapsedTimer t;
        t.start();
        auto c = sunucu.openConnection(QStringLiteral("DEMO"));
        TServerMethods1Client istemci(c.get());
        auto kopya = std::make_unique<TSonucBilgisi>();
        kopya->Kopyala(kayit);
        istemci.StokAraGetir(QStringLiteral("FREN"), std::move(kopya));
        sureler.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(sureler.begin(), sureler.end());
    return {sureler[sureler.size() / 2], sureler.back()};
}

// Median of `kac` page loads from the web host, each on a new connection.
double sayfaSuresi(quint16 port, int kac)
{
    std::vector<double> sureler;
    for (int i = 0; i < kac; ++i) {
        QElapsedTimer t;
        t.start();
        const int fd = baglan(port, 7);
        static const char istek[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        ::send(fd, istek, sizeof istek - 1, MSG_NOSIGNAL);
        char tampon[4096];
        qint64 gelen = 0;
        for (ssize_t n; (n = ::recv(fd, tampon, sizeof tampon, 0)) > 0;)
            gelen += n;
        if (gelen < 100)
            std::fprintf(stderr, "web page: only %lld bytes\n", gelen);
        ::close(fd);
        sureler.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(sureler.begin(), sureler.end());
    return sureler[sureler.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int bosta = argc > 1 ? std::max(0, atoi(argv[1])) : 1000;
    const int yavas = argc > 2 ? std::max(0, atoi(argv[2])) : 100;
    const int sure = argc > 3 ? std::clamp(atoi(argv[3]), 5, 600) : 20;

    // The idle timeout is shortened so the last measurement sees the crowd gone.
    TestServer sunucu(2000, {QStringLiteral("--read-timeout"), QString::number(sure * 1000)});
    QString hata;
    if (!sunucu.start(&hata)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(hata));
        return 1;
    }
    TSonucBilgisi kayit;
    {
        auto c = sunucu.openConnection(QStringLiteral("DEMO"));
        TServerMethods1Client istemci(c.get());
        kayit.Kopyala(*istemci.BuyukGetir(QStringLiteral("x")));
    }
    const auto [sakin50, sakinEnKotu] = aramaSuresi(sunucu, kayit, 20);
    const double webSakin = sayfaSuresi(sunucu.httpPort(), 20);

    std::vector<int> bostakiler, yavaslar;
    for (int i = 0; i < bosta; ++i) {
        const int fd = baglan(sunucu.port(), i);
        if (fd >= 0)
            bostakiler.push_back(fd);
    }
    for (int i = 0; i < yavas; ++i) {
        const int fd = baglan(sunucu.port(), bosta + i);
        if (fd >= 0)
            yavaslar.push_back(fd);
    }
    // The web host gets the same: silent connections and a page request
    // that never ends.
    std::vector<int> webKalabalik, webYavas;
    for (int i = 0; i < bosta; ++i) {
        const int fd = baglan(sunucu.httpPort(), i);
        if (fd >= 0)
            webKalabalik.push_back(fd);
    }
    for (int i = 0; i < yavas; ++i) {
        const int fd = baglan(sunucu.httpPort(), bosta + i);
        if (fd >= 0)
            webYavas.push_back(fd);
    }
    // A header that never ends: one byte of it a second.
    std::atomic<bool> dur{false};
    std::thread damla([&] {
        static const char baslik[] = "ZLVR\x01\x00\x00\x00\x40\x00\x00\x00";
        for (int s = 0; !dur && s < sure * 2; ++s) {
            for (int fd : yavaslar)
                ::send(fd, baslik + s % 12, 1, MSG_NOSIGNAL);
            for (int fd : webYavas)
                ::send(fd, "GET / HTTP/1.1\r\nX-A: " + s % 20, 1, MSG_NOSIGNAL);
            for (int k = 0; k < 10 && !dur; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto [kalabalik50, kalabalikEnKotu] = aramaSuresi(sunucu, kayit, 20);
    const double webKalabalikta = sayfaSuresi(sunucu.httpPort(), 20);

    // After the timeout every one of them should be gone.
    std::this_thread::sleep_for(std::chrono::seconds(sure + 2));
    int acikKalan = 0;
    for (int fd : bostakiler) {
        char b;
        const ssize_t n = ::recv(fd, &b, 1, MSG_DONTWAIT);
        if (n < 0 && errno == EAGAIN)
            ++acikKalan;
    }
    const auto [sonra50, sonraEnKotu] = aramaSuresi(sunucu, kayit, 20);
    dur = true;
    damla.join();
    for (int fd : bostakiler)
        ::close(fd);
    for (int fd : yavaslar)
        ::close(fd);
    for (int fd : webKalabalik)
        ::close(fd);
    for (int fd : webYavas)
        ::close(fd);

    std::printf("connections opened: %zu idle, %zu slow (of %d and %d asked)\n", bostakiler.size(),
                yavaslar.size(), bosta, yavas);
    std::printf("%-28s %10s %10s %8s\n", "stock search \"FREN\"", "p50 ms", "max ms", "ratio");
    std::printf("%-28s %10.2f %10.2f %8s\n", "quiet server", sakin50, sakinEnKotu, "1.00");
    std::printf("%-28s %10.2f %10.2f %8.2f\n", "with the crowd open", kalabalik50, kalabalikEnKotu,
                kalabalik50 / sakin50);
    std::printf("%-28s %10.2f %10.2f %8.2f\n", "after the idle timeout", sonra50, sonraEnKotu,
                sonra50 / sakin50);
    std::printf("idle connections still open after %d s: %d\n", sure + 2, acikKalan);
    std::printf("web home page p50: %.2f ms quiet, %.2f ms with the same crowd on the web port (%.2fx)\n",
                webSakin, webKalabalikta, webKalabalikta / webSakin);
    return 0;
}
