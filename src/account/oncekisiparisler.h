#pragma once

#include "account/arkadayuklenenliste.h"

#include <QWidget>

namespace zelvora {

// The customer's previous orders into `ONCEKILER`, as its whole content, with
// the display format on its floating-point columns. `bagc` is copied and the
// copy opened in the quiet form, so the caller says what went wrong; true
// when the orders could not be had (no connection or an error of the call),
// and then `ONCEKILER` is left as it was. Safe on a worker for a table that
// no grid shows.
bool OncekileriYukle(const Connection &bagc, qint32 carino, Table &ONCEKILER);

// The "Önceki Siparişler" page: the orders the customer account has sent,
// from which an order's detail window opens.
class TOncekiSiparislerSayfasi final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOncekiSiparislerSayfasi)

public:
    // The busy indicator lives in the main window's search bar and is handed in.
    TOncekiSiparislerSayfasi(SayfaBaglami &baglam, MesgulGostergesi *gifoncekiler, QWidget *parent = nullptr);
    ~TOncekiSiparislerSayfasi() override;

    // The page has been shown: reload the list on a worker. While a load
    // runs, showing the page again starts nothing.
    void soncekiShow();
    bool yukleniyor() const;

    // Handlers of the grid and its popup menu.
    void cxGridDBTableView2DblClick();
    void SiparisiIncele1Click();
    void SiparisBakiyeleriniz1Click();
    void T1Click(); // "Tüm Siparişler"

    grid::Grid *cxGridDBTableView2() const;
    QMenu *popupMenu() const;

Q_SIGNALS:
    // A page load has ended and its rows (or its failure) are on screen.
    void yuklemeBitti();
    // The main window opens these windows; they belong to other screens.
    void bakiyelerIstendi();
    void tumSiparislerIstendi();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void kolonlariKur();
    void menuyuKur();

    ArkadaYuklenenListe m_liste;
};

} // namespace zelvora
