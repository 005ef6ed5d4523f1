/*
 * Provides the per-call context that every handler uses: positional inputs, checks on which
 * customers the session may act for, and setters for the answer. All access checks go through
 * kapsam(), which reads the session's scope from the store on first use and keeps it for the rest
 * of the call. cariErisir decides by scope kind, and cari and kayit turn a "no" into a logged
 * refusal plus -1. Each return call overwrites result, so the last one wins.
 */
#include "server/ops/call.h"

#include "wire/errors.h"
#include "wire/objects.h"

#include <QLoggingCategory>

namespace zelvora::server {

Q_LOGGING_CATEGORY(lcYetki, "zelvora.server.authorisation", QtInfoMsg)

Call::Call(const wire::Operation &op, const wire::Values &in, Db &db, const ServerConfig &config)
    : op(op), db(db), config(config), m_in(in)
{}

const Kapsam &Call::kapsam()
{
    // Looked up only on first use; every later check in this call reuses the same scope.
    if (!m_kapsam)
        m_kapsam = kapsamBul(db, kullanici);
    return *m_kapsam;
}

QString Call::kullaniciAdi()
{
    return db.scalarText(QStringLiteral("SELECT ADI FROM KULLANICI WHERE SIRANO = ?"), {kullanici});
}

bool Call::cariErisir(qint64 carino)
{
    // Zero and negative numbers never grant access, including the -1 that cari hands back, so a
    // refused number passed on stays refused.
    if (carino <= 0)
        return false;
    const Kapsam &k = kapsam();
    switch (k.tur) {
    case Kapsam::TekCari:
        return carino == k.carino;
    case Kapsam::Temsilci:
        // A customer number with no CARI row counts 0 and is refused.
        return db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE CARINO = ? AND SATICINO = ?"),
                            {carino, k.saticiNo}) > 0;
    case Kapsam::Hepsi:
        return true;
    // Any other scope kind grants nothing.
    default:
        return false;
    }
}

qint64 Call::cari(qint64 carino)
{
    if (cariErisir(carino))
        return carino;
    reddet(QStringLiteral("customer %1").arg(carino));
    return -1;
}

qint64 Call::kayit(const char *tablo, const char *kolon, qint64 id)
{
    // Table and column names come from the handlers, never from a request.
    const qint64 carino = db.scalarInt(QStringLiteral("SELECT CARINO FROM %1 WHERE %2 = ? LIMIT 1")
                                           .arg(QLatin1String(tablo), QLatin1String(kolon)),
                                       {id}, 0);
    // An unknown id reads as the default 0, which fails the carino > 0 test before any scope
    // check.
    if (carino > 0 && cariErisir(carino))
        return id;
    reddet(QStringLiteral("%1.%2 = %3").arg(QLatin1String(tablo), QLatin1String(kolon)).arg(id));
    return -1;
}

void Call::reddet(const QString &neden) const
{
    qCInfo(lcYetki).noquote() << op.name << "refused for login" << kullanici << ":" << neden;
}

QString Call::text(int i) const
{
    return m_in.at(i).asText();
}

qint32 Call::int32(int i) const
{
    return m_in.at(i).asInt32();
}

double Call::real(int i) const
{
    return m_in.at(i).asDouble();
}

std::unique_ptr<TSonucBilgisi> Call::login(int i) const
{
    auto record = fromJsonAs<TSonucBilgisi>(m_in.at(i).asObjectJson());
    if (!record)
        throw wire::WireError(QStringLiteral("%1 needs a login record").arg(QLatin1String(op.name)));
    return record;
}

void Call::returnText(const QString &v)
{
    result = wire::Value::text(v);
}

void Call::returnInt(qint32 v)
{
    result = wire::Value::int32(v);
}

void Call::returnBool(bool v)
{
    result = wire::Value::boolean(v);
}

void Call::returnTable(Table t)
{
    result = wire::Value::table(std::move(t));
}

void Call::returnObject(const Nesne *obj)
{
    result = wire::Value::object(toJson(obj));
}

void Call::returnStream(const QByteArray &bytes)
{
    // The out parameter is the byte count, for example 1024 for a 1024-byte answer, and replaces
    // any earlier outs.
    outs = {wire::Value::int64(bytes.size())};
    result = wire::Value::stream(bytes);
}

} // namespace zelvora::server
