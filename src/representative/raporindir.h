#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace zelvora {

class Connection;

// The file a report is kept in, in the documents folder. The report and the
// customer stand apart in the name: added together, report 6 of customer 15
// and report 7 of customer 14 both came out as rapor21.pdf, and one report
// replaced the other.
QString RaporDosyaAdi(int raporno, int carino);

// A day as the report service takes it: the day number of its midnight.
double RaporGunu(QDate gun);

struct RaporIstegi
{
    int raporno = 0;
    int carino = 0;  // 0: all the customers the asking login may see
    qint32 idno = 0; // the asking login's Sirano
    QDate tarih1;
    QDate tarih2;
    QString saticiadi;
};

// Fetches a report on a worker with its own connection and, once exactly the
// announced bytes have arrived, writes it to its file and hands it to the
// desktop. An older file of that name goes first, so a fetch that fails
// leaves no file behind to be taken for this one. A failed fetch is not
// reported: nothing opens. Without a documents folder the user is told and
// nothing is fetched. `bitti` runs on the UI thread with whether a file was
// written.
void RaporGetirVeAc(const Connection &bag, const RaporIstegi &istek, std::function<void(bool)> bitti = {});

} // namespace zelvora
