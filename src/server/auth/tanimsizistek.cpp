/*
 * Counts the last hour's WEB and SIFRE rows in ISTEK to decide whether one more request without a
 * login may be stored.
 */
#include "server/auth/tanimsizistek.h"

#include "server/storage/db.h"
#include "table/table.h"

#include <QDateTime>

namespace zelvora::server {

bool tanimsizIstekAlinir(Db &db, const QString &idsi)
{
    const double birSaatOnce = toOleDate(QDateTime::currentDateTime().addSecs(-3600));
    const QString turler = QStringLiteral("TUR IN ('WEB', 'SIFRE')");
    // The overall cap is checked first. After that, 9 requests from this workstation allow one
    // more, and 10 refuse it.
    if (db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM ISTEK WHERE ZAMAN >= ? AND ") + turler,
                     {birSaatOnce}) >= toplamSaatlik)
        return false;
    return db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM ISTEK WHERE ZAMAN >= ? AND IDSI = ? AND ") +
                            turler,
                        {birSaatOnce, idsi.trimmed()}) < istasyonBasinaSaatlik;
}

} // namespace zelvora::server
