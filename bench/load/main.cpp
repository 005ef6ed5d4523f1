// zelvora-load: many dealers calling a server on this machine at a steady
// rate, each call on a new connection as the client makes them; prints the
// latency per operation, the throughput against the rate asked, and the
// server's memory, threads and descriptors before and after. See --help.
#include "caller.h"
#include "dealers.h"
#include "operations.h"
#include "options.h"
#include "procstat.h"
#include "report.h"
#include "scheduler.h"
#include "testserver.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <csignal>

using namespace zelvora;
using namespace zelvora::load;

namespace {

// Prints the message on stderr after the program's name and returns exit status 1, so each failed
// step in main can end with `return fail(...)`.
int fail(const QString &message)
{
    std::fprintf(stderr, "zelvora-load: %s\n", qPrintable(message));
    return 1;
}

// Maps one call's outcome to the count it goes under; `text` gets the reason recorded with it and
// stays empty for Ok and Empty answers.
Tally tallyOf(const CallResult &r, Op op, Dealer &dealer, QString &text)
{
    switch (r.outcome) {
    case Outcome::Answer:
        // Only a plain answer is judged, and judging can change the dealer: a read replaces the
        // lines his marks pick from, and a successful order clears them.
        switch (judgeAnswer(op, dealer, r.values, text)) {
        case Verdict::Ok:
            return Tally::Ok;
        case Verdict::Empty:
            return Tally::Empty;
        case Verdict::Wrong:
            return Tally::Error;
        }
        // A Verdict outside the three named ones counts as an error.
        return Tally::Error;
    case Outcome::ErrorAnswer:
        text = r.text;
        return Tally::Error;
    // Refusals are counted apart from failures; Failed and Aborted both count as Failed here.
    case Outcome::Refused:
        text = r.text;
        return Tally::Refused;
    case Outcome::Failed:
    case Outcome::Aborted:
        text = r.text;
        return Tally::Failed;
    }
    return Tally::Failed;
}

} // namespace

// Steps run in this order: parse the options, start an own server if asked, resolve the endpoints,
// log in and prepare the dealers, read the server, run the load, read it again, then print the
// report.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // With SIGPIPE ignored, a write to a connection the server has closed becomes a failed call
    // and does not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    Options options;
    bool helpShown = false;
    QString error;
    if (!parseOptions(app.arguments(), options, helpShown, error))
        return fail(error);
    if (helpShown)
        return 0;

    std::unique_ptr<TestServer> own;
    qint64 pid = options.pid;
    quint16 port = options.port;
    // An own server gets --load-dealers equal to --dealers, so every dealer taking part can log
    // in, and raised limits on connections in total and per address.
    if (options.startItems > 0) {
        QStringList args{QStringLiteral("--load-dealers"),    QString::number(options.dealers),
                         QStringLiteral("--max-connections"), QStringLiteral("60000"),
                         QStringLiteral("--max-per-address"), QStringLiteral("60000")};
        if (options.serverWorkers > 0)
            args << QStringLiteral("--workers") << QString::number(options.serverWorkers);
        std::fprintf(stderr, "zelvora-load: starting a server with %d items and %d load dealers…\n",
                     options.startItems, options.dealers);
        own = std::make_unique<TestServer>(options.startItems, args);
        if (!own->start(&error))
            return fail(QStringLiteral("the server did not start: ") + error);
        // The own server's port and pid take the place of the options' values, which parseOptions
        // leaves unset whenever --start is given.
        port = own->port();
        pid = own->pid();
    }

    const std::optional<Endpoint> server = loopbackEndpoint(options.host, port, error);
    if (!server)
        return fail(error);
    const std::vector<Endpoint> sources = sourceAddresses(*server, options.sources);

    const Setup setup(*server, sources, options.timeoutMs);
    std::vector<std::unique_ptr<Dealer>> dealers;
    // Every dealer logs in before anything is measured; a single failed login ends the program.
    if (!setup.logIn(options.dealers, dealers, error))
        return fail(error);
    Shared shared;
    QStringList notes;
    // The first dealer asks the setup questions for all of them; because of the short-circuit,
    // baskets are filled only after prepare has filled `shared`.
    if (!setup.prepare(*dealers.front(), shared, notes, error) || !setup.fillBaskets(dealers, shared, error))
        return fail(error);

    RunDescription description;
    description.target = QStringLiteral("%1:%2").arg(options.host).arg(port);
    if (own)
        description.target += QStringLiteral(" (own server, %1 items, fresh store)").arg(options.startItems);
    description.askedRate = options.rate;
    description.lines
        << QStringLiteral("%1 dealers logged in beforehand; %2 calls/s asked, %3 arrivals; %4 s%5")
               .arg(options.dealers)
               .arg(options.rate)
               .arg(options.arrivals == Arrivals::Poisson ? QStringLiteral("Poisson")
                                                          : QStringLiteral("even"))
               .arg(options.durationS)
               .arg(options.calls > 0 ? QStringLiteral(" or %1 calls").arg(options.calls) : QString())
        << QStringLiteral("at most %1 in flight; %2 source address(es); call timeout %3 ms; grace %4 s")
               .arg(options.concurrency)
               .arg(sources.size())
               .arg(options.timeoutMs)
               .arg(options.graceS)
        << QStringLiteral("mix: ") + mixText(options.mix);
    // The notes from prepare, such as the hits found for each text, are added to the run's
    // description.
    description.lines += notes;

    ServerReadings readings;
    readings.pid = pid;
    if (own)
        readings.logPath = own->dataDir() + QStringLiteral("/server.log");
    // The first /proc reading, taken before any load.
    readings.start = readProc(pid);

    Recorder recorder;
    // Shared by every call so the source addresses take turns: with 16 sources, the 17th call goes
    // out from the first one again.
    std::atomic<unsigned> nextSource{0};
    const auto timeout = std::chrono::milliseconds(options.timeoutMs);
    RunPlan plan;
    plan.rate = options.rate;
    plan.arrivals = options.arrivals;
    plan.concurrency = options.concurrency;
    plan.durationS = options.durationS;
    plan.maxCalls = options.calls;
    plan.graceS = options.graceS;
    plan.seed = options.seed;
    plan.mix = options.mix;
    plan.dealers = int(dealers.size());

    // One call and its record; false when the run ended first.
    auto run = [&](Op op, Dealer &dealer, quint32 pick, Clock::time_point due,
                   const std::atomic<bool> &abort) {
        const QByteArray frame = wire::encodeRequest(makeRequest(op, dealer, shared, pick));
        const Endpoint &source = sources[nextSource++ % sources.size()];
        // The deadline is counted from the send, now plus --timeout, while the latency below is
        // counted from the due time.
        const CallResult r = callOnce(*server, source, frame, Clock::now() + timeout, abort);
        // A call cut short by the end of the run is not recorded.
        if (r.outcome == Outcome::Aborted)
            return false;
        // A call due at 0 ms, sent at 30 ms and answered at 50 ms counts as 50 ms.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
        QString text;
        const Tally tally = tallyOf(r, op, dealer, text);
        recorder.record(op, tally, ms, text);
        return true;
    };
    ProcSampler sampler(pid);
    // Each job names a dealer index, an op, a pick and a due time; the callback returns false only
    // when one of its calls was aborted.
    const RunTotals totals = runOpenLoop(plan, [&](const Job &job, const std::atomic<bool> &abort) {
        Dealer &dealer = *dealers[size_t(job.dealer)];
        // The dealer's lines are empty until a read finds basket lines, and again after a
        // successful order.
        if (job.op == Op::Mark && !dealer.seesLines()) {
            // Nothing on his basket page since his last order: he opens it
            // first (a read of its own), and with nothing in it there is
            // nothing to mark.
            recorder.noteExtraRead();
            // The extra read is due now, so its latency is only its own; judging its answer
            // refreshes the lines the mark then picks from.
            if (!run(Op::Read, dealer, job.pick, Clock::now(), abort))
                return false;
            if (!dealer.seesLines()) {
                // With the basket still empty, the mark is recorded as Empty, with latency from
                // the job's due time, which includes the read it waited for.
                recorder.record(Op::Mark, Tally::Empty,
                                std::chrono::duration<double, std::milli>(Clock::now() - job.due).count(),
                                QString());
                return true;
            }
        }
        return run(job.op, dealer, job.pick, job.due, abort);
    });
    // Stops the sampling that ran during the load and takes its highest readings.
    readings.peak = sampler.stop();
    readings.end = readProc(pid);
    // When the end reading worked, each peak field becomes the larger of the sampled peak and the
    // end value, so the peak never shows less than the end.
    if (readings.end.ok) {
        readings.peak.ok = true;
        readings.peak.rssKb = std::max(readings.peak.rssKb, readings.end.rssKb);
        readings.peak.anonKb = std::max(readings.peak.anonKb, readings.end.anonKb);
        readings.peak.threads = std::max(readings.peak.threads, readings.end.threads);
        readings.peak.fds = std::max(readings.peak.fds, readings.end.fds);
    }

    printReport(description, totals, recorder, readings);
    return 0;
}
