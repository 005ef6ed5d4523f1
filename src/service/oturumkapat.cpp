/*
 * Logs the session out through a copy of the connection whose timeouts are cut to 1000, ignoring
 * any failure of the open or the call.
 */
#include "service/oturumkapat.h"

#include "service/connection.h"
#include "service/servermethods.h"

namespace zelvora {

void OturumuKapat(const Connection &bagc)
{
    if (bagc.param(QStringLiteral("DSAuthPassword")).isEmpty())
        return;
    // The copy leaves the caller's connection and its timeouts untouched.
    std::unique_ptr<Connection> kopya = bagc.clone();
    kopya->setParam(QStringLiteral("ConnectTimeout"), QStringLiteral("1000"));
    kopya->setParam(QStringLiteral("CommunicationTimeout"), QStringLiteral("1000"));
    try {
        kopya->open();
        TServerMethods1Client istemci(kopya.get());
        istemci.OturumKapat();
    } catch (...) {
        // Unreachable or refused: the key expires on the server anyway.
    }
    kopya->close();
}

} // namespace zelvora
