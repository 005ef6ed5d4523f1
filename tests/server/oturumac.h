#pragma once

// One login as the login window makes it: the answer copied out of the
// client, and the key the server handed over ("" for none).

#include "service/servermethods.h"
#include "testserver.h"
#include "wire/objects.h"

struct Giris
{
    zelvora::TSonucBilgisi kayit;
    QString anahtar;
};

inline Giris girisYap(const TestServer &server, const QString &idsi, const QString &adi, const QString &sifre)
{
    Giris g;
    auto c = server.openBareConnection();
    zelvora::TServerMethods1Client client(c.get());
    if (const zelvora::TSonucBilgisi *kayit = client.OturumAc(idsi, adi, sifre, g.anahtar))
        g.kayit.Kopyala(*kayit);
    return g;
}
