#pragma once

#include "caller.h"
#include "operations.h"
#include "options.h"

#include <array>
#include <atomic>
#include <functional>

namespace zelvora::load {

// One arrival of the open loop: when it was due, what it does and for whom.
struct Job
{
    Clock::time_point due;
    Op op = Op::Search;
    int dealer = 0;
    quint32 pick = 0; // chooses the text, item or line
};

struct RunPlan
{
    double rate = 200;
    Arrivals arrivals = Arrivals::Poisson;
    int concurrency = 256;
    double durationS = 30;
    qint64 maxCalls = 0; // 0: none
    double graceS = 5;
    quint32 seed = 1;
    Mix mix{};
    int dealers = 1;
};

struct RunTotals
{
    qint64 scheduled = 0;
    std::array<qint64, OpCount> notStarted{}; // every caller was busy at the due time
    std::array<qint64, OpCount> unfinished{}; // still in flight when the grace time ran out
    double sendSeconds = 0;                   // from the first due time to the last
    double totalSeconds = 0;                  // until the last call finished or was given up
    double lateP99Ms = 0;                     // how late calls were handed to a caller
    double lateMaxMs = 0;
};

// Runs `execute` for every arrival on a pool of `concurrency` callers.
// execute returns false when it gave the call up because `abort` turned
// true. Calls due while every caller is busy are not started but counted:
// a queue in front of the callers would only hide the wait.
using Execute = std::function<bool(const Job &job, const std::atomic<bool> &abort)>;
RunTotals runOpenLoop(const RunPlan &plan, const Execute &execute);

} // namespace zelvora::load
