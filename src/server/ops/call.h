#pragma once

#include "server/config.h"
#include "server/ops/oturum.h"
#include "server/storage/db.h"
#include "wire/catalogue.h"
#include "wire/value.h"

#include <QHash>

#include <memory>
#include <optional>

namespace zelvora {
class Nesne;
class TSonucBilgisi;
} // namespace zelvora

namespace zelvora::server {

// One call of an operation as a handler sees it: the input parameters already
// checked against the catalogue (count and kinds), the store, and the answer.
class Call
{
public:
    Call(const wire::Operation &op, const wire::Values &in, Db &db, const ServerConfig &config);

    const wire::Operation &op;
    Db &db;
    const ServerConfig &config;

    // Who calls: the KULLANICI row of the request's session, 0 without one,
    // and the key it came with. Only the operations the login needs run
    // without a session.
    qint64 kullanici = 0;
    QString oturumAnahtari;
    // What that login may see and change, from the store; nothing without a
    // session. Never taken from a parameter or the record sent.
    const Kapsam &kapsam();
    // The session's user kind (KULLANICI.MUSTERITIPI), 0 without a session.
    int musteriTipi() { return kapsam().musteriTipi; }
    bool temsilci() { return kapsam().temsilciMi(); }
    // The session's user name (KULLANICI.ADI), as orders and basket lines record who gave them.
    QString kullaniciAdi();

    // Whether the session may act for customer `carino`: a dealer for his own
    // account only, a representative for the customers he looks after, a
    // sales manager for every customer.
    bool cariErisir(qint64 carino);
    // `carino` when the session may act for it; otherwise the refusal is
    // logged and -1 comes back, a number no row carries, so the handler then
    // answers exactly as for a customer that does not exist.
    qint64 cari(qint64 carino);
    // The same for a row that belongs to a customer: `id` when the CARINO of
    // the row of `tablo` whose `kolon` is `id` is one the session may act
    // for, -1 otherwise (an unknown row included).
    qint64 kayit(const char *tablo, const char *kolon, qint64 id);
    // Logs a refused request with what was asked for.
    void reddet(const QString &neden) const;

    // Inputs by position (out parameters do not count).
    QString text(int i) const;
    qint32 int32(int i) const;
    double real(int i) const;
    // The login record sent as an object parameter; a missing one (JSON null)
    // is refused with an argument error, since no operation can act without it.
    std::unique_ptr<TSonucBilgisi> login(int i) const;

    // Answers. A stream sets the out length parameter and the stream together.
    void returnText(const QString &v);
    void returnInt(qint32 v);
    void returnBool(bool v);
    void returnTable(Table t);
    void returnObject(const Nesne *obj); // nullptr answers a JSON null
    void returnStream(const QByteArray &bytes);

    wire::Values outs;
    wire::Value result;

private:
    const wire::Values &m_in;
    std::optional<Kapsam> m_kapsam;
};

using Handler = void (*)(Call &call);
using Registry = QHash<QString, Handler>;

// Each business area adds its operations; the dispatcher refuses to start when
// an operation of the catalogue has no handler.
void registerLoginOperations(Registry &r);
void registerStockOperations(Registry &r);
void registerBasketOperations(Registry &r);
void registerOrderOperations(Registry &r);
void registerAccountOperations(Registry &r);
void registerBalanceOperations(Registry &r);
void registerPromotionOperations(Registry &r);
void registerRepresentativeOperations(Registry &r);
void registerRequestOperations(Registry &r);

} // namespace zelvora::server
