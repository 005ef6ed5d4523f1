/*
 * Turns a workstation id or a login's KULLANICI row into what a call may act as and see. A
 * workstation resolves to its bound login, or, when the server's config allows unknown
 * workstations, to the demo dealer's first row. Unknown ids are counted in BILINMEYENBILGISAYAR.
 * kapsamBul reads an active login's kind, representative and customer into a Kapsam, and
 * kapsamKosulu turns a Kapsam into a SQL filter.
 */
#include "server/ops/oturum.h"

#include "server/demo/demodata.h"
#include "server/ops/call.h"
#include "server/storage/db.h"
#include "table/table.h"
#include "wire/objects.h"

#include <QDateTime>

namespace zelvora::server {

namespace {

// Workstation ids are disk serials or MAC addresses; anything much longer is
// not one, and is not worth a row.
constexpr qsizetype enUzunIstasyonKimligi = 128;

// Reads at most one row; with no row the scope stays Hicbiri. Kind 1 needs a representative number
// and kind 2 never does. Any other kind becomes TekCari only with a customer above 0, so kind 0
// with CARINO 0 sees nothing.
Kapsam kapsamSatirdan(Statement &st)
{
    Kapsam k;
    if (!st.step())
        return k;
    k.musteriTipi = int(st.int64(0));
    // A NULL column counts as 0, which the checks below treat as absent.
    const qint64 saticiNo = st.isNull(1) ? 0 : st.int64(1);
    const qint64 carino = st.isNull(2) ? 0 : st.int64(2);
    switch (k.musteriTipi) {
    case 1:
        // A representative without a representative number looks after nobody.
        if (saticiNo > 0) {
            k.tur = Kapsam::Temsilci;
            k.saticiNo = saticiNo;
        }
        break;
    case 2:
        k.tur = Kapsam::Hepsi;
        k.saticiNo = saticiNo;
        break;
    default:
        if (carino > 0) {
            k.tur = Kapsam::TekCari;
            k.carino = carino;
        }
        break;
    }
    return k;
}

} // namespace

qint64 istasyonKullanicisi(Db &db, const QString &idsi)
{
    const QString kimlik = idsi.trimmed();
    if (kimlik.isEmpty())
        return 0;
    return db.scalarInt(
        QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE BILGISAYARID = ? ORDER BY SIRANO LIMIT 1"),
        {kimlik}, 0);
}

qint64 demoBayiKullanicisi(Db &db)
{
    return db.scalarInt(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = ? ORDER BY SIRANO LIMIT 1"),
                        {demoDealerUser()}, 0);
}

qint64 istasyonunGirisi(const Call &call, const QString &idsi)
{
    const qint64 sirano = istasyonKullanicisi(call.db, idsi);
    // A bound login always wins; the demo dealer stands in only when the config binds unknown
    // workstations.
    if (sirano > 0 || !call.config.bindUnknownWorkstations)
        return sirano;
    return demoBayiKullanicisi(call.db);
}

void bilinmeyenIstasyonuKaydet(Db &db, const QString &idsi)
{
    const QString kimlik = idsi.trimmed();
    if (kimlik.isEmpty() || kimlik.size() > enUzunIstasyonKimligi)
        return;
    try {
        const double simdi = toOleDate(QDateTime::currentDateTime());
        Transaction tx(db);
        db.execute(QStringLiteral("UPDATE BILINMEYENBILGISAYAR SET SONGORULME = ?, SAYI = SAYI + 1 "
                                  "WHERE BILGISAYARID = ?"),
                   {simdi, kimlik});
        // No row was updated, so this id is new: insert it with first and last seen both now and a
        // count of 1.
        if (db.changes() == 0) {
            db.execute(QStringLiteral(
                           "INSERT INTO BILINMEYENBILGISAYAR (BILGISAYARID, ILKGORULME, SONGORULME, SAYI) "
                           "VALUES (?, ?, ?, 1)"),
                       {kimlik, simdi, simdi});
        }
        tx.commit();
    } catch (const DbError &) {
        // The note is for the operator's convenience only.
    }
}

Kapsam Kapsam::yalnizTemsilci() const
{
    // Dealers and empty scopes both come back as Hicbiri.
    if (temsilciMi())
        return *this;
    return Kapsam{};
}

Kapsam kapsamBul(Db &db, qint64 kullaniciSirano)
{
    if (kullaniciSirano <= 0)
        return {};
    Statement st = db.prepare(
        QStringLiteral("SELECT MUSTERITIPI, SATICINO, CARINO FROM KULLANICI WHERE SIRANO = ? AND AKTIF = 1"));
    st.bindAll({kullaniciSirano});
    return kapsamSatirdan(st);
}

QString kapsamKosulu(const QString &alias)
{
    // Kind 0 (Hicbiri) matches none of the three branches, so the condition filters out every row.
    return QStringLiteral("(? = 2 OR (? = 1 AND %1.SATICINO = ?) OR (? = 3 AND %1.CARINO = ?))").arg(alias);
}

} // namespace zelvora::server
