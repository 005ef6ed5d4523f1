#pragma once

// The login record of one of the demo logins, as the client sends it.

#include "server/demo/demodata.h"
#include "wire/objects.h"

#include <memory>

// `carino` stands in for the login's own customer where a test acts for
// another one; -1 keeps the login's.
inline std::unique_ptr<zelvora::TSonucBilgisi> DemoGirisi(int index, qint32 carino = -1)
{
    const zelvora::server::DemoLogin d = zelvora::server::demoLogins().at(index);
    auto b = std::make_unique<zelvora::TSonucBilgisi>();
    b->setSirano(index + 1);
    b->setADI(d.user);
    b->setSIFRE(d.password);
    b->setAKTIF(1);
    b->setVarmi(true);
    b->setVersion(6);
    b->setMusteriTipi(d.kind);
    b->setSaticiNo(d.saticiNo);
    b->setCARINO(carino >= 0 ? carino : qint32(d.carino));
    b->setBILGISAYARID(d.workstation);
    return b;
}
