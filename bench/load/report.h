#pragma once

#include "caller.h"
#include "operations.h"
#include "procstat.h"
#include "scheduler.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace zelvora::load {

// How one finished call counts in the report.
enum class Tally
{
    Ok,
    Empty,   // the ordinary "nothing" answer
    Error,   // an error answer, or an answer the operation should not give
    Refused, // refused or dropped by the server, or its "busy" error answer
    Failed,  // timed out or broke on our side
};

// The finished calls of a run, collected from every caller thread.
class Recorder
{
public:
    // `latencyMs` counts from the call's due time; only answered calls
    // (ok, empty, error) go into the percentiles.
    void record(Op op, Tally tally, double latencyMs, const QString &text);

    struct PerOp
    {
        std::array<qint64, 5> tallies{}; // by Tally
        QString firstError, firstRefused, firstFailure;
        std::vector<double> latencyMs;
    };
    // A read the tool added before a mark, to open the basket page first.
    void noteExtraRead() { ++m_extraReads; }
    qint64 extraReads() const { return m_extraReads; }

    // The figures so far; call once the callers have stopped.
    const std::array<PerOp, OpCount> &perOp() const { return m_ops; }

private:
    std::mutex m_mutex;
    std::array<PerOp, OpCount> m_ops;
    std::atomic<qint64> m_extraReads{0};
};

// What the report says about the set-up, in a few lines.
struct RunDescription
{
    QString target;    // "127.0.0.1:9090 (own server, 20000 items)"
    QStringList lines; // asked rate, arrivals, mix, texts…
    double askedRate = 0;
};

struct ServerReadings
{
    qint64 pid = 0;
    ProcReading start, end, peak;
    QString logPath; // our own server's log; empty for an outside server
};

void printReport(const RunDescription &description, const RunTotals &totals, const Recorder &recorder,
                 const ServerReadings &server);

} // namespace zelvora::load
