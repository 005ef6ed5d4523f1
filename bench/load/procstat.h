#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

namespace zelvora::load {

// What /proc tells of a process at one moment.
struct ProcReading
{
    bool ok = false;
    qint64 rssKb = 0; // VmRSS
    qint64 hwmKb = 0; // VmHWM: the largest RSS so far
    // RssAnon: the process's own memory. RSS also counts the store's pages
    // that each connection has mapped, once per mapping, though they are the
    // system's file cache and shared.
    qint64 anonKb = 0;
    int threads = 0;
    int fds = 0; // entries of /proc/PID/fd
};

ProcReading readProc(qint64 pid);

// Reads the process every half second on a thread of its own and keeps the
// largest figures, so a peak between the start and the end is not missed.
class ProcSampler
{
public:
    explicit ProcSampler(qint64 pid);
    ~ProcSampler();
    ProcSampler(const ProcSampler &) = delete;
    ProcSampler &operator=(const ProcSampler &) = delete;

    // Stops sampling; the largest figures seen.
    ProcReading stop();

private:
    qint64 m_pid;
    std::atomic<bool> m_stop{false};
    ProcReading m_max;
    std::thread m_thread;
};

} // namespace zelvora::load
