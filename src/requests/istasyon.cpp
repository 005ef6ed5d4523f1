/*
 * Chooses the workstation ID for requests: the login record's when it is non-empty, otherwise the
 * identity seam's.
 */
#include "requests/istasyon.h"

#include "service/seams.h"
#include "wire/objects.h"

namespace zelvora {

QString IstekIstasyonu(const TSonucBilgisi &bilgi)
{
    const QString kayitta = bilgi.BILGISAYARID();
    return kayitta.isEmpty() ? Seams::current().workstationId() : kayitta;
}

} // namespace zelvora
