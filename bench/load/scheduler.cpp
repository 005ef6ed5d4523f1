/*
 * Drives an open-loop load. The calling thread computes arrival times, with exponential gaps for
 * Poisson arrivals and 1/rate otherwise, and at each due time hands the job to a pool of
 * `concurrency` caller threads through a deque under one mutex; `work` wakes the callers and
 * `idle` wakes the scheduler. `busy` counts jobs handed over and not yet finished, and an arrival
 * that finds it at `concurrency` is counted as not started instead of queued. After the last
 * arrival the scheduler waits up to graceS for the pool to drain, then sets abort and closing and
 * joins the callers.
 */
#include "scheduler.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace zelvora::load {

namespace {

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

RunTotals runOpenLoop(const RunPlan &plan, const Execute &execute)
{
    RunTotals totals;
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable idle;
    std::deque<Job> queue;
    int busy = 0; // handed over and not yet done
    bool closing = false;
    std::atomic<bool> abort{false};
    std::vector<double> lateMs;

    std::vector<std::thread> callers;
    callers.reserve(size_t(plan.concurrency));
    for (int i = 0; i < plan.concurrency; ++i) {
        callers.emplace_back([&] {
            for (;;) {
                Job job;
                {
                    std::unique_lock lock(mutex);
                    work.wait(lock, [&] { return !queue.empty() || closing; });
                    // A caller exits only when closing is set and the queue is empty, so jobs
                    // already queued still reach execute, which can see abort and give them up.
                    if (queue.empty())
                        return;
                    job = queue.front();
                    queue.pop_front();
                    // Lateness is measured when a caller takes the job, against the job's due
                    // time.
                    lateMs.push_back(msBetween(job.due, Clock::now()));
                }
                const bool done = execute(job, abort);
                const std::lock_guard lock(mutex);
                if (!done)
                    ++totals.unfinished[size_t(job.op)];
                --busy;
                idle.notify_all();
            }
        });
    }

    std::mt19937 rng(plan.seed);
    std::exponential_distribution<double> gap(plan.rate);
    std::discrete_distribution<int> opPick(plan.mix.begin(), plan.mix.end());
    std::uniform_int_distribution<int> dealerPick(0, plan.dealers - 1);
    const auto duration = std::chrono::duration<double>(plan.durationS);
    // A short lead, so the first arrivals do not find the callers still
    // starting up.
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
    double at = 0;
    Clock::time_point lastDue = start;
    for (;;) {
        const auto offset = std::chrono::duration<double>(at);
        if (offset >= duration || (plan.maxCalls > 0 && totals.scheduled >= plan.maxCalls))
            break;
        Job job;
        job.due = start + std::chrono::duration_cast<Clock::duration>(offset);
        job.op = Op(opPick(rng));
        job.dealer = dealerPick(rng);
        job.pick = quint32(rng());
        // If the loop has fallen behind, sleep_until returns at once. The due time stays the
        // scheduled one, so the late start shows in each call's latency.
        std::this_thread::sleep_until(job.due);
        {
            const std::lock_guard lock(mutex);
            // busy also counts jobs queued but not yet picked up, so the queue never holds more
            // than `concurrency` jobs.
            if (busy >= plan.concurrency) {
                ++totals.notStarted[size_t(job.op)];
            } else {
                ++busy;
                queue.push_back(job);
                work.notify_one();
            }
        }
        ++totals.scheduled;
        lastDue = job.due;
        // With Even arrivals at rate 200 the gap is always 5 ms; Poisson gaps average 1/rate.
        at += plan.arrivals == Arrivals::Poisson ? gap(rng) : 1.0 / plan.rate;
    }
    // Measured from the start to the last due time, so a run with a single call reports 0 s.
    totals.sendSeconds = std::chrono::duration<double>(lastDue - start).count();

    {
        std::unique_lock lock(mutex);
        const auto giveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(plan.graceS));
        // Returns early once busy reaches 0; otherwise, at the give-up time, the callers still
        // running are told to abort.
        idle.wait_until(lock, giveUp, [&] { return busy == 0; });
        totals.totalSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        abort = true;
        closing = true;
        work.notify_all();
    }
    for (std::thread &t : callers)
        t.join();

    if (!lateMs.empty()) {
        std::sort(lateMs.begin(), lateMs.end());
        // Index floor(n·0.99), capped at n-1: with n = 1000 it is 990; with n = 50 it is 49, which
        // is the maximum.
        totals.lateP99Ms = lateMs[std::min(lateMs.size() - 1, size_t(double(lateMs.size()) * 0.99))];
        totals.lateMaxMs = lateMs.back();
    }
    return totals;
}

} // namespace zelvora::load
