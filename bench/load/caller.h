#pragma once

#include "wire/codec.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

#include <sys/socket.h>

namespace zelvora::load {

struct Endpoint
{
    sockaddr_storage address{};
    socklen_t length = 0;
};

// The server's address; nothing but a loopback address (127.0.0.0/8, ::1,
// or "localhost" for 127.0.0.1) is accepted, so the tool cannot be turned on
// somebody else's machine.
std::optional<Endpoint> loopbackEndpoint(const QString &host, quint16 port, QString &error);

// The addresses to connect from, taken in turn: 127.0.0.1 … 127.0.0.k for an
// IPv4 server, so short connections spread over k times the ephemeral ports;
// ::1 alone for an IPv6 server.
std::vector<Endpoint> sourceAddresses(const Endpoint &server, int k);

enum class Outcome
{
    Answer,      // an answer frame
    ErrorAnswer, // an error frame
    Refused,     // connect refused, closed before any answer, or a "busy" error answer
    Failed,      // timed out, or the exchange broke on our side
    Aborted,     // the run ended while the call was in flight
};

struct CallResult
{
    Outcome outcome = Outcome::Failed;
    wire::Values values;
    QString errorClass;
    QString text; // the error's message or what went wrong
};

using Clock = std::chrono::steady_clock;

// One exchange on a new connection from `source`: connect, send the frame,
// read one answer, close, as the client does it. Gives up at `deadline`, and
// soon after `abort` turns true.
CallResult callOnce(const Endpoint &server, const Endpoint &source, const QByteArray &frame,
                    Clock::time_point deadline, const std::atomic<bool> &abort);

} // namespace zelvora::load
