#pragma once

#include "bakiyeortami.h"
#include "table/table.h"
#include "ui/mesgulgostergesi.h"
#include "ui/sayfabaglami.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

// A list page P as the main window holds it: in the second tab of a page
// control, after "Stok Listesi", over the table the context names `yer`,
// with the busy indicator of the window's search bar. `Goster` is the
// page's handler for being shown.
template<typename P, void (P::*Goster)()> struct SekmedekiSayfa
{
    SekmedekiSayfa(BakiyeOrtami &ortam, zelvora::Table *zelvora::SayfaBaglami::*yer, const QString &baslik)
    {
        baglam.bagc = &ortam.bagc;
        baglam.sbilgi = &ortam.sbilgi;
        baglam.*yer = &tablo;
        baglam.sayfalar = &sekmeler;
        sekmeler.addTab(new QWidget, QStringLiteral("Stok Listesi"));
        auto *kap = new QWidget;
        sekmeler.addTab(kap, baslik);
        sayfa = new P(baglam, &gif, kap);
        (new QVBoxLayout(kap))->addWidget(sayfa);
        sekmeler.resize(1400, 700);
    }

    // One load through the handler, to its end.
    bool yukle()
    {
        QSignalSpy bitti(sayfa, &P::yuklemeBitti);
        (sayfa->*Goster)();
        return bitti.count() > 0 || bitti.wait(20000);
    }

    // The window shown with the page in front, and the one load that brings.
    bool sekmedeGoster()
    {
        sekmeler.setCurrentIndex(1);
        QSignalSpy bitti(sayfa, &P::yuklemeBitti);
        sekmeler.show();
        return QTest::qWaitForWindowExposed(&sekmeler) && (bitti.count() == 1 || bitti.wait(20000));
    }

    zelvora::SayfaBaglami baglam;
    zelvora::Table tablo;
    QTabWidget sekmeler;
    zelvora::MesgulGostergesi gif;
    P *sayfa = nullptr;
};
