#pragma once

#include "account/belgepenceresi.h"
#include "table/table.h"
#include "wire/objects.h"

namespace zelvora {

class TSiparisOzeti;
struct SayfaBaglami;

// The order's lines (`SiparisAyrintisi2` for the login record's customer)
// into `sepet`, as its whole content, with the display format on its
// floating-point columns. On the UI thread, over a copy of the main
// connection opened in the loud form. False when they could not be had: the
// connection's messages, or the error of the call in the general error box,
// have been shown and `sepet` is left as it was.
bool SiparisAyrintisiYukle(const SayfaBaglami &baglam, Table &sepet, qint32 idno);

// The order's footer (`SiparisAytintisiDip`) copied into `asagi`; the same
// connection and messages. False when it could not be had; `asagi` is then
// left as it was.
bool SiparisDipYukle(const SayfaBaglami &baglam, TSiparisDipAyrinti &asagi, qint32 idno);

// Loads the order `idno` and shows it in "Sipariş Ayrıntısı" over `owner`,
// modally. Without its lines there is nothing to show and no window opens;
// without its footer the window opens with the information left empty.
// True when the window was shown.
bool SiparisAyrintisiGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner);

// "Sipariş Ayrıntısı": one order's lines with their delivered and remaining
// quantities, the order's status, delivery, cargo and notes, and its totals.
class Tayrinti_siparis final : public TBelgePenceresi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tayrinti_siparis)

public:
    explicit Tayrinti_siparis(QWidget *owner = nullptr);
    ~Tayrinti_siparis() override;

    // The totals over every line of the order, then the footer into the
    // labels and memos, then the window's place: 50 pixels from the left of
    // its owner's screen, as wide as that screen less 100 and as high as it
    // less 150.
    void SepetHesapla();

    TSiparisOzeti *ozet() const { return m_ozet; }

    Table sepet;
    TSiparisDipAyrinti asagi;

private:
    TSiparisOzeti *m_ozet = nullptr;
};

} // namespace zelvora
