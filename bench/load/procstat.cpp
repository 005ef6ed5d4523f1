/*
 * Reads a Linux process's resident, private and peak memory, its thread count and its open
 * descriptors from /proc, and keeps running maxima of those figures on a background thread until
 * stop joins it. readProc returns a zeroed reading with ok false when the pid is not positive or
 * the status file cannot be opened, and in the first case the sampler starts no thread at all. The
 * maxima are written only by the sampling thread and returned by stop after the join.
 */
#include "procstat.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>

namespace zelvora::load {

namespace {

// Takes the first line that starts with `name` and parses the first space-separated token after
// it, so "VmRSS:    12345 kB" gives 12345; a missing field or a token that is not a number gives
// 0.
qint64 field(const QByteArray &status, const char *name)
{
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(name))
            return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

ProcReading readProc(qint64 pid)
{
    ProcReading r;
    if (pid <= 0)
        return r;
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray status = f.readAll();
    r.rssKb = field(status, "VmRSS:");
    r.hwmKb = field(status, "VmHWM:");
    r.anonKb = field(status, "RssAnon:");
    r.threads = int(field(status, "Threads:"));
    // QDir::System is included so that descriptors for sockets, pipes and devices are counted
    // along with plain files.
    r.fds = int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                    .size());
    r.ok = true;
    return r;
}

ProcSampler::ProcSampler(qint64 pid) : m_pid(pid)
{
    if (pid <= 0)
        return;
    m_thread = std::thread([this] {
        while (!m_stop.load()) {
            const ProcReading r = readProc(m_pid);
            if (r.ok) {
                m_max.ok = true;
                m_max.rssKb = std::max(m_max.rssKb, r.rssKb);
                m_max.hwmKb = std::max(m_max.hwmKb, r.hwmKb);
                m_max.anonKb = std::max(m_max.anonKb, r.anonKb);
                m_max.threads = std::max(m_max.threads, r.threads);
                m_max.fds = std::max(m_max.fds, r.fds);
            }
            // Sleeping in five 100 ms steps lets stop return after at most one step instead of a
            // whole half second.
            for (int i = 0; i < 5 && !m_stop.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

ProcSampler::~ProcSampler()
{
    stop();
}

ProcReading ProcSampler::stop()
{
    m_stop = true;
    // Not joinable when no thread was started or stop already ran, so the destructor's call after
    // an explicit stop does nothing more.
    if (m_thread.joinable())
        m_thread.join();
    return m_max;
}

} // namespace zelvora::load
