/*
 * Binds the workstation most recently seen in BILINMEYENBILGISAYAR to a named user and returns a
 * process exit code: 0 on success, 1 when no workstation is waiting, when the user does not exist
 * or when any exception is thrown. The lookup, the release of any earlier binding, the new binding
 * and the removal from the waiting list all happen inside one transaction.
 */
#include "server/operator.h"

#include "server/server.h"
#include "server/storage/db.h"

#include <cstdio>

namespace zelvora::server {

int bindLastWorkstation(const ServerConfig &given, const QString &user)
{
    // Copied so that the default database path under dataDir can be filled in without changing the
    // caller's configuration.
    ServerConfig config = given;
    if (config.dbPath.isEmpty())
        config.dbPath = config.dataDir + QStringLiteral("/zelvora.db");
    try {
        Server::prepareStore(config);
        auto db = Db::open(config.dbPath);
        // The workstation read and its binding written as one, so a login
        // attempt in between cannot be bound in its place.
        Transaction tx(*db);
        const QString workstation = db->scalarText(
            QStringLiteral("SELECT BILGISAYARID FROM BILINMEYENBILGISAYAR ORDER BY SONGORULME DESC LIMIT 1"));
        if (workstation.isEmpty()) {
            std::fprintf(stderr,
                         "zelvora-server: henüz giriş denemesi yapan bir iş istasyonu yok. Önce istemciyi "
                         "açıp giriş deneyin, sonra bu komutu tekrar çalıştırın.\n");
            return 1;
        }
        // The name is compared in upper case; when several rows match, the lowest SIRANO wins, and
        // the fallback 0 stands for no match.
        const qint64 target = db->scalarInt(
            QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = ? ORDER BY SIRANO LIMIT 1"),
            {user.toUpper()}, 0);
        if (target == 0) {
            std::fprintf(stderr, "zelvora-server: '%s' adında kullanıcı yok.\n", qPrintable(user));
            return 1;
        }
        // A workstation belongs to one login: release it wherever it was bound.
        db->execute(QStringLiteral("UPDATE KULLANICI SET BILGISAYARID = NULL WHERE BILGISAYARID = ?"),
                    {workstation});
        db->execute(QStringLiteral("UPDATE KULLANICI SET BILGISAYARID = ? WHERE SIRANO = ?"),
                    {workstation, target});
        // Removed from the waiting list, so the next run picks the next most recently seen
        // workstation.
        db->execute(QStringLiteral("DELETE FROM BILINMEYENBILGISAYAR WHERE BILGISAYARID = ?"), {workstation});
        tx.commit();
        std::printf("zelvora-server: iş istasyonu %s artık %s olarak giriş yapar.\n", qPrintable(workstation),
                    qPrintable(user.toUpper()));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zelvora-server: %s\n", e.what());
        return 1;
    }
}

} // namespace zelvora::server
