/*
 * Starts the server process: it prepares the environment for offscreen painting, caps log output
 * per category, and turns the command line into a ServerConfig. Then it takes one path: printing
 * the demo logins, binding the last workstation, or starting the server and running Qt's event
 * loop. Out-of-range option values are clamped rather than rejected. Only a certificate without a
 * key (or the reverse), or a database address starting with "postgres", ends the run early with
 * exit code 2; a failed start exits with 1.
 */
#include "server/demo/demodata.h"
#include "server/demo/yukbayileri.h"
#include "server/log/gunluksiniri.h"
#include "server/operator.h"
#include "server/server.h"
#include "table/bellekayari.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>

#include <unistd.h>

using namespace zelvora::server;

int main(int argc, char *argv[])
{
    zelvora::BuyukSonuclarIcinBellek();
    // Pictures and documents are painted with QPainter, which needs a GUI
    // application object; the server never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fallback folder is named after the temp dir and the user id, so each user gets their
    // own. Owner-only permissions are set because Qt insists on them for this folder. Both
    // variables must be set before the QGuiApplication below is created.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder even for offscreen painting.
        const QByteArray dir = QDir::tempPath().toUtf8() + "/zelvora-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(dir));
        QFile::setPermissions(QString::fromUtf8(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvora-server"));
    // A line per refusal or dropped connection is what an operator needs,
    // until a crowd or a broken client makes it a million of them.
    GunlukSiniriKur(20);
    // Writing to a socket the peer has closed then fails with an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zelvora B2B uygulama sunucusu ve web sunucusu"));
    parser.addHelpOption();
    const QCommandLineOption portOpt(QStringLiteral("port"),
                                     QStringLiteral("Servis portu (varsayılan 9090)."),
                                     QStringLiteral("port"), QStringLiteral("9090"));
    const QCommandLineOption httpOpt(QStringLiteral("http-port"),
                                     QStringLiteral("Web portu (varsayılan 8080)."), QStringLiteral("port"),
                                     QStringLiteral("8080"));
    const QCommandLineOption hostOpt(QStringLiteral("host"),
                                     QStringLiteral("Dinlenecek adres (varsayılan 127.0.0.1)."),
                                     QStringLiteral("adres"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption dataOpt(QStringLiteral("data"),
                                     QStringLiteral("Veri klasörü (varsayılan ./zelvora-data)."),
                                     QStringLiteral("klasör"), QStringLiteral("zelvora-data"));
    const QCommandLineOption dbOpt(
        QStringLiteral("db"),
        QStringLiteral("Veritabanı: SQLite dosya yolu (PostgreSQL adresleri henüz yok)."),
        QStringLiteral("adres"));
    const QCommandLineOption itemsOpt(
        QStringLiteral("items"),
        QStringLiteral("İlk açılışta üretilecek demo stok sayısı (varsayılan 20000)."),
        QStringLiteral("sayı"), QStringLiteral("20000"));
    const QCommandLineOption bigDealerOpt(
        QStringLiteral("big-dealer"),
        QStringLiteral("İlk açılışta demo verisine 2.000 açık siparişli BUYUK bayisini (şifre 1234) ekle."));
    const QCommandLineOption loadDealersOpt(
        QStringLiteral("load-dealers"),
        QStringLiteral("İlk açılışta demo verisine yük testi için N bayi ekle (0-5000; YUK0001…, şifre "
                       "kullanıcı adı ve \"!\", ör. YUK0001!)."),
        QStringLiteral("sayı"), QStringLiteral("0"));
    const QCommandLineOption workersOpt(
        QStringLiteral("workers"),
        QStringLiteral("Aynı anda hizmet verilen bağlantı sayısı (varsayılan 16)."), QStringLiteral("sayı"),
        QStringLiteral("16"));
    const QCommandLineOption timeoutOpt(
        QStringLiteral("read-timeout"),
        QStringLiteral("Boşta kalan bağlantının kapatıldığı ve bir isteğin tamamlanması gereken süre, ms "
                       "(varsayılan 30000)."),
        QStringLiteral("ms"), QStringLiteral("30000"));
    const QCommandLineOption tlsCertOpt(
        QStringLiteral("tls-cert"),
        QStringLiteral(
            "Servis portunda ve web sitesinde TLS: PEM sertifika dosyası (yoksa anahtarıyla birlikte "
            "kendinden imzalı yapılır)."),
        QStringLiteral("dosya"));
    const QCommandLineOption tlsKeyOpt(QStringLiteral("tls-key"),
                                       QStringLiteral("TLS için PEM özel anahtar dosyası."),
                                       QStringLiteral("dosya"));
    const QCommandLineOption maxConnOpt(
        QStringLiteral("max-connections"),
        QStringLiteral("Her portta aynı anda açık en çok bağlantı (varsayılan 8192)."),
        QStringLiteral("sayı"), QStringLiteral("8192"));
    const QCommandLineOption perAddressOpt(
        QStringLiteral("max-per-address"),
        QStringLiteral("Her portta bir kaynak adresten açık en çok bağlantı (varsayılan 512)."),
        QStringLiteral("sayı"), QStringLiteral("512"));
    const QCommandLineOption strictOpt(QStringLiteral("no-demo-binding"),
                                       QStringLiteral("Tanınmayan iş istasyonlarını demo bayiye bağlama."));
    const QCommandLineOption bindOpt(
        QStringLiteral("bind-last"),
        QStringLiteral("Son görülen iş istasyonunu verilen kullanıcı adına bağla ve çık (ör. TEMSILCI1)."),
        QStringLiteral("kullanıcı"));
    const QCommandLineOption loginsOpt(
        QStringLiteral("list-logins"),
        QStringLiteral("Demo verisinin kullanıcı adlarını ve şifrelerini yaz ve çık."));
    parser.addOptions({portOpt, httpOpt, hostOpt, dataOpt, dbOpt, itemsOpt, bigDealerOpt, loadDealersOpt,
                       workersOpt, timeoutOpt, maxConnOpt, perAddressOpt, tlsCertOpt, tlsKeyOpt, strictOpt,
                       bindOpt, loginsOpt});
    // Exits on its own for --help or an unknown option.
    parser.process(app);

    // Handled before any other option is read, so it works whatever else is given.
    if (parser.isSet(loginsOpt)) {
        auto line = [](const QString &user, const QString &password, const QString &kind,
                       const QString &role) {
            // Columns are padded to 12, 13 and 5 characters; a longer value is not cut, so it
            // pushes the later columns right.
            std::printf("%s\n", qPrintable(user.leftJustified(12) + password.leftJustified(13) +
                                           kind.leftJustified(5) + role));
        };
        line(QStringLiteral("KULLANICI"), QStringLiteral("ŞİFRE"), QStringLiteral("TİP"),
             QStringLiteral("AÇIKLAMA"));
        for (const DemoLogin &l : demoLogins())
            line(l.user, l.password, QString::number(l.kind), l.role);
        return 0;
    }

    ServerConfig config;
    // A value that is not a number reads as 0.
    config.port = quint16(parser.value(portOpt).toUInt());
    config.httpPort = quint16(parser.value(httpOpt).toUInt());
    config.host = parser.value(hostOpt);
    config.dataDir = parser.value(dataOpt);
    // A missing or non-numeric count gives 0, which becomes 1.
    config.items = std::max(1, parser.value(itemsOpt).toInt());
    config.bigDealer = parser.isSet(bigDealerOpt);
    config.loadDealers = std::clamp(parser.value(loadDealersOpt).toInt(), 0, enCokYukBayisi);
    // Workers 1 to 256, timeout 100 ms to one hour, total connections 1 to 1,000,000.
    config.workers = std::clamp(parser.value(workersOpt).toInt(), 1, 256);
    config.readTimeoutMs = std::clamp(parser.value(timeoutOpt).toInt(), 100, 3600000);
    config.maxConnections = std::clamp(parser.value(maxConnOpt).toInt(), 1, 1000000);
    // Must follow maxConnections: the per-address limit never exceeds the total, so
    // --max-connections 100 with the default 512 gives 100.
    config.maxConnectionsPerAddress =
        std::clamp(parser.value(perAddressOpt).toInt(), 1, config.maxConnections);
    config.tlsCert = parser.value(tlsCertOpt);
    config.tlsKey = parser.value(tlsKeyOpt);
    // Certificate and key come together or not at all; one alone stops the run before anything is
    // opened.
    if (config.tlsCert.isEmpty() != config.tlsKey.isEmpty()) {
        std::fprintf(stderr, "zelvora-server: --tls-cert ve --tls-key birlikte verilmeli.\n");
        return 2;
    }
    // Demo binding is on unless --no-demo-binding is given.
    config.bindUnknownWorkstations = !parser.isSet(strictOpt);
    if (parser.isSet(dbOpt)) {
        const QString db = parser.value(dbOpt);
        // Any value starting with "postgres" is refused; every other value is taken as a SQLite
        // file path. Without --db, dbPath keeps the value ServerConfig starts with.
        if (db.startsWith(QLatin1String("postgres"))) {
            std::fprintf(stderr, "zelvora-server: PostgreSQL desteği bu sürümde yok; SQLite kullanın.\n");
            return 2;
        }
        config.dbPath = db;
    }

    // Runs after the config is complete, so it uses the same data folder and database as the
    // server would. It returns its own exit code and never starts the server.
    if (parser.isSet(bindOpt))
        return bindLastWorkstation(config, parser.value(bindOpt));

    Server server(config);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "zelvora-server: başlatılamadı: %s\n", qPrintable(error));
        return 1;
    }
    if (server.config().bindUnknownWorkstations)
        std::fprintf(stderr,
                     "\n*** DEMO KİPİ: tanınmayan her iş istasyonu demo bayi hesabına bağlanır. ***\n"
                     "*** Gerçek kullanımda --no-demo-binding ile başlatın.                  ***\n\n");
    // Ports are read back from the server after it started.
    std::printf("zelvora-server listening tcp=%u http=%u host=%s db=%s\n", unsigned(server.port()),
                unsigned(server.httpPort()), qPrintable(config.host), qPrintable(server.config().dbPath));
    // Flushed at once because stdout is fully buffered when it is a pipe, and a parent process
    // waiting for this line would otherwise not see it.
    std::fflush(stdout);
    // The server runs until the Qt event loop quits; its result is the exit code.
    return app.exec();
}
