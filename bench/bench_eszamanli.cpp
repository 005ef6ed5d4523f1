// Dealers filling their baskets at the same moment: 1, 2, 4 and 8 demo
// dealers, each on its own thread, each call on a new connection as the
// client makes it. Prints the calls, the failed ones (an error answer or a
// result other than 1) and the calls per second for every dealer count, and
// afterwards whether each basket holds exactly the lines its dealer added.
//
//   bench_eszamanli [adds per dealer] [port] [--tek]
//
// Every dealer logs in once from his own workstation before the figures; his
// connections then carry his session key. Without a port (or with 0) it
// starts its own server on a fresh demo store; with one it works against that
// loopback server, which must hold the demo logins (and it empties the
// dealers' baskets there). --tek keeps one connection per dealer for all its
// calls, which leaves the store as the only shared part.
#include "server/demo/demodata.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "testserver.h"
#include "wire/objects.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>
#include <map>
#include <thread>
#include <vector>

using namespace zelvora;

namespace {

struct Kalem
{
    qint32 stokno = 0;
    QString barkod, adi;
    double kdv = 20, fiyat = 0;
};

struct Sonuc
{
    int cagri = 0;
    int hata = 0;
    QString ilkHata;
};

// A dealer after his login: the record his workstation holds and the session
// key every later connection of his carries.
struct Bayi
{
    TSonucBilgisi kayit;
    QString kullanici;
    QString anahtar;
};

std::unique_ptr<Connection> baglan(quint16 port, const Bayi *bayi = nullptr)
{
    auto c = std::make_unique<Connection>();
    c->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->setParam(QStringLiteral("Port"), QString::number(port));
    if (bayi) {
        c->setParam(QStringLiteral("DSAuthUser"), bayi->kullanici);
        c->setParam(QStringLiteral("DSAuthPassword"), bayi->anahtar);
    }
    c->open();
    return c;
}

std::unique_ptr<TSonucBilgisi> kopya(const TSonucBilgisi &b)
{
    auto k = std::make_unique<TSonucBilgisi>();
    k->Kopyala(b);
    return k;
}

// The demo dealers logged in from the workstations they are bound to, as
// their login windows do: the first eight active dealer logins. The passwords
// are the demo data's, so an outside server must hold the demo store too.
std::vector<Bayi> bayiler(quint16 port)
{
    std::vector<Bayi> out;
    const QList<server::DemoLogin> girisler = server::demoLogins();
    for (const server::DemoLogin &g : girisler) {
        if (g.kind == 1 || g.kind == 2 || !g.active || g.carino <= 0)
            continue;
        Bayi b;
        b.kullanici = g.user;
        try {
            auto c = baglan(port);
            TServerMethods1Client client(c.get());
            const TSonucBilgisi *kayit = client.OturumAc(g.workstation, g.user, g.password, b.anahtar);
            if (!kayit || kayit->ADI() != g.user || b.anahtar.isEmpty()) {
                std::fprintf(stderr, "%s could not log in from %s\n", qPrintable(g.user),
                             qPrintable(g.workstation));
                continue;
            }
            b.kayit.Kopyala(*kayit);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "login of %s: %s\n", qPrintable(g.user), e.what());
            continue;
        }
        out.push_back(b);
        if (out.size() == 8)
            break;
    }
    return out;
}

std::vector<Kalem> kalemler(quint16 port, const Bayi &b)
{
    auto c = baglan(port, &b);
    TServerMethods1Client client(c.get());
    Table stok;
    stok.assign(client.StokAraGetir(QStringLiteral("FRE"), kopya(b.kayit)).table());
    std::vector<Kalem> out;
    for (stok.first(); !stok.eof(); stok.next()) {
        out.push_back(Kalem{stok.fieldByName(QStringLiteral("STOK_STOKNO")).asInteger(),
                            stok.fieldByName(QStringLiteral("BARKOD")).asString(),
                            stok.fieldByName(QStringLiteral("ADI")).asString(),
                            stok.fieldByName(QStringLiteral("KDV")).asFloat(),
                            stok.fieldByName(QStringLiteral("FIYAT")).asFloat()});
    }
    return out;
}

void sepetiBosalt(quint16 port, const Bayi &b)
{
    auto c = baglan(port, &b);
    TServerMethods1Client client(c.get());
    client.SepetHepsiniSil(kopya(b.kayit));
}

qsizetype sepetSatirlari(quint16 port, const Bayi &b)
{
    auto c = baglan(port, &b);
    TServerMethods1Client client(c.get());
    return Table(client.SepetVer2(b.kayit.CARINO()).table()).recordCount();
}

Sonuc ekle(quint16 port, bool tekBaglanti, const Bayi &bayi, const std::vector<Kalem> &stok, int adet,
           int kaydirma, std::latch &basla)
{
    Sonuc s;
    const TSonucBilgisi &b = bayi.kayit;
    std::unique_ptr<Connection> kalici = tekBaglanti ? baglan(port, &bayi) : nullptr;
    basla.arrive_and_wait();
    for (int i = 0; i < adet; ++i) {
        const Kalem &k = stok[size_t(kaydirma + i) % stok.size()];
        ++s.cagri;
        try {
            std::unique_ptr<Connection> yeni = tekBaglanti ? nullptr : baglan(port, &bayi);
            TServerMethods1Client client(tekBaglanti ? kalici.get() : yeni.get());
            const qint32 r = client.SepetEkle2(kopya(b), b.CARINO(), k.stokno, k.barkod, k.adi, 1 + i % 3,
                                               k.kdv, k.fiyat, 10, b.Sirano(), 0, 5, 0, 0);
            if (r != 1) {
                ++s.hata;
                if (s.ilkHata.isEmpty())
                    s.ilkHata = QStringLiteral("sonuç %1").arg(r);
            }
        } catch (const std::exception &e) {
            ++s.hata;
            if (s.ilkHata.isEmpty())
                s.ilkHata = QString::fromUtf8(e.what());
        }
    }
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool tekBaglanti = args.removeAll(QStringLiteral("--tek")) > 0;
    const int adet = !args.isEmpty() ? std::max(1, args.at(0).toInt()) : 100;
    quint16 port = args.size() > 1 ? quint16(args.at(1).toUInt()) : 0;

    std::unique_ptr<TestServer> server;
    if (port == 0) {
        server = std::make_unique<TestServer>(2000);
        QString error;
        if (!server->start(&error)) {
            std::fprintf(stderr, "server: %s\n", qPrintable(error));
            return 1;
        }
        port = server->port();
    }

    const std::vector<Bayi> hepsi = bayiler(port);
    if (hepsi.empty()) {
        std::fprintf(stderr, "no demo dealer could log in on the server\n");
        return 1;
    }
    const std::vector<Kalem> stok = kalemler(port, hepsi.front());
    if (stok.empty()) {
        std::fprintf(stderr, "no items found\n");
        return 1;
    }

    std::printf("%7s | %7s %7s %9s | %8s | %s\n", "dealers", "calls", "failed", "calls/s", "baskets",
                "first failure");
    for (size_t n : {size_t(1), size_t(2), size_t(4), size_t(8)}) {
        n = std::min(n, hepsi.size());
        for (size_t d = 0; d < n; ++d)
            sepetiBosalt(port, hepsi[d]);

        std::latch basla(std::ptrdiff_t(n + 1));
        std::vector<Sonuc> sonuclar(n);
        std::vector<std::thread> isler;
        for (size_t d = 0; d < n; ++d)
            isler.emplace_back(
                [&, d] { sonuclar[d] = ekle(port, tekBaglanti, hepsi[d], stok, adet, int(d) * 17, basla); });
        QElapsedTimer sure;
        sure.start();
        basla.arrive_and_wait();
        for (std::thread &t : isler)
            t.join();
        const double saniye = double(sure.nsecsElapsed()) / 1e9;

        Sonuc toplam;
        for (const Sonuc &s : sonuclar) {
            toplam.cagri += s.cagri;
            toplam.hata += s.hata;
            if (toplam.ilkHata.isEmpty())
                toplam.ilkHata = s.ilkHata;
        }
        // Every successful add must be in its own dealer's basket, no more, no less.
        int dogruSepet = 0;
        for (size_t d = 0; d < n; ++d) {
            if (sepetSatirlari(port, hepsi[d]) == sonuclar[d].cagri - sonuclar[d].hata)
                ++dogruSepet;
        }
        std::printf("%7d | %7d %7d %9.0f | %4d/%-3d | %s\n", int(n), toplam.cagri, toplam.hata,
                    toplam.cagri / saniye, dogruSepet, int(n), qPrintable(toplam.ilkHata));
        std::fflush(stdout);
    }
    return 0;
}
