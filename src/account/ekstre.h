#pragma once

#include "account/arkadayuklenenliste.h"

#include <QWidget>

namespace zelvora {

// The customer's statement (`CariEkstreVer`) into `EKSTRE`, as its whole
// content, in the server's order. `bagc` is copied and the copy opened in the
// quiet form, so the caller says what went wrong; true when the statement
// could not be had (no connection or an error of the call), and then
// `EKSTRE` is left as it was. Safe on a worker for a table that no grid shows.
bool EkstreYukle(const Connection &bagc, qint32 carino, Table &EKSTRE);

// The running balance of the statement in its row order into `BAKIYE`, and
// the side of it into `D`: "B" when the customer owes, "A" when he is in
// credit, " " when the account is even. Summed in whole kuruş, so an account
// that is even to the kuruş is marked even whatever binary residue the
// amounts would leave. A closed table, or one without those columns, is left
// alone.
void EkstreBakiyeHesapla(Table &EKSTRE);

// What a statement row's `TURADI` stands for, and so which document opens.
inline constexpr int HareketDiger = 0;
inline constexpr int HareketTahsilat = 1;
inline constexpr int HareketFatura = 2;
// "Tediye" or "Tahsilat" exactly: a collection; otherwise any text with
// "Fatura" in it: an invoice; anything else: no document. Case counts.
int HareketTuru(const QString &turadi);

// Opens the document behind row `satir` of the statement over `owner`: the
// invoice window or the collection window with the row's `IDNO`. Nothing
// happens for a row that is not there or a movement without a document.
void HareketBelgesiniAc(const SayfaBaglami &baglam, const Table &EKSTRE, qsizetype satir, QWidget *owner);

// The "Cari Ekstre" page: every movement of the customer's account with its
// debit, credit and running balance, from which the invoice or collection
// behind a movement opens.
class TCariEkstreSayfasi final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCariEkstreSayfasi)

public:
    // The busy indicator lives in the main window's search bar and is handed in.
    TCariEkstreSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifekstre, QWidget *parent = nullptr);
    ~TCariEkstreSayfasi() override;

    // The page has been shown: reload the statement on a worker. While a load
    // runs, showing the page again starts nothing.
    void sccariekstreShow();
    bool yukleniyor() const;

    // Handlers of the grid and its popup menu.
    void cxGridDBTableView4DblClick();
    void HareketIncele1Click();

    grid::Grid *cxGridDBTableView4() const;
    QMenu *popupMenu() const;

Q_SIGNALS:
    // A page load has ended and its rows (or its failure) are on screen.
    void yuklemeBitti();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void kolonlariKur();
    void menuyuKur();

    ArkadaYuklenenListe m_liste;
};

} // namespace zelvora
