#pragma once

#include "caller.h"
#include "operations.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zelvora::load {

// Calls made before the measured part, one at a time, on their own
// connections like every other call.
class Setup
{
public:
    Setup(const Endpoint &server, std::vector<Endpoint> sources, int timeoutMs);

    CallResult call(const wire::Request &request) const;

    // Logs the first `n` load dealers in from their workstations, a few at a
    // time. False with the reason when one of them cannot log in.
    bool logIn(int n, std::vector<std::unique_ptr<Dealer>> &dealers, QString &error) const;

    // The texts to search for (each checked for hits; `notes` says how many),
    // the items they find, and the order form's delivery kind, cargo kind
    // and firm, asked as `dealer`.
    bool prepare(Dealer &dealer, Shared &shared, QStringList &notes, QString &error) const;

    // Gives every dealer a basket with lines he has seen, so marks have
    // something to mark from the start.
    bool fillBaskets(const std::vector<std::unique_ptr<Dealer>> &dealers, const Shared &shared,
                     QString &error) const;

private:
    Endpoint m_server;
    std::vector<Endpoint> m_sources;
    int m_timeoutMs;
    std::atomic<bool> m_never{false};
};

} // namespace zelvora::load
