/*
 * Turns one request payload into one answer payload. handle decodes the payload, looks up the
 * operation and checks the parameters against its list. It then finds the handler the constructor
 * registered, leases a database, resolves the session and runs the handler. The handler's result
 * and out values are checked against the operation before encoding. Failures become encoded errors
 * whose class tells where they arose; only undecodable or non-request payloads ask the caller to
 * close the connection.
 */
#include "server/dispatcher.h"

#include "server/auth/oturumlar.h"

#include "wire/codec.h"
#include "wire/errors.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <stdexcept>

// Warnings and worse are shown by default, so the session refusals logged at info level stay
// hidden until enabled.
Q_LOGGING_CATEGORY(lcDispatch, "zelvora.server.dispatch", QtWarningMsg)

namespace zelvora::server {

namespace {

// Returns an empty text when the request fits, otherwise a message. Only input parameters are
// counted and matched, in the operation's order: for params (a in, b out, c in) the request
// carries two values, and the second is checked against c.
QString checkParams(const wire::Operation &op, const wire::Values &params)
{
    if (params.size() != op.inputCount())
        return QStringLiteral("%1 takes %2 parameters, %3 given")
            .arg(op.command())
            .arg(op.inputCount())
            .arg(params.size());
    int i = 0;
    for (const wire::Param &p : op.params) {
        if (p.out)
            continue;
        const wire::Kind have = params.at(i).kind();
        if (have != p.kind)
            return QStringLiteral("%1: parameter %2 (%3) must be %4, not %5")
                .arg(op.command())
                .arg(i)
                .arg(QLatin1String(p.name), wire::kindName(p.kind), wire::kindName(have));
        ++i;
    }
    return QString();
}

// What may be asked before a login: the login itself, and the request form
// of a workstation nobody has bound yet (rate-limited by its handler).
bool oturumsuzOlur(const char *name)
{
    const QLatin1String ad(name);
    return ad == QLatin1String("OturumAc") || ad == QLatin1String("MailGonserCari");
}

} // namespace

Dispatcher::Dispatcher(const ServerConfig &config) : m_config(config)
{
    registerLoginOperations(m_handlers);
    registerStockOperations(m_handlers);
    registerBasketOperations(m_handlers);
    registerOrderOperations(m_handlers);
    registerAccountOperations(m_handlers);
    registerBalanceOperations(m_handlers);
    registerPromotionOperations(m_handlers);
    registerRepresentativeOperations(m_handlers);
    registerRequestOperations(m_handlers);
}

// Lists catalogue operations that no register call supplied a handler for.
QStringList Dispatcher::missingHandlers() const
{
    QStringList missing;
    for (const wire::Operation &op : wire::catalogue()) {
        if (!m_handlers.contains(QLatin1String(op.name)))
            missing << QLatin1String(op.name);
    }
    return missing;
}

QByteArray Dispatcher::handle(QByteArrayView payload, bool *closeAfter) const
{
    *closeAfter = false;
    wire::Message message;
    try {
        message = wire::decodePayload(payload);
    } catch (const wire::WireError &e) {
        *closeAfter = true;
        return wire::encodeError(QLatin1String(wire::errorclass::Protocol), e.message());
    }
    if (message.type != wire::MessageType::Request) {
        *closeAfter = true;
        return wire::encodeError(QLatin1String(wire::errorclass::Protocol),
                                 QStringLiteral("a request was expected"));
    }
    const wire::Request &request = message.request;
    const wire::Operation *op = wire::findOperation(request.command);
    // An operation found in the catalogue is still refused unless the command starts with the
    // server class prefix.
    if (!op || !request.command.startsWith(QLatin1String(wire::ServerClass)))
        return wire::encodeError(QLatin1String(wire::errorclass::NoMethod),
                                 QStringLiteral("Method %1 not found").arg(request.command));
    if (const QString problem = checkParams(*op, request.params); !problem.isEmpty())
        return wire::encodeError(QLatin1String(wire::errorclass::Argument), problem);

    const Handler handler = m_handlers.value(QLatin1String(op->name));
    if (!handler)
        return wire::encodeError(QLatin1String(wire::errorclass::Server),
                                 QStringLiteral("%1 is not available on this server").arg(op->command()));
    try {
        // The database lease and the Call live only for this request; the session key is resolved
        // against the current time, with 0 meaning no valid session.
        const DbKirasi kira(m_config.dbPath);
        Db &db = *kira;
        Call call(*op, request.params, db, m_config);
        call.oturumAnahtari = request.password;
        if (!request.password.isEmpty())
            call.kullanici = oturum::sahibi(db, request.password, QDateTime::currentSecsSinceEpoch());
        if (call.kullanici == 0 && !oturumsuzOlur(op->name)) {
            qCInfo(lcDispatch) << op->name << "refused: no valid session";
            return wire::encodeError(
                QLatin1String(wire::errorclass::Auth),
                QStringLiteral("Oturumunuz kapanmış. Lütfen programı yeniden başlatıp giriş yapın."));
        }
        handler(call);
        // An Object-form operation accepts an Object result whatever its declared kind; out values
        // come first, and the result, if the form has one, is appended last.
        if (op->form != wire::ResultForm::None && call.result.kind() != op->result &&
            !(op->form == wire::ResultForm::Object && call.result.kind() == wire::Kind::Object))
            throw std::logic_error("handler answered the wrong kind");
        wire::Values values = call.outs;
        if (values.size() != op->outputCount())
            throw std::logic_error("handler answered the wrong number of out parameters");
        if (op->form != wire::ResultForm::None)
            values.append(call.result);
        return wire::encodeResponse(values);
    } catch (const wire::WireError &e) {
        // Wire errors thrown during the call report an argument problem and keep the connection
        // open.
        return wire::encodeError(QLatin1String(wire::errorclass::Argument), e.message());
    } catch (const DbError &e) {
        // Store failures and other exceptions, including the logic_error checks above, are logged
        // and answered with the Database or Server class.
        qCWarning(lcDispatch) << op->name << e.what();
        return wire::encodeError(QLatin1String(wire::errorclass::Database), QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        qCWarning(lcDispatch) << op->name << e.what();
        return wire::encodeError(QLatin1String(wire::errorclass::Server), QString::fromUtf8(e.what()));
    }
}

} // namespace zelvora::server
