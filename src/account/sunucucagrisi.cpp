/*
 * Two helpers for server calls: one runs a call over a copy of the connection and reports how it
 * ended, the other swaps a reply's rows into a table in one step.
 */
#include "account/sunucucagrisi.h"

#include "service/baglantiac.h"
#include "service/connection.h"
#include "service/errorhandler.h"
#include "service/servermethods.h"
#include "table/table.h"
#include "table/tablereader.h"

namespace zelvora {

CagriSonucu KopyadaCagir(const Connection &bagc, int mode,
                         const std::function<bool(TServerMethods1Client &)> &cagri)
{
    const std::unique_ptr<Connection> baglanti = AcikKopya(bagc, mode);
    if (!baglanti)
        return CagriSonucu::Acilamadi;
    bool geldi = false;
    try {
        TServerMethods1Client istemci(baglanti.get());
        geldi = cagri(istemci);
    } catch (...) {
        // Only the loud mode reports the error itself; both modes return HataVerdi.
        if (mode == 1)
            GenelHataGoster(std::current_exception());
        return CagriSonucu::HataVerdi;
    }
    // Closed only after a normal return; after an error the unique_ptr still destroys the copy.
    baglanti->close();
    return geldi ? CagriSonucu::Tamam : CagriSonucu::Bos;
}

bool TabloyaAl(TableReader *okuyucu, Table &hedef, bool bicimle)
{
    if (!okuyucu)
        return false;
    Table yeni;
    LoadFromReader(*okuyucu, yeni);
    if (bicimle)
        SayiFormatla(yeni);
    hedef.disableControls();
    hedef = std::move(yeni);
    hedef.enableControls();
    return true;
}

} // namespace zelvora
