#pragma once

#include "operations.h"

#include <QString>
#include <QStringList>

namespace zelvora::load {

enum class Arrivals
{
    Poisson, // exponential gaps, as independent dealers arrive
    Even,    // one call every 1/rate seconds
};

struct Options
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;      // a running server; 0 with startItems
    qint64 pid = 0;        // that server's process, for its /proc readings
    int startItems = 0;    // > 0: start our own server with this many items
    int serverWorkers = 0; // our own server's --workers; 0 keeps its default
    int dealers = 50;
    double rate = 200;
    Arrivals arrivals = Arrivals::Poisson;
    int concurrency = 256;
    Mix mix = defaultMix();
    int sources = 16;
    double durationS = 30;
    qint64 calls = 0; // 0: no limit but the duration
    int timeoutMs = 10000;
    double graceS = 5;
    quint32 seed = 1;
};

// Fills `options` from the command line. False with the reason (for the
// user) in `error`; true and `helpShown` when --help was asked for.
bool parseOptions(const QStringList &arguments, Options &options, bool &helpShown, QString &error);

} // namespace zelvora::load
