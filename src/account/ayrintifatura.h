#pragma once

#include "account/belgepenceresi.h"
#include "table/table.h"

class QLabel;

namespace zelvora {

struct SayfaBaglami;

// The invoice's lines (`FaturaGetir` for the login record's customer) into
// `fatura`, as its whole content. On the UI thread, over a copy of the main
// connection opened in the loud form. False when they could not be had: the
// connection's messages, or the error of the call in the general error box,
// have been shown and `fatura` is left as it was.
bool FaturaSatirlariYukle(const SayfaBaglami &baglam, Table &fatura, qint32 idno);

// The invoice's footer (`FaturaAltGetir`) into `alt`; the same connection
// and messages. False when it could not be had; `alt` is then left as it was.
bool FaturaAltYukle(const SayfaBaglami &baglam, Table &alt, qint32 idno);

// Loads the invoice `idno` and shows it in "Evrak Ayrıntısı" over `owner`,
// modally. The window reads its header from the first line and its totals
// from the first footer row, so without either there is nothing to show and
// no window opens. True when the window was shown.
bool FaturaGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner);

// "Evrak Ayrıntısı": one invoice's lines, where it came from ("Evrak
// Bilgileri") and its totals.
class Tayrinti_fatura final : public TBelgePenceresi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tayrinti_fatura)

public:
    explicit Tayrinti_fatura(QWidget *owner = nullptr);
    ~Tayrinti_fatura() override;

    // The loaded tables into the window: the display format on the lines'
    // floating-point columns, the totals of the first footer row, the header
    // of the first line, the columns fitted, and the window's place: 40
    // pixels from the left of its owner's screen, as wide as that screen less
    // 80 and as high as it less 150.
    void EnIyile();

    Table fatura; // the lines
    Table alt;    // the footer: the totals

    QLabel *_evrakcinsi = nullptr;
    QLabel *_saticiadi = nullptr;
    QLabel *_tarih = nullptr;
    QLabel *_evrakno = nullptr;
    QLabel *_vadegun = nullptr;
    QLabel *aratoplaml = nullptr;
    QLabel *indiriml = nullptr;
    QLabel *nettutarl = nullptr;
    QLabel *vergil = nullptr;
    QLabel *geneltoplaml = nullptr;

private:
    void kolonlariKur();
};

} // namespace zelvora
