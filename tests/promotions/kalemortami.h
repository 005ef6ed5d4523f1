#pragma once

// An item page as the main window holds it, for a user kind: in the second
// tab of a page control after "Stok Listesi", over its own table, with the
// busy indicator of the search bar, against the DEMO dealer on a real server.

#include "../account/hesaptesti.h"
#include "catalogue/stokayarinti.h"
#include "grid/grid.h"
#include "modalda.h"
#include "promotions/kalemsayfasi.h"
#include "ui/mesgulgostergesi.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using Kurucu = zelvora::TKalemSayfasi *(*)(zelvora::SayfaBaglami &, zelvora::MesgulGostergesi *, QWidget *);

struct KalemSayfasi
{
    KalemSayfasi(BakiyeOrtami &ortam, Kurucu kur, int tip, const QString &baslik)
    {
        baglam.bagc = &ortam.bagc;
        baglam.sbilgi = &ortam.sbilgi;
        baglam.MusteriTipi = tip;
        baglam.YENILER = &tablo;
        baglam.kampstok = &tablo;
        baglam.sepet = &sepet;
        baglam.sayfalar = &sekmeler;
        sekmeler.addTab(new QWidget, QStringLiteral("Stok Listesi"));
        auto *kap = new QWidget;
        sekmeler.addTab(kap, baslik);
        sayfa = kur(baglam, &gif, kap);
        (new QVBoxLayout(kap))->addWidget(sayfa);
        sekmeler.resize(1400, 700);
    }

    bool yukle()
    {
        QSignalSpy bitti(sayfa, &zelvora::TKalemSayfasi::yuklemeBitti);
        sayfa->sayfaShow();
        return bitti.count() > 0 || bitti.wait(20000);
    }

    zelvora::grid::Grid *grid() const { return sayfa->grid(); }

    qint32 stokno(qsizetype satir) const
    {
        return tablo.value(satir, tablo.indexOf(QStringLiteral("STOK_STOKNO"))).toInt();
    }

    QList<qint32> stoknolar() const
    {
        QList<qint32> liste;
        for (qsizetype r = 0; r < tablo.recordCount(); ++r)
            liste.append(stokno(r));
        return liste;
    }

    void odakla(qsizetype satir)
    {
        QTableView *view = grid()->view();
        view->setCurrentIndex(view->model()->index(int(satir), grid()->columnOf(QStringLiteral("BARKOD"))));
    }

    zelvora::SayfaBaglami baglam;
    zelvora::Table tablo;
    zelvora::Table sepet;
    QTabWidget sekmeler;
    zelvora::MesgulGostergesi gif;
    zelvora::TKalemSayfasi *sayfa = nullptr;
};

// Stock numbers from one column of the store, in the order of the query.
inline QList<qint32> nolar(const BakiyeOrtami &ortam, const QString &komut)
{
    QList<qint32> liste;
    for (const QString &satir : ortam.sql(komut).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        liste.append(satir.toInt());
    return liste;
}

// The basket lines the server holds for a stock number: quantity of each.
inline QList<double> sepettekiMiktarlar(const BakiyeOrtami &ortam, qint32 stokno)
{
    const zelvora::Table t = ortam.sunucudakiSepet();
    QList<double> miktarlar;
    for (qsizetype r = 0; r < t.recordCount(); ++r) {
        if (t.value(r, t.indexOf(QStringLiteral("STOKNO"))).toInt() == stokno)
            miktarlar.append(t.value(r, t.indexOf(QStringLiteral("MIKTAR"))).toDouble());
    }
    return miktarlar;
}
