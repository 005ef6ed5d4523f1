#pragma once

#include "account/belgepenceresi.h"
#include "table/table.h"

class QIODevice;

namespace zelvora {

class Connection;
struct SayfaBaglami;

// The collection's rows (`Tahsilat`) into `TAH`, as its whole content, and
// the number of its card payment (`SanalposSiranoVer`) into `sirano`, over
// a copy of the main connection opened in the loud form, on the UI thread.
// When the connection cannot be opened its messages have been shown, `TAH`
// is left as it was and `sirano` is 0: the window still opens, empty. False
// only when a call failed; its error has then been shown in the general
// error box and both are left as they were.
bool TahsilatYukle(const SayfaBaglami &baglam, qint32 idno, Table &TAH, qint32 &sirano);

// Loads the collection `idno` and shows it in "Evrak Ayrıntı" over `owner`,
// modally, with "PDF Al" when it was a card payment. True when the window
// was shown.
bool TahsilatGoster(const SayfaBaglami &baglam, qint32 idno, QWidget *owner);

// The receipt's file name in the documents folder.
QString MakbuzDosyaAdi(qint32 sirano);

// A receipt stream with its announced size onto `yol`, then opened with the
// desktop's program for it; nothing is written or opened unless exactly the
// announced number of bytes arrives. True when it was written.
bool MakbuzuYazVeAc(const QString &yol, QIODevice *akis, qint64 boy);

// "PDF Al": the receipt of card payment `sirano` from the server into the
// documents folder, replacing an older one of the same name, and opened.
// Without a documents folder the user is told and nothing is asked for. A
// `con` that cannot be opened goes to the general error box; a receipt that
// cannot be had, or arrives short, leaves no file and opens nothing. True
// when the receipt was written.
bool SanalPosMakbuzuAl(const Connection &con, qint32 sirano);

// "Evrak Ayrıntı": the rows of one collection, and for a card payment taken
// through the online payment service its receipt as a PDF file.
class Tayrinti_tahsilat final : public TBelgePenceresi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tayrinti_tahsilat)

public:
    explicit Tayrinti_tahsilat(QWidget *owner = nullptr);
    ~Tayrinti_tahsilat() override;

    // The display format on the floating-point columns of `TAH`.
    void EnIyile();
    void belgeyazClick(); // "PDF Al"

    Table TAH;
    // The main window's connection, for the receipt; not owned.
    const Connection *con = nullptr;
    // The card payment's number; 0 or less when the collection was not one.
    qint32 sirano = 0;

    QPushButton *belgeyaz = nullptr; // "PDF Al", shown by the caller when `sirano` is above 0

private:
    void kolonlariKur();
};

} // namespace zelvora
