// "Başka Cari Seç": a representative moves on to another customer without
// logging in again.

#include "app/form1.h"

#include "app/arkaplanzinciri.h"
#include "service/arkada.h"

#include "basket/sepettablosu.h"
#include "representative/seccari.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zelvora {

void TForm1::CariDegistirmeyiBagla()
{
    connect(musteritus, &QPushButton::clicked, this, &TForm1::musteritusClick, Qt::UniqueConnection);
}

void TForm1::musteritusClick()
{
    CariDegistir();
}

void TForm1::CariDegistir()
{
    {
        Tseccari secim(this);
        secim.bag = &bagc;
        secim.bilgim = sbilgi.get();
        secim.SepetSayisiYaz();
        secim.TusSonuclari();
        secim.exec();
    }
    // Whatever the window ended with: closed without a pick, the same
    // customer simply comes back.
    AnaBilgiAl();
    // Loaded before anything else can look into it: the previous customer's
    // lines must never be taken for this one's, and a page load begun for
    // that customer finds the table written since and leaves it alone.
    SepetYukle(m_baglam);
    // The prices of the list were the previous customer's.
    if (stok.active())
        stok.emptyTable();
    sayfaBasligiYaz(sstoklistesi, QStringLiteral("0=Stok Listesi"));
    sayfalar->setCurrentWidget(sstoklistesi);
    araedit->selectAll();
    araedit->setFocus();
    // The start-up counts were the previous customer's; the balances tab
    // would show them until it is opened.
    SayilariYenile();
}

void TForm1::SayilariYenile()
{
    ZincirPenceresi *pencere = this;
    auto zincir = std::make_shared<ArkaPlanZinciri>(bagc, *sbilgi, this, pencere);
    ArkadaCalistir([zincir] {
        try {
            zincir->BalonYaz();
        } catch (...) {
            // The counts are a hint: unreadable, the captions stay as they are.
        }
    })->Await(this, [] {});
}

} // namespace zelvora
