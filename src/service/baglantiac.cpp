/*
 * Opens a connection with a fixed number of tries, showing the user each failure's text and
 * pausing after it. AcikKopya does the same on a clone, so the original connection is left as it
 * was. With mode 1, a final error box follows when every try has failed.
 */
#include "service/baglantiac.h"

#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/mesajistegi.h"
#include "service/seams.h"

namespace zelvora {

bool BaglantiAc(Connection &connection, int mode)
{
    connection.close();
    int failures = 0;
    while (failures < BaglantiDenemeSayisi) {
        QString reason;
        try {
            connection.open();
            return true;
        } catch (...) {
            reason = HataMetni(std::current_exception());
        }
        ShowMessage(reason);
        connection.close();
        // The last failure waits too, before the final message.
        Seams::current().sleepMs(BaglantiBeklemesiMs);
        ++failures;
    }
    if (mode == 1)
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, 1 << mbOK,
                    mbOK);
    return false;
}

std::unique_ptr<Connection> AcikKopya(const Connection &bagc, int mode)
{
    std::unique_ptr<Connection> kopya = bagc.clone();
    if (!BaglantiAc(*kopya, mode))
        return {};
    return kopya;
}

} // namespace zelvora
