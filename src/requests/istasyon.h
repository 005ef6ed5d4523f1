#pragma once

#include <QString>

namespace zelvora {

class TSonucBilgisi;

// The workstation identifier the requests are sent under: the one the login
// measured and kept in the login record, else the identity seam's.
QString IstekIstasyonu(const TSonucBilgisi &bilgi);

} // namespace zelvora
