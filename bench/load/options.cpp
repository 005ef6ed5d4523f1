#include "options.h"

#include "server/demo/yukbayileri.h"

#include <QCommandLineParser>

#include <cstdio>

namespace zelvora::load {

namespace {

// Printed by --help above the option list; the ranges and combinations it describes are the ones
// parseOptions checks.
const char *const description =
    "Open-loop load test of a zelvora-server on this machine.\n"
    "\n"
    "Calls arrive at --rate per second in total (Poisson arrivals unless --arrivals even),\n"
    "each for one of the first --dealers generated load dealers (YUK0001…, who log in\n"
    "once before the measured part), each on a new connection as the client makes them,\n"
    "from the source addresses 127.0.0.1 … 127.0.0.K in turn. At most --concurrency calls\n"
    "are in flight; a call due while all callers are busy is not started but counted.\n"
    "Latency counts from each call's due time, so a late sender hides no slow server.\n"
    "\n"
    "Either --port P (a server already running, started with --load-dealers N for\n"
    "N >= --dealers; --pid PID adds its /proc readings) or --start ITEMS (its own server\n"
    "on a fresh temporary store, with --load-dealers and raised connection limits).\n"
    "\n"
    "The mix, as weights: search = StokAraGetir with a brand or code prefix; stock =\n"
    "StokAraGetir with a longer, narrower text (the stock list fills itself by search\n"
    "alone); add = SepetEkle2 of an item found; read = SepetVer2; mark =\n"
    "SepetSecimGuncelle of a line seen on a read; order = SiparisKaydet3 of the marked\n"
    "lines, as the basket page sends it.\n"
    "\n"
    "Stops after --duration seconds or --calls calls, whichever comes first, waits at\n"
    "most --grace seconds for the calls in flight, then prints the report.";

// Stores a decimal option in `out` only when it is given and lies within [lo, hi]; an option not
// given passes and leaves `out` unchanged.
bool number(const QCommandLineParser &p, const QCommandLineOption &o, double lo, double hi, double &out,
            QString &error)
{
    if (!p.isSet(o))
        return true;
    bool ok = false;
    const double v = p.value(o).toDouble(&ok);
    if (!ok || v < lo || v > hi) {
        // The two-argument arg fills %1 and %2 together, then lo and hi fill %3 and %4, giving for
        // example "--rate 0: give a number from 0.01 to 100000".
        error = QStringLiteral("--%1 %2: give a number from %3 to %4")
                    .arg(o.names().first(), p.value(o))
                    .arg(lo)
                    .arg(hi);
        return false;
    }
    out = v;
    return true;
}

// The same check for whole numbers: the text is read as a 64-bit integer and checked against [lo,
// hi] before it is converted to T.
template<class T>
bool whole(const QCommandLineParser &p, const QCommandLineOption &o, qint64 lo, qint64 hi, T &out,
           QString &error)
{
    if (!p.isSet(o))
        return true;
    bool ok = false;
    // A decimal such as "2.5" fails toLongLong and is rejected.
    const qint64 v = p.value(o).toLongLong(&ok);
    if (!ok || v < lo || v > hi) {
        error = QStringLiteral("--%1 %2: give a whole number from %3 to %4")
                    .arg(o.names().first(), p.value(o))
                    .arg(lo)
                    .arg(hi);
        return false;
    }
    out = T(v);
    return true;
}

} // namespace

bool parseOptions(const QStringList &arguments, Options &options, bool &helpShown, QString &error)
{
    helpShown = false;
    QCommandLineParser p;
    p.setApplicationDescription(QString::fromUtf8(description));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Server address; loopback only (default 127.0.0.1)."),
                                  QStringLiteral("address"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port of a running server."),
                                  QStringLiteral("P"));
    const QCommandLineOption pid(QStringLiteral("pid"),
                                 QStringLiteral("Process id of that server, for its RSS, threads and fds."),
                                 QStringLiteral("PID"));
    const QCommandLineOption start(QStringLiteral("start"),
                                   QStringLiteral("Start an own server with this many items."),
                                   QStringLiteral("ITEMS"));
    const QCommandLineOption workers(QStringLiteral("server-workers"),
                                     QStringLiteral("--workers of the own server (default: the server's)."),
                                     QStringLiteral("N"));
    const QCommandLineOption dealers(
        QStringLiteral("dealers"), QStringLiteral("Dealers taking part (default 50)."), QStringLiteral("N"));
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("Calls per second in total (default 200)."),
                                  QStringLiteral("R"));
    const QCommandLineOption arrivals(QStringLiteral("arrivals"),
                                      QStringLiteral("poisson (default) or even."), QStringLiteral("kind"));
    const QCommandLineOption concurrency(QStringLiteral("concurrency"),
                                         QStringLiteral("Calls in flight at most (default 256)."),
                                         QStringLiteral("C"));
    const QCommandLineOption mix(QStringLiteral("mix"),
                                 QStringLiteral("Weights (default %1).").arg(mixText(defaultMix())),
                                 QStringLiteral("weights"));
    const QCommandLineOption sources(QStringLiteral("sources"),
                                     QStringLiteral("Source addresses 127.0.0.1 … 127.0.0.K (default 16)."),
                                     QStringLiteral("K"));
    const QCommandLineOption duration(QStringLiteral("duration"),
                                      QStringLiteral("Seconds of load (default 30)."), QStringLiteral("S"));
    const QCommandLineOption calls(QStringLiteral("calls"),
                                   QStringLiteral("Stop after this many calls were due, if sooner."),
                                   QStringLiteral("N"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("Milliseconds one call may take (default 10000)."),
                                     QStringLiteral("ms"));
    const QCommandLineOption grace(
        QStringLiteral("grace"),
        QStringLiteral("Seconds to wait for calls in flight at the end (default 5)."), QStringLiteral("S"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the arrivals and picks (default 1)."),
                                  QStringLiteral("N"));
    p.addOptions({help, host, port, pid, start, workers, dealers, rate, arrivals, concurrency, mix, sources,
                  duration, calls, timeout, grace, seed});
    // Unknown options and options missing their value stop here with the parser's own message.
    if (!p.parse(arguments)) {
        error = p.errorText();
        return false;
    }
    // Help goes to stdout and returns success before any other check, so main exits with 0 even
    // when the other options given would be rejected.
    if (p.isSet(help)) {
        std::printf("%s", qPrintable(p.helpText()));
        helpShown = true;
        return true;
    }
    if (!p.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument %1 (see --help)").arg(p.positionalArguments().first());
        return false;
    }
    // Exactly one of --port and --start must be given; giving both or neither is an error.
    if (p.isSet(port) == p.isSet(start)) {
        error = QStringLiteral("give either --port P (a running server) or --start ITEMS (an own server)");
        return false;
    }
    // An own server's pid comes from the server itself, so --pid only makes sense with a running
    // one.
    if (p.isSet(pid) && !p.isSet(port)) {
        error = QStringLiteral("--pid goes with --port; an own server's readings are taken anyway");
        return false;
    }
    if (p.isSet(host))
        options.host = p.value(host);
    if (p.isSet(start) && p.isSet(host) && options.host != QLatin1String("127.0.0.1")) {
        error = QStringLiteral("--start: the own server listens on 127.0.0.1; leave --host out");
        return false;
    }
    if (p.isSet(workers) && !p.isSet(start)) {
        error = QStringLiteral("--server-workers goes with --start");
        return false;
    }
    // Only the exact words "poisson" and "even" are accepted; without --arrivals the kind already
    // in Options stays.
    if (p.isSet(arrivals)) {
        const QString a = p.value(arrivals);
        if (a == QLatin1String("poisson")) {
            options.arrivals = Arrivals::Poisson;
        } else if (a == QLatin1String("even")) {
            options.arrivals = Arrivals::Even;
        } else {
            error = QStringLiteral("--arrivals %1: give poisson or even").arg(a);
            return false;
        }
    }
    // A rejected mix leaves options.mix unchanged, since parseMix writes it only on success.
    if (p.isSet(mix) && !parseMix(p.value(mix), options.mix, error))
        return false;
    return whole(p, port, 1, 65535, options.port, error) && whole(p, pid, 1, 1 << 30, options.pid, error) &&
           whole(p, start, 1, 2000000, options.startItems, error) &&
           whole(p, workers, 1, 256, options.serverWorkers, error) &&
           whole(p, dealers, 1, server::enCokYukBayisi, options.dealers, error) &&
           number(p, rate, 0.01, 100000, options.rate, error) &&
           whole(p, concurrency, 1, 4096, options.concurrency, error) &&
           whole(p, sources, 1, 254, options.sources, error) &&
           number(p, duration, 0.1, 3600, options.durationS, error) &&
           whole(p, calls, 1, qint64(1) << 40, options.calls, error) &&
           whole(p, timeout, 10, 600000, options.timeoutMs, error) &&
           number(p, grace, 0, 600, options.graceS, error) &&
           whole(p, seed, 0, 0xffffffffLL, options.seed, error);
}

} // namespace zelvora::load
