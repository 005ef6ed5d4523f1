// The previous orders page, the embedded balances window and an order's
// detail loads for a dealer with a long history (BUYUK: 2,000 orders, 20,000
// open lines), beside the same for the ordinary DEMO dealer. Besides the
// load times it watches how long the UI thread went without turning the
// event loop while a load ran: the lists are fetched on workers, and a long
// stall here would mean work that belongs there is done on the UI thread.
//
//   bench_siparisler [runs]   (default 5 runs; medians)
#include "account/ayrintisiparis.h"
#include "account/bakiyesiparisler.h"
#include "account/oncekisiparisler.h"
#include "basket/sepettoplam.h"
#include "grid/grid.h"
#include "medianms.h"
#include "scriptedseams.h"
#include "service/connection.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "table/tablereader.h"
#include "testserver.h"
#include "ui/sayfabaglami.h"
#include "wire/objects.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <type_traits>
#include <vector>

using namespace zelvora;

namespace {

constexpr int yuklemeSiniriMs = 120000;
constexpr int boyamaSiniriMs = 5000;
constexpr int dipSiniriMs = 10000;

double gecenMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double ortanca(std::vector<double> degerler)
{
    if (degerler.empty())
        return 0;
    std::sort(degerler.begin(), degerler.end());
    return degerler[degerler.size() / 2];
}

double oran(double buyuk, double demo)
{
    return demo > 0 ? buyuk / demo : 0;
}

// The widest gap between the ticks of a 1 ms timer: how long the UI thread
// was busy without returning to the event loop, i.e. without painting.
class UiBoslugu
{
public:
    UiBoslugu()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tik(); });
    }

    void basla()
    {
        m_enUzun = 0;
        m_son.start();
        m_timer.start();
    }

    double bitir()
    {
        tik();
        m_timer.stop();
        return m_enUzun;
    }

private:
    void tik()
    {
        m_enUzun = std::max(m_enUzun, gecenMs(m_son));
        m_son.restart();
    }

    QTimer m_timer;
    QElapsedTimer m_son;
    double m_enUzun = 0;
};

// Notes that the grid's rows were painted after the load had ended.
class BoyaGozcusu final : public QObject
{
public:
    explicit BoyaGozcusu(QWidget *viewport) : m_viewport(viewport) { viewport->installEventFilter(this); }
    ~BoyaGozcusu() override
    {
        if (m_viewport)
            m_viewport->removeEventFilter(this);
    }
    Q_DISABLE_COPY_MOVE(BoyaGozcusu)

    void sifirla() { m_boyandi = false; }
    bool boyandi() const { return m_boyandi; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            m_boyandi = true;
        return false;
    }

private:
    QPointer<QWidget> m_viewport;
    bool m_boyandi = false;
};

struct Olcum
{
    double yukleme = 0; // start to `yuklemeBitti`
    double boyama = 0;  // start to the rows painted
    double bosluk = 0;  // longest UI-thread stall in between
    double dip = -1;    // start to the focused line's footer (balances only)
    qsizetype satir = 0;
    bool zamanAsimi = false;
    bool zorlaBoyandi = false;
};

// One load of a page or window: `baslat` starts it (and builds the window if
// need be) and returns it; the clock runs until its rows are on screen.
template<typename W>
Olcum yuklemeyiOlc(UiBoslugu &bosluk, const std::function<W *()> &baslat, bool dipBekle = false)
{
    Olcum o;
    QElapsedTimer t;
    bosluk.basla();
    t.start();
    W *pencere = baslat();
    grid::Grid *grid = [pencere] {
        if constexpr (std::is_same_v<W, Tbakiyesiparisler>)
            return pencere->cxGridDBTableView1();
        else
            return pencere->cxGridDBTableView2();
    }();
    QWidget *viewport = grid->view()->viewport();
    BoyaGozcusu gozcu(viewport);

    bool bitti = false;
    bool dipGeldi = false;
    QEventLoop dongu;
    QObject::connect(pencere, &W::yuklemeBitti, &dongu, [&] {
        o.yukleme = gecenMs(t);
        bitti = true;
        gozcu.sifirla();
        dongu.quit();
    });
    if constexpr (std::is_same_v<W, Tbakiyesiparisler>) {
        QObject::connect(pencere, &Tbakiyesiparisler::dipYazildi, &dongu, [&] {
            o.dip = gecenMs(t);
            dipGeldi = true;
            dongu.quit();
        });
    }
    QTimer::singleShot(yuklemeSiniriMs, &dongu, &QEventLoop::quit);
    dongu.exec();
    if (!bitti) {
        o.zamanAsimi = true;
        bosluk.bitir();
        return o;
    }

    QElapsedTimer boyama;
    boyama.start();
    while (!gozcu.boyandi() && boyama.elapsed() < boyamaSiniriMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!gozcu.boyandi()) {
        viewport->repaint();
        o.zorlaBoyandi = true;
    }
    o.boyama = gecenMs(t);
    o.bosluk = bosluk.bitir();
    o.satir = grid->table() ? grid->table()->recordCount() : 0;

    // The footer fetch is left to finish before the window goes, so that it
    // does not run into the next load.
    if (dipBekle) {
        QElapsedTimer dip;
        dip.start();
        while (!dipGeldi && dip.elapsed() < dipSiniriMs)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return o;
}

struct Ozet
{
    qsizetype satir = 0;
    double yukleme = 0;
    double boyama = 0;
    double bosluk = 0;
    double enUzunBosluk = 0;
    double dip = -1;
    int zamanAsimi = 0;
    int zorlaBoyandi = 0;
};

Ozet ozetle(const std::vector<Olcum> &olcumler)
{
    Ozet z;
    std::vector<double> yukleme, boyama, bosluk, dip;
    for (const Olcum &o : olcumler) {
        if (o.zamanAsimi) {
            ++z.zamanAsimi;
            continue;
        }
        z.satir = o.satir;
        z.zorlaBoyandi += o.zorlaBoyandi ? 1 : 0;
        yukleme.push_back(o.yukleme);
        boyama.push_back(o.boyama);
        bosluk.push_back(o.bosluk);
        z.enUzunBosluk = std::max(z.enUzunBosluk, o.bosluk);
        if (o.dip >= 0)
            dip.push_back(o.dip);
    }
    z.yukleme = ortanca(yukleme);
    z.boyama = ortanca(boyama);
    z.bosluk = ortanca(bosluk);
    if (!dip.empty())
        z.dip = ortanca(dip);
    return z;
}

// One service call as the pages make it on their workers: a fresh
// connection, the call (transfer and decoding of the reply included), the
// copy into a table of our own and the display formats.
struct CagriOzeti
{
    qsizetype satir = 0;
    double cagri = 0;
    double kopya = 0;
    double bicim = 0;
    double toplam = 0;
};

CagriOzeti cagriyiOlc(const Connection &bagc, int runs,
                      const std::function<TableReader *(TServerMethods1Client &)> &cagri)
{
    CagriOzeti z;
    std::vector<double> cagriMs, kopyaMs, bicimMs, toplamMs;
    // One run outside the figures: the first reads of a freshly filled
    // database come from the disk, not from the caches later calls meet.
    for (int i = -1; i < runs; ++i) {
        const std::unique_ptr<Connection> c = bagc.clone();
        QElapsedTimer t;
        t.start();
        c->open();
        TServerMethods1Client istemci(c.get());
        TableReader *okuyucu = cagri(istemci);
        const double a = gecenMs(t);
        Table yeni;
        if (okuyucu)
            LoadFromReader(*okuyucu, yeni);
        const double b = gecenMs(t);
        SayiFormatla(yeni);
        const double son = gecenMs(t);
        c->close();
        z.satir = yeni.recordCount();
        if (i < 0)
            continue;
        cagriMs.push_back(a);
        kopyaMs.push_back(b - a);
        bicimMs.push_back(son - b);
        toplamMs.push_back(son);
    }
    z.cagri = ortanca(cagriMs);
    z.kopya = ortanca(kopyaMs);
    z.bicim = ortanca(bicimMs);
    z.toplam = ortanca(toplamMs);
    return z;
}

// A logged-in dealer as the main window holds him: his own connection,
// whose clones carry his session key, and his login record.
struct Bayi
{
    const char *ad = "";
    Connection bagc;
    TSonucBilgisi sbilgi;
    Table oncekiler;
    SayfaBaglami baglam;
};

bool girisYap(const TestServer &server, QTabWidget &sekmeler, Bayi &bayi)
{
    const QString ad = QString::fromLatin1(bayi.ad);
    bayi.bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    bayi.bagc.setParam(QStringLiteral("Port"), QString::number(server.port()));
    if (!server.oturumAc(bayi.bagc, ad)) {
        std::fprintf(stderr, "%s could not log in from %s\n", bayi.ad, qPrintable(server.istasyon(ad)));
        return false;
    }
    const std::unique_ptr<Connection> c = bayi.bagc.clone();
    c->open();
    TServerMethods1Client istemci(c.get());
    bayi.sbilgi.Kopyala(*istemci.BuyukGetir(server.istasyon(ad)));
    c->close();
    if (!bayi.sbilgi.Varmi() || bayi.sbilgi.ADI() != ad) {
        std::fprintf(stderr, "the session of %s belongs to \"%s\"\n", bayi.ad, qPrintable(bayi.sbilgi.ADI()));
        return false;
    }
    bayi.baglam.bagc = &bayi.bagc;
    bayi.baglam.sbilgi = &bayi.sbilgi;
    bayi.baglam.ONCEKILER = &bayi.oncekiler;
    bayi.baglam.MusteriTipi = bayi.sbilgi.MusteriTipi();
    bayi.baglam.sayfalar = &sekmeler;
    return true;
}

void yukleSatiri(const char *ad, const Ozet &z, double taban)
{
    std::printf("%-6s %7lld | %10.1f %10.1f %7.1fx | %9.1f %9.1f", ad, qlonglong(z.satir), z.yukleme,
                z.boyama, taban > 0 ? z.boyama / taban : 1.0, z.bosluk, z.enUzunBosluk);
    if (z.dip >= 0)
        std::printf(" | %9.1f", z.dip);
    if (z.zamanAsimi > 0)
        std::printf("   (%d run(s) timed out)", z.zamanAsimi);
    if (z.zorlaBoyandi > 0)
        std::printf("   (%d run(s) painted by repaint())", z.zorlaBoyandi);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // Message boxes are recorded and answered at once: a failed load must
    // not leave the bench waiting for a click.
    ScriptedSeams seams;

    TestServer server(20000, {QStringLiteral("--big-dealer")});
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(error));
        return 1;
    }

    QTabWidget sekmeler;
    sekmeler.resize(1600, 800);
    Bayi buyuk;
    buyuk.ad = "BUYUK";
    Bayi demo;
    demo.ad = "DEMO";
    if (!girisYap(server, sekmeler, buyuk) || !girisYap(server, sekmeler, demo))
        return 1;

    std::printf(
        "dealers: BUYUK (account %d) and DEMO (account %d); %d run(s), medians; ratio = BUYUK / DEMO\n",
        buyuk.sbilgi.CARINO(), demo.sbilgi.CARINO(), runs);

    // ---------------------------------------------------- service calls
    std::printf("\n1. Service calls alone, on the bench's thread: connect + call (transfer and decoding of\n"
                "   the reply) | copy into a Table (LoadFromReader) | SayiFormatla | total; ms\n");
    std::printf("%-18s %-6s %7s | %9s %9s %9s | %9s %7s\n", "call", "dealer", "rows", "call", "copy",
                "format", "total", "ratio");
    struct Cagri
    {
        const char *ad;
        std::function<TableReader *(TServerMethods1Client &, qint32)> cagir;
    };
    const Cagri cagrilar[] = {
        {"OncekiSiparisler", [](TServerMethods1Client &i, qint32 c) { return i.OncekiSiparisler(c); }},
        {"BakiyelerVer2", [](TServerMethods1Client &i, qint32 c) { return i.BakiyelerVer2(c); }},
    };
    for (const Cagri &cagri : cagrilar) {
        const CagriOzeti d = cagriyiOlc(
            demo.bagc, runs, [&](TServerMethods1Client &i) { return cagri.cagir(i, demo.sbilgi.CARINO()); });
        const CagriOzeti b = cagriyiOlc(buyuk.bagc, runs, [&](TServerMethods1Client &i) {
            return cagri.cagir(i, buyuk.sbilgi.CARINO());
        });
        std::printf("%-18s %-6s %7lld | %9.1f %9.1f %9.1f | %9.1f %7s\n", cagri.ad, "DEMO",
                    qlonglong(d.satir), d.cagri, d.kopya, d.bicim, d.toplam, "");
        std::printf("%-18s %-6s %7lld | %9.1f %9.1f %9.1f | %9.1f %6.1fx\n", "", "BUYUK", qlonglong(b.satir),
                    b.cagri, b.kopya, b.bicim, b.toplam, oran(b.toplam, d.toplam));
    }

    UiBoslugu bosluk;
    sekmeler.show();
    QApplication::processEvents();

    // --------------------------------------------------- previous orders
    std::printf("\n2. \"Önceki Siparişler\" page (soncekiShow on the shown page): loaded = yuklemeBitti,\n"
                "   painted = the grid's rows painted after it; UI stall = longest gap between the ticks of\n"
                "   a 1 ms timer from the call to the paint (median / worst run); ratio of painted; ms\n");
    std::printf("%-6s %7s | %10s %10s %8s | %9s %9s\n", "dealer", "rows", "loaded", "painted", "ratio",
                "UI stall", "worst");
    Ozet oncekiDemo;
    for (Bayi *bayi : {&demo, &buyuk}) {
        auto *kap = new QWidget;
        sekmeler.addTab(kap, QString::fromLatin1(bayi->ad));
        auto *sayfa = new TOncekiSiparislerSayfasi(bayi->baglam, nullptr, kap);
        (new QVBoxLayout(kap))->addWidget(sayfa);
        // Bringing the tab forward shows the page, which loads it: a first
        // load outside the figures.
        std::vector<Olcum> olcumler;
        yuklemeyiOlc<TOncekiSiparislerSayfasi>(bosluk, [&] {
            sekmeler.setCurrentWidget(kap);
            return sayfa;
        });
        for (int i = 0; i < runs; ++i)
            olcumler.push_back(yuklemeyiOlc<TOncekiSiparislerSayfasi>(bosluk, [&] {
                sayfa->soncekiShow();
                return sayfa;
            }));
        const Ozet z = ozetle(olcumler);
        yukleSatiri(bayi->ad, z, bayi == &demo ? 0 : oncekiDemo.boyama);
        if (bayi == &demo)
            oncekiDemo = z;
        // Gone before the next page: brought forward again when another tab
        // closes, it would start a load of its own in the middle of a figure.
        sekmeler.removeTab(sekmeler.indexOf(kap));
        delete kap;
        QApplication::processEvents();
    }

    // ---------------------------------------------------------- balances
    std::printf("\n3. \"Bakiyeler\" tab (BakiyelerGom into a new tab page): from building the window to\n"
                "   yuklemeBitti (loaded), the rows painted, and the focused line's order footer\n"
                "   (dipYazildi); UI stall as above; ratio of painted; ms\n");
    std::printf("%-6s %7s | %10s %10s %8s | %9s %9s | %9s\n", "dealer", "rows", "loaded", "painted", "ratio",
                "UI stall", "worst", "footer");
    Ozet bakiyeDemo;
    for (Bayi *bayi : {&demo, &buyuk}) {
        std::vector<Olcum> olcumler;
        for (int i = 0; i < runs; ++i) {
            auto *sekme = new QWidget;
            sekmeler.addTab(sekme, QStringLiteral("Bakiyeler"));
            sekmeler.setCurrentWidget(sekme);
            QApplication::processEvents();
            olcumler.push_back(yuklemeyiOlc<Tbakiyesiparisler>(
                bosluk, [&] { return BakiyelerGom(bayi->baglam, sekme); }, true));
            // As the main window does when the tab is hidden.
            sekmeler.removeTab(sekmeler.indexOf(sekme));
            delete sekme;
            QApplication::processEvents();
        }
        const Ozet z = ozetle(olcumler);
        yukleSatiri(bayi->ad, z, bayi == &demo ? 0 : bakiyeDemo.boyama);
        if (bayi == &demo)
            bakiyeDemo = z;
    }
    // The window adds up its lines on the UI thread once they have come.
    std::printf(
        "   of which the totals alone (SiparisToplamHesapla over the loaded lines, on the UI thread):");
    for (Bayi *bayi : {&demo, &buyuk}) {
        Table satirlar;
        {
            const std::unique_ptr<Connection> c = bayi->bagc.clone();
            c->open();
            TServerMethods1Client istemci(c.get());
            if (TableReader *okuyucu = istemci.BakiyelerVer2(bayi->sbilgi.CARINO()))
                LoadFromReader(*okuyucu, satirlar);
            c->close();
        }
        SayiFormatla(satirlar);
        const double ms = medianMs(runs, [&] { SiparisToplamHesapla(satirlar); });
        std::printf(" %s %.1f ms (%lld lines)%s", bayi->ad, ms, qlonglong(satirlar.recordCount()),
                    bayi == &demo ? "," : "\n");
    }

    // ------------------------------------------------------ order detail
    std::printf("\n4. \"Sipariş Ayrıntısı\" loads for the dealer's newest order (on the UI thread, as the\n"
                "   window does): SiparisAyrintisiYukle (lines) and SiparisDipYukle (footer); ms\n");
    std::printf("%-6s %8s %7s | %10s %8s | %10s %8s\n", "dealer", "order", "lines", "lines ms", "ratio",
                "footer ms", "ratio");
    double satirDemo = 0;
    double dipDemo = 0;
    for (Bayi *bayi : {&demo, &buyuk}) {
        const int idno = bayi->oncekiler.indexOf(QStringLiteral("IDNO"));
        if (idno < 0 || bayi->oncekiler.recordCount() == 0) {
            std::printf("%-6s no orders loaded\n", bayi->ad);
            continue;
        }
        const qint32 siparis = bayi->oncekiler.value(0, idno).toInt();
        Table sepet;
        TSiparisDipAyrinti asagi;
        bool tamam = true;
        const double satirMs =
            medianMs(runs, [&] { tamam = SiparisAyrintisiYukle(bayi->baglam, sepet, siparis) && tamam; });
        const double dipMs =
            medianMs(runs, [&] { tamam = SiparisDipYukle(bayi->baglam, asagi, siparis) && tamam; });
        const bool taban = bayi == &demo;
        std::printf("%-6s %8d %7lld | %10.1f %7.1fx | %10.1f %7.1fx%s\n", bayi->ad, siparis,
                    qlonglong(sepet.recordCount()), satirMs, taban ? 1.0 : oran(satirMs, satirDemo), dipMs,
                    taban ? 1.0 : oran(dipMs, dipDemo), tamam ? "" : "   (a load failed)");
        if (taban) {
            satirDemo = satirMs;
            dipDemo = dipMs;
        }
    }

    const QStringList olaylar = seams.events();
    std::printf("\nmessages shown during the bench: %s\n",
                olaylar.isEmpty() ? "none" : qPrintable(olaylar.join(QStringLiteral("; "))));
    return 0;
}
