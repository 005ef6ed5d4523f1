/*
 * Turns the figures gathered during a load run into a plain-text report on stdout: a table of
 * tallies and latency percentiles per operation plus a pooled row, the scheduling and throughput
 * totals, the server's /proc readings, and a summary of the server's log. Caller threads feed
 * Recorder::record, which holds its mutex for each call; printReport reads the recorder together
 * with the scheduler's RunTotals, the set-up description and the server readings. The small
 * helpers each format a single value.
 */
#include "report.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace zelvora::load {

namespace {

// Nearest rank: rank = ceil(p·n), at least 1 and at most n. With n = 200 and p = 0.95 the rank is
// 190, giving sorted[189]; with n = 3 and p = 0.5, ceil(1.5) = 2 gives sorted[1]. An empty sample
// gives 0.
double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    // Nearest rank.
    const auto rank = size_t(std::max(1.0, std::ceil(p * double(sorted.size()))));
    return sorted[std::min(rank, sorted.size()) - 1];
}

void line(const QString &text)
{
    // Every report line goes through stdio, which is why printReport flushes stdout at the end.
    std::printf("%s\n", qPrintable(text));
}

QString cut(const QString &text)
{
    return text.size() > 100 ? text.left(100) + QStringLiteral("…") : text;
}

// The member pointer picks the field. A scale above 1 prints one decimal, so 1024 turns kB into
// MB, and scale 1 prints a whole number. A reading that was never taken prints "-".
QString reading(const ProcReading &r, qint64 ProcReading::*field, double scale)
{
    if (!r.ok)
        return QStringLiteral("-");
    return QString::number(double(r.*field) / scale, 'f', scale > 1 ? 1 : 0);
}

QString readingInt(const ProcReading &r, int ProcReading::*field)
{
    return r.ok ? QString::number(r.*field) : QStringLiteral("-");
}

// The log's size and its most frequent kinds of line (numbers and quoted
// words folded), to see whether load floods it.
void printLog(const QString &path, double seconds)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        line(QStringLiteral("server log: cannot read %1").arg(path));
        return;
    }
    // Static, so each pattern is compiled only once.
    static const QRegularExpression numbers(QStringLiteral("[0-9]+"));
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    QHash<QString, qint64> kinds;
    qint64 lines = 0;
    // The size covers the whole file, including anything logged before the run started.
    const qint64 bytes = f.size();
    while (!f.atEnd()) {
        QString l = QString::fromUtf8(f.readLine()).trimmed();
        if (l.isEmpty())
            continue;
        ++lines;
        // Quoted text is folded first, so digits inside quotes vanish with the quote: `conn 12
        // from "a 5"` becomes `conn # from "…"`.
        l.replace(quoted, QStringLiteral("\"…\"")).replace(numbers, QStringLiteral("#"));
        // Keying on the first 90 characters counts lines that differ only past that point as one
        // kind.
        ++kinds[l.left(90)];
    }
    line(QStringLiteral("server log: %1 lines, %2 KB over the whole life of the server (%3 lines/s of the "
                        "run's length)")
             .arg(lines)
             .arg(double(bytes) / 1024, 0, 'f', 1)
             .arg(seconds > 0 ? double(lines) / seconds : 0, 0, 'f', 1));
    QList<QPair<qint64, QString>> top;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        top.append({it.value(), it.key()});
    // Sorted by count, highest first; kinds with equal counts come in no fixed order.
    std::sort(top.begin(), top.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < std::min<qsizetype>(4, top.size()); ++i)
        line(QStringLiteral("  %1 × %2").arg(top[i].first, 6).arg(top[i].second));
}

} // namespace

void Recorder::record(Op op, Tally tally, double latencyMs, const QString &text)
{
    // Every caller thread records here, so one mutex guards the tallies, the latency lists and the
    // first texts.
    const std::lock_guard lock(m_mutex);
    PerOp &p = m_ops[size_t(op)];
    ++p.tallies[size_t(tally)];
    // Refused and failed calls add no latency, so they never shape the percentiles.
    if (tally == Tally::Ok || tally == Tally::Empty || tally == Tally::Error)
        p.latencyMs.push_back(latencyMs);
    QString *first = tally == Tally::Error     ? &p.firstError
                     : tally == Tally::Refused ? &p.firstRefused
                     : tally == Tally::Failed  ? &p.firstFailure
                                               : nullptr;
    // Only the first text of each kind is kept per operation. An empty text is stored as "(no
    // text)", so the slot still counts as filled and later texts do not replace it.
    if (first && first->isEmpty())
        *first = text.isEmpty() ? QStringLiteral("(no text)") : text;
}

void printReport(const RunDescription &description, const RunTotals &totals, const Recorder &recorder,
                 const ServerReadings &server)
{
    line(QStringLiteral("zelvora-load against %1").arg(description.target));
    for (const QString &l : description.lines)
        line(QStringLiteral("  ") + l);
    line(QString());
    line(QStringLiteral(
        "latency in ms from each call's due time, over the answered calls (ok, empty, error)"));
    line(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13")
             .arg(QStringLiteral("op"), -7)
             .arg(QStringLiteral("calls"), 7)
             .arg(QStringLiteral("ok"), 7)
             .arg(QStringLiteral("empty"), 6)
             .arg(QStringLiteral("error"), 6)
             .arg(QStringLiteral("busy"), 6)
             .arg(QStringLiteral("failed"), 6)
             .arg(QStringLiteral("n/start"), 7)
             .arg(QStringLiteral("unfin"), 6)
             .arg(QStringLiteral("p50"), 8)
             .arg(QStringLiteral("p95"), 8)
             .arg(QStringLiteral("p99"), 8)
             .arg(QStringLiteral("max"), 8));

    // The pooled row gathers the raw tallies and latencies of every operation, so its percentiles
    // come from all samples together rather than from averaging the per-operation figures.
    Recorder::PerOp all;
    qint64 allNotStarted = 0, allUnfinished = 0;
    QStringList firsts;
    // Sorts a copy because the recorder is const. The calls column is the sum of the five tallies;
    // not-started and unfinished counts arrive separately from RunTotals.
    auto row = [&](const QString &name, const Recorder::PerOp &p, qint64 notStarted, qint64 unfinished) {
        std::vector<double> sorted = p.latencyMs;
        std::sort(sorted.begin(), sorted.end());
        qint64 calls = 0;
        for (qint64 n : p.tallies)
            calls += n;
        line(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13")
                 .arg(name, -7)
                 .arg(calls, 7)
                 .arg(p.tallies[size_t(Tally::Ok)], 7)
                 .arg(p.tallies[size_t(Tally::Empty)], 6)
                 .arg(p.tallies[size_t(Tally::Error)], 6)
                 .arg(p.tallies[size_t(Tally::Refused)], 6)
                 .arg(p.tallies[size_t(Tally::Failed)], 6)
                 .arg(notStarted, 7)
                 .arg(unfinished, 6)
                 .arg(percentile(sorted, 0.50), 8, 'f', 1)
                 .arg(percentile(sorted, 0.95), 8, 'f', 1)
                 .arg(percentile(sorted, 0.99), 8, 'f', 1)
                 .arg(sorted.empty() ? 0.0 : sorted.back(), 8, 'f', 1));
    };
    // Walks the operations by index and casts back to Op, so each index from 0 to OpCount-1 must
    // name an operation. The first texts are collected here and printed after the table.
    for (int i = 0; i < OpCount; ++i) {
        const Recorder::PerOp &p = recorder.perOp()[size_t(i)];
        const QString name = QLatin1String(opName(Op(i)));
        row(name, p, totals.notStarted[size_t(i)], totals.unfinished[size_t(i)]);
        for (size_t t = 0; t < p.tallies.size(); ++t)
            all.tallies[t] += p.tallies[t];
        all.latencyMs.insert(all.latencyMs.end(), p.latencyMs.begin(), p.latencyMs.end());
        allNotStarted += totals.notStarted[size_t(i)];
        allUnfinished += totals.unfinished[size_t(i)];
        if (!p.firstError.isEmpty())
            firsts << QStringLiteral("  %1 first error: %2").arg(name, cut(p.firstError));
        if (!p.firstRefused.isEmpty())
            firsts << QStringLiteral("  %1 first busy/refused: %2").arg(name, cut(p.firstRefused));
        if (!p.firstFailure.isEmpty())
            firsts << QStringLiteral("  %1 first failure: %2").arg(name, cut(p.firstFailure));
    }
    row(QStringLiteral("all"), all, allNotStarted, allUnfinished);
    line(QStringLiteral("  empty: a search without hits, an empty basket read, an order with nothing marked "
                        "(false), a mark with an empty basket (no call sent)"));
    line(QStringLiteral("  busy: connect refused, closed without an answer, or a \"database busy\" error; "
                        "n/start: due while every caller was busy; unfin: given up at the end"));
    for (const QString &f : firsts)
        line(f);
    line(QString());

    // Answered calls are ok, empty and error. Throughput divides them by totalSeconds, which
    // includes the grace wait, while the due rate divides scheduled calls by sendSeconds. For
    // example, 6000 calls due over 29.99 s print as 200.0/s.
    const qint64 completed = all.tallies[size_t(Tally::Ok)] + all.tallies[size_t(Tally::Empty)] +
                             all.tallies[size_t(Tally::Error)];
    line(QStringLiteral("due: %1 calls in %2 s (%3/s); answered: %4 in %5 s, throughput %6 calls/s against "
                        "%7/s asked; %8 of the reads were made to open the basket page before a mark")
             .arg(totals.scheduled)
             .arg(totals.sendSeconds, 0, 'f', 1)
             .arg(totals.sendSeconds > 0 ? double(totals.scheduled) / totals.sendSeconds : 0, 0, 'f', 1)
             .arg(completed)
             .arg(totals.totalSeconds, 0, 'f', 1)
             .arg(totals.totalSeconds > 0 ? double(completed) / totals.totalSeconds : 0, 0, 'f', 1)
             .arg(description.askedRate, 0, 'f', 0)
             .arg(recorder.extraReads()));
    line(QStringLiteral("not started (every caller busy): %1; unfinished after the grace time: %2; "
                        "busy/refused by the server: %3")
             .arg(allNotStarted)
             .arg(allUnfinished)
             .arg(all.tallies[size_t(Tally::Refused)]));
    line(QStringLiteral("handed to a caller late by: p99 %1 ms, max %2 ms (counted in the latencies)")
             .arg(totals.lateP99Ms, 0, 'f', 2)
             .arg(totals.lateMaxMs, 0, 'f', 2));
    line(QString());

    // Without a pid no readings were taken, so the section is replaced by a hint.
    if (server.pid <= 0) {
        line(QStringLiteral("server /proc readings: none (give --pid with --port)"));
    } else {
        line(QStringLiteral("server pid %1          start      end     peak").arg(server.pid));
        line(QStringLiteral("  RSS (MB)        %1 %2 %3")
                 .arg(reading(server.start, &ProcReading::rssKb, 1024), 8)
                 .arg(reading(server.end, &ProcReading::rssKb, 1024), 8)
                 .arg(reading(server.peak, &ProcReading::rssKb, 1024), 8));
        line(QStringLiteral("  private (MB)    %1 %2 %3")
                 .arg(reading(server.start, &ProcReading::anonKb, 1024), 8)
                 .arg(reading(server.end, &ProcReading::anonKb, 1024), 8)
                 .arg(reading(server.peak, &ProcReading::anonKb, 1024), 8));
        line(QStringLiteral("  threads         %1 %2 %3")
                 .arg(readingInt(server.start, &ProcReading::threads), 8)
                 .arg(readingInt(server.end, &ProcReading::threads), 8)
                 .arg(readingInt(server.peak, &ProcReading::threads), 8));
        line(QStringLiteral("  open fds        %1 %2 %3")
                 .arg(readingInt(server.start, &ProcReading::fds), 8)
                 .arg(readingInt(server.end, &ProcReading::fds), 8)
                 .arg(readingInt(server.peak, &ProcReading::fds), 8));
        // The peak column comes from samples every half second and can miss a short spike; the
        // VmHWM figure at the end is the process's own largest RSS.
        line(QStringLiteral("  (peak: sampled every 0.5 s; VmHWM at the end %1 MB)")
                 .arg(reading(server.end, &ProcReading::hwmKb, 1024)));
    }
    // A log path is set only for a server the tool started itself.
    if (!server.logPath.isEmpty())
        printLog(server.logPath, totals.totalSeconds);
    std::fflush(stdout);
}

} // namespace zelvora::load
