#pragma once

#include <QString>

namespace zelvora::server {

class Db;

// Requests anyone may send without a login (the access request of an unknown
// workstation, the web site's request form) are bounded by how many the store
// took in the last hour: a few per workstation, a few hundred in all. Without
// the bound a script could fill the store and the office's inbox.
inline constexpr int istasyonBasinaSaatlik = 10;
inline constexpr int toplamSaatlik = 200;

// Whether one more such request from workstation `idsi` may be stored now.
bool tanimsizIstekAlinir(Db &db, const QString &idsi);

} // namespace zelvora::server
