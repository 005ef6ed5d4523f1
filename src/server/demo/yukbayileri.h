#pragma once

#include <QList>
#include <QString>

namespace zelvora::server {

// The dealers a store made with --load-dealers holds besides the demo
// accounts, so that a load test can log in as many distinct dealers without
// reading the store.
struct YukBayisi
{
    QString user;        // KULLANICI.ADI: YUK0001, YUK0002, ...
    QString password;    // the user name followed by "!"
    QString workstation; // KULLANICI.BILGISAYARID the login is bound to
};

inline constexpr int enCokYukBayisi = 5000;

// The first `n` of them (at most enCokYukBayisi), in order.
QList<YukBayisi> yukBayileri(int n);

namespace demo {

struct Context;

// N active dealers, each with a customer account of his own and a login
// bound to his own workstation.
void fillYukBayileri(Context &ctx, int n);

} // namespace demo

} // namespace zelvora::server
